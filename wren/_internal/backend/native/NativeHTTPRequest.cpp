#include "wren/_internal/backend/native/NativeHTTPRequest.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "wren/net/HTTPRequestHeader.h"
#include "wren/net/_HTTPRequest/AbstractHTTPRequest.h"
#include "wren/net/_HTTPRequestErrorResponse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"

namespace wren::_internal::backend::native {

using runtime::Ref;
using runtime::Value;
using net::curl::CURL;

runtime::Nullable<std::vector<std::string>> NativeHTTPRequest::cookieList;
Ref<net::curl::CURLMulti> NativeHTTPRequest::multi;
std::vector<std::shared_ptr<NativeHTTPRequest::NetworkLoad>> NativeHTTPRequest::activeInstances;
std::unordered_map<const CURL*, std::shared_ptr<NativeHTTPRequest::NetworkLoad>> NativeHTTPRequest::multiInstances;
std::unique_ptr<NativeHTTPRequest::HandleQueue> NativeHTTPRequest::multiAddHandle;
Ref<system::ThreadPool> NativeHTTPRequest::multiThreadPool;
bool NativeHTTPRequest::multiThreadPoolRunning = false;
Ref<system::Timer> NativeHTTPRequest::multiProgressTimer;
Ref<system::ThreadPool> NativeHTTPRequest::localThreadPool;

namespace {
namespace native_http_detail {

constexpr int32_t kResponseCode = 2097154;
constexpr int32_t kCookieList = 4194332;
constexpr int32_t kFailedInit = 2;  // the engine's "Failed initialization"

// Only an address that starts with one of these two schemes, in any case of letters, goes to
// the network; anything else is a local path.
bool isNetworkUri(const std::string& uri) {
    const auto startsWith = [&](std::string_view scheme) {
        if (uri.size() < scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i) {
            char c = uri[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != scheme[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

Value errorRecord(const std::string& text, Value responseData) {
    return Value(runtime::make<net::_HTTPRequestErrorResponse>(Value(text), std::move(responseData)));
}

// The transfers the network worker runs, by handle: touched on that worker only.
std::unordered_map<const CURL*, std::shared_ptr<HTTPTransferSink>>& workerTransfers() {
    static std::unordered_map<const CURL*, std::shared_ptr<HTTPTransferSink>> transfers;
    return transfers;
}

// A local report names its request and promise only on the main thread: the worker never makes
// a reference to them, so the handlers find them in the state of the job being reported.
Value localJobField(const Value& message, const char* name) {
    Value v = message.isAnonymous() ? message.field(name) : Value();
    if (!v.isNull() || !NativeHTTPRequest::localThreadPool) return v;
    system::JobData* job = NativeHTTPRequest::localThreadPool->get___activeJob();
    return job && job->state.isAnonymous() ? job->state.field(name) : Value();
}

// Everything the worker hands over for one finished transfer, built on the worker from what it
// alone holds; the wrapper itself goes in last, moved, so the worker keeps no count on it.
Value finishRecord(net::curl::CURLMulti& multi, Ref<CURL> c, int32_t result) {
    Value record = Value::object();
    std::shared_ptr<HTTPTransferSink> sink;
    auto& transfers = workerTransfers();
    if (auto found = transfers.find(c.get()); found != transfers.end()) {
        sink = std::move(found->second);
        transfers.erase(found);
    }
    const Value status = c->getInfo(kResponseCode);
    if (sink && sink->manageCookies) record.setField("cookies", c->getInfo(kCookieList));
    multi.removeHandle(c);
    c->cleanup();
    if (sink) {
        std::vector<uint8_t> body = std::move(sink->buffer);
        const auto length = static_cast<int32_t>(body.size());
        record.setField("data", Value(runtime::make<utils::Bytes>(length, runtime::make<utils::BytesData>(std::move(body)))));
        if (sink->collectHeaders) {
            std::vector<Value> headers;
            for (auto& [name, value] : sink->responseHeaders)
                headers.emplace_back(runtime::make<net::HTTPRequestHeader>(std::move(name), std::move(value)));
            record.setField("headers", Value::array(std::move(headers)));
        }
    }
    record.setField("result", Value(result));
    record.setField("status", status);
    record.setField("curl", Value(runtime::Ref<runtime::Object>(std::move(c))));
    return record;
}

}  // namespace native_http_detail
}  // namespace

RUNTIME_REGISTER_CLASS(NativeHTTPRequest, "wren._internal.backend.native.NativeHTTPRequest", runtime::Object) {
    using R = NativeHTTPRequest;
    c.field("buffer", [](R& r) { return Value(r.get_buffer()); },
            [](R& r, const Value& v) { r.set_buffer(v.as<utils::Bytes>()); });
    c.field("bytes", &R::bytes);
    c.field("bytesLoaded", [](R& r) { return Value(r.get_bytesLoaded()); },
            [](R& r, const Value& v) { r.set_bytesLoaded(v.toInt32()); });
    c.field("bytesTotal", [](R& r) { return Value(r.get_bytesTotal()); },
            [](R& r, const Value& v) { r.set_bytesTotal(v.toInt32()); });
    c.field("canceled", &R::canceled);
    // While its transfer runs the handle is the network worker's, which counts references on it:
    // it is not handed out or replaced by name until the transfer has been handed back.
    c.field(
        "curl",
        [](R& r) {
            r.refuseWhileQueued_();
            return Value(r.curl);
        },
        [](R& r, const Value& v) {
            r.refuseWhileQueued_();
            r.curl = v.as<net::curl::CURL>();
        });
    c.field("parent", &R::parent);
    c.field("promise", &R::promise);
    c.field("writeBytesLoaded", [](R& r) { return Value(r.get_writeBytesLoaded()); },
            [](R& r, const Value& v) { r.set_writeBytesLoaded(v.toInt32()); });
    c.field("writeBytesTotal", [](R& r) { return Value(r.get_writeBytesTotal()); },
            [](R& r, const Value& v) { r.set_writeBytesTotal(v.toInt32()); });
    c.field("timeout", &R::timeout);
    c.method("init", 1, [](R& r, runtime::Args a) {
        r.init(dynamic_cast<net::_HTTPRequest::AbstractHTTPRequest*>(runtime::arg<Value>(a, 0).asObject().get()));
        return Value();
    });
    c.method("loadData", 2, [](R& r, runtime::Args a) {
        return Value(r.loadData(runtime::arg<std::optional<std::string>>(a, 0), runtime::argOr(a, 1, true)));
    });
    c.method("loadText", &R::loadText);
    c.method("initRequest", 2, [](R& r, runtime::Args a) {
        r.initRequest(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, true));
        return Value();
    });
    c.method("buildBuffer", &R::buildBuffer);
    c.method("curl_onWrite", &R::curl_onWrite, runtime::mayBeNull<0,1>);
    c.method("curl_onHeader", &R::curl_onHeader, runtime::mayBeNull<0>);
    c.method("curl_onProgress", &R::curl_onProgress, runtime::mayBeNull<0>);
    c.staticField(
        "cookieList", [] { return runtime::toValue(NativeHTTPRequest::cookieList); },
        [](const Value& v) { NativeHTTPRequest::cookieList = runtime::fromValue<runtime::Nullable<std::vector<std::string>>>(v); });
    // The shared machinery, readable; the handles in flight and the queue of prepared ones are
    // not, since the network worker counts references on those handles while it runs. Whether the
    // worker's loop runs is read, not written: only the pool's report of its end makes it false.
    c.staticField("multiThreadPoolRunning", [] { return Value(NativeHTTPRequest::multiThreadPoolRunning); });
    c.staticField("multi", [] { return Value(NativeHTTPRequest::multi); });
    c.staticField("activeInstances", [] {
        std::vector<Value> requests;
        for (const auto& load : NativeHTTPRequest::activeInstances) requests.emplace_back(load->request);
        return Value::array(std::move(requests));
    });
    c.staticField("multiThreadPool", [] { return Value(NativeHTTPRequest::multiThreadPool); });
    c.staticField("multiProgressTimer", [] { return Value(NativeHTTPRequest::multiProgressTimer); });
    c.staticField("localThreadPool", [] { return Value(NativeHTTPRequest::localThreadPool); });
    c.staticMethod("localThreadPool_doWork", &NativeHTTPRequest::localThreadPool_doWork);
    c.staticMethod("localThreadPool_onProgress", &NativeHTTPRequest::localThreadPool_onProgress);
    c.staticMethod("localThreadPool_onComplete", &NativeHTTPRequest::localThreadPool_onComplete);
    c.staticMethod("localThreadPool_onError", &NativeHTTPRequest::localThreadPool_onError);
    c.staticMethod("multiThreadPool_doWork", &NativeHTTPRequest::multiThreadPool_doWork);
    c.staticMethod("multiThreadPool_onProgress", &NativeHTTPRequest::multiThreadPool_onProgress);
    c.staticMethod("multiThreadPool_onComplete", &NativeHTTPRequest::multiThreadPool_onComplete);
    c.staticMethod("multiProgressTimer_onRun", &NativeHTTPRequest::multiProgressTimer_onRun);
}

void NativeHTTPRequest::HandleQueue::add(PreparedTransfer transfer) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(transfer));
}

void NativeHTTPRequest::HandleQueue::push(PreparedTransfer transfer) {
    std::lock_guard lock(mutex_);
    items_.push_front(std::move(transfer));
}

std::optional<NativeHTTPRequest::PreparedTransfer> NativeHTTPRequest::HandleQueue::pop() {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    PreparedTransfer transfer = std::move(items_.front());
    items_.pop_front();
    return transfer;
}

Ref<app::Future> NativeHTTPRequest::loadData(const std::optional<std::string>& uri, bool binary,
                                             net::_HTTPRequest::FileDecode decode) {
    using namespace native_http_detail;
    if (!uri) return app::Future::withError(errorRecord("The URI must not be null", nullptr));
    promise = runtime::make<app::Promise_io_Bytes>();
    canceled = false;
    const Ref<app::Promise_io_Bytes> started = promise;

    if (!isNetworkUri(*uri)) {
        if (!localThreadPool) {
            localThreadPool = runtime::make<system::ThreadPool>(0, 1);
            localThreadPool->onProgress->add(&NativeHTTPRequest::localThreadPool_onProgress);
            localThreadPool->onComplete->add(&NativeHTTPRequest::localThreadPool_onComplete);
            localThreadPool->onError->add(&NativeHTTPRequest::localThreadPool_onError);
        }
        Value state = Value::object();
        state.setField("instance", Value(this));
        // The front owns this backend, so only the load may keep it until the load's listeners have run.
        state.setField("front", Value(parent.lock()));
        state.setField("uri", Value(*uri));
        // The promise of this load, so that a later load on the same request cannot take its report.
        state.setField("promise", Value(started));
        if (decode) {
            localThreadPool->run(
                [decode](const Value& s, system::WorkOutput* output) { localThreadPool_doWorkDecoded(s, output, decode); },
                std::move(state));
        } else {
            localThreadPool->run(&NativeHTTPRequest::localThreadPool_doWork, std::move(state));
        }
        return started->future;
    }

    if (auto refusal = refusal_()) {
        started->error(errorRecord(*refusal, nullptr));
        endLoad_(started);
        return started->future;
    }
    startNetworkLoad_(*uri, binary);
    return started->future;
}

void NativeHTTPRequest::startNetworkLoad_(const std::string& uri, bool binary) {
    if (!multi) {
        CURL::globalInit(3);
        multi = runtime::make<net::curl::CURLMulti>();
    }
    initRequest(uri, binary);

    auto load = std::make_shared<NetworkLoad>(NetworkLoad{Ref<NativeHTTPRequest>(this), parent.lock(), curl, promise, transfer_, nullptr});
    activeInstances.push_back(load);
    multiInstances[curl.get()] = load;
    if (!multiAddHandle) multiAddHandle = std::make_unique<HandleQueue>();
    curlQueued_ = true;
    multiAddHandle->add(PreparedTransfer{curl, transfer_});

    if (!multiThreadPool) {
        multiThreadPool = runtime::make<system::ThreadPool>(0, 1);
        multiThreadPool->onProgress->add(&NativeHTTPRequest::multiThreadPool_onProgress);
        multiThreadPool->onComplete->add(&NativeHTTPRequest::multiThreadPool_onComplete);
    }
    if (!multiThreadPoolRunning) {
        multiThreadPoolRunning = true;
        multiThreadPool->run(&NativeHTTPRequest::multiThreadPool_doWork, Value(multi));
    }
    if (!multiProgressTimer) {
        multiProgressTimer = runtime::make<system::Timer>(&NativeHTTPRequest::multiProgressTimer_onRun);
        multiProgressTimer->start(8);
        multiProgressTimer_onRun();
    }
}

Ref<app::Future> NativeHTTPRequest::loadText(const std::optional<std::string>& uri) {
    auto text = runtime::make<app::Promise_String>();
    loadData(uri, false)
        ->onProgress(text->progressListener())
        ->onError(text->errorListener())
        ->onComplete([text](const Value& data) {
            const auto body = data.as<utils::Bytes>();
            if (!body) {
                text->completeListener()(Value());
                return;
            }
            const uint8_t* begin = body->getData();
            text->complete(begin ? std::string(reinterpret_cast<const char*>(begin), static_cast<size_t>(body->availableLength()))
                                 : std::string());
        });
    return text->future;
}

void NativeHTTPRequest::endLoad_(const Ref<app::Promise_io_Bytes>& settled) {
    if (timeout) {
        timeout->stop();
        timeout = nullptr;
    }
    bytes = nullptr;
    if (promise == settled) promise = nullptr;
}

void NativeHTTPRequest::localThreadPool_doWork(const Value& state, system::WorkOutput* output) {
    if (!output) runtime::throwNullReference();
    localThreadPool_doWorkDecoded(state, output, nullptr);
}

void NativeHTTPRequest::localThreadPool_doWorkDecoded(const Value& state, system::WorkOutput* output,
                                                      net::_HTTPRequest::FileDecode decode) {
    // Reads only the text of the state: its other fields are the main thread's.
    const Value uriValue = state.isAnonymous() ? state.field("uri") : Value();
    std::string path = uriValue.isString() ? uriValue.asString() : std::string();
    if (const size_t query = path.find('?'); query != std::string::npos) path.erase(query);

    std::error_code error;
    Ref<utils::Bytes> data;
    if (uriValue.isString() && std::filesystem::exists(path, error)) data = utils::Bytes::fromFile(path);
    if (!data) {
        Value failure = Value::object();
        failure.setField("error", Value("Cannot load file: " + path));
        output->sendError(std::move(failure));
        return;
    }
    const int32_t n = data->length;
    Value progress = Value::object();
    progress.setField("bytesLoaded", Value(n));
    progress.setField("bytesTotal", Value(n));
    output->sendProgress(std::move(progress));
    Value done = Value::object();
    if (decode) {
        runtime::native::clearFailure();
        Value decoded = decode(data);
        // The reason is this thread's; it goes along for the main thread to record as its own.
        if (decoded.isNull()) done.setField("failure", Value(runtime::native::failureReason()));
        done.setField("decoded", std::move(decoded));
    }
    done.setField("result", Value(runtime::Ref<runtime::Object>(std::move(data))));
    output->sendComplete(std::move(done));
}

void NativeHTTPRequest::localThreadPool_onProgress(const Value& state) {
    const auto promise = native_http_detail::localJobField(state, "promise").as<app::Promise_io_Bytes>();
    if (!promise || promise->future->isComplete || promise->future->isError) return;
    promise->progress(state.field("bytesLoaded").toInt32(), state.field("bytesTotal").toInt32());
}

void NativeHTTPRequest::localThreadPool_onComplete(const Value& state) {
    const auto instance = native_http_detail::localJobField(state, "instance").as<NativeHTTPRequest>();
    const auto promise = native_http_detail::localJobField(state, "promise").as<app::Promise_io_Bytes>();
    if (!instance || !promise || promise->future->isError) return;
    const Value result = state.field("result");
    instance->bytes = result.as<utils::Bytes>();
    const Value failure = state.field("failure");
    if (Value decoded = state.field("decoded"); !decoded.isNull() || failure.isString()) {
        if (failure.isString()) runtime::native::setFailure(failure.asString());
        instance->decoded = std::move(decoded);
    }
    {
        // Gone once the listeners have run, even when one of them throws.
        struct ForgetDecoded {
            NativeHTTPRequest& request;
            ~ForgetDecoded() { request.decoded.reset(); }
        } forget{*instance};
        promise->complete(instance->bytes);
    }
    instance->endLoad_(promise);
}

void NativeHTTPRequest::localThreadPool_onError(const Value& state) {
    const auto instance = native_http_detail::localJobField(state, "instance").as<NativeHTTPRequest>();
    const auto promise = native_http_detail::localJobField(state, "promise").as<app::Promise_io_Bytes>();
    if (!instance || !promise) return;
    const Value error = state.isAnonymous() ? state.field("error") : state;
    promise->error(native_http_detail::errorRecord(error.toString(), nullptr));
    instance->endLoad_(promise);
}

// One pass of the multi loop; the pool calls it again until it reports completion, and between
// two passes the worker can hear that the program is ending.
void NativeHTTPRequest::multiThreadPool_doWork(const Value& state, system::WorkOutput* output) {
    if (!output) runtime::throwNullReference();
    using namespace native_http_detail;
    // The multi handle is used here only, through the state's own reference.
    auto* m = dynamic_cast<net::curl::CURLMulti*>(state.asObject().get());
    if (!m || !multiAddHandle) {
        output->sendComplete();
        return;
    }
    if (auto prepared = multiAddHandle->pop()) {
        const CURL* key = prepared->curl.get();
        workerTransfers()[key] = std::move(prepared->sink);
        // A handle that cannot join (its native handle could not be made) ends at once.
        if (m->addHandle(prepared->curl) != 0) output->sendProgress(finishRecord(*m, std::move(prepared->curl), kFailedInit));
    }
    if (m->wait(1000) != 0) return;
    try {
        m->perform();
    } catch (...) {
        // A callback failed; its transfer has been stopped and reports like any other.
    }
    Ref<net::curl::CURLMultiMessage> message = m->infoRead();
    if (!message) {
        if (m->get_runningHandles() == 0) output->sendComplete();
        return;
    }
    while (message) {
        Ref<CURL> finished = std::move(message->curl);
        const int32_t result = message->result;
        message = nullptr;
        if (finished) output->sendProgress(finishRecord(*m, std::move(finished), result));
        message = m->infoRead();
    }
}

void NativeHTTPRequest::multiThreadPool_onProgress(const Value& state) {
    const Value curlValue = state.field("curl");
    auto found = multiInstances.find(curlValue.as<CURL>().get());
    if (found != multiInstances.end()) {
        const std::shared_ptr<NetworkLoad> load = found->second;
        multiInstances.erase(found);
        if (auto at = std::find(activeInstances.begin(), activeInstances.end(), load); at != activeInstances.end())
            activeInstances.erase(at);
        NativeHTTPRequest& request = *load->request;
        const Value status = state.field("status");
        if (const Ref<net::_HTTPRequest::AbstractHTTPRequest> front = request.parent.lock()) {
            front->responseStatus = status.toInt32();
            const Value headers = state.field("headers");
            if (front->responseHeaders && headers.asArray()) {
                auto& list = front->responseHeaders->editAsHolder();
                list.insert(list.end(), headers.asArray()->items.begin(), headers.asArray()->items.end());
            }
        }
        if (const Value cookies = state.field("cookies"); cookies.asArray())
            cookieList = runtime::fromValue<std::vector<std::string>>(cookies);
        request.received_ = state.field("data").as<utils::Bytes>();

        const Value result = state.field("result");
        const auto& promise = load->promise;
        if (result.isNumber() && result.toInt32() == 0) {
            const int32_t code = status.toInt32();
            if ((status.isNumber() && code >= 200 && code < 400) || (status.isNumber() && code == 0)) {
                if (!promise->future->isError) promise->complete(request.buildBuffer());
            } else {
                // Only the status tells what went wrong; the body goes with it.
                const std::string text = "Status " + status.toString();
                promise->error(native_http_detail::errorRecord(text, Value(request.buildBuffer())));
            }
        } else {
            request.received_ = nullptr;
            promise->error(native_http_detail::errorRecord(CURL::strerror(result.toInt32()), nullptr));
        }
        request.endLoad_(promise);
    }
    state.setField("curl", Value());
}

void NativeHTTPRequest::multiThreadPool_onComplete(const Value&) {
    if (multiAddHandle) {
        if (auto waiting = multiAddHandle->pop()) {
            // A load arrived while the loop was leaving: it runs again for it.
            multiAddHandle->push(std::move(*waiting));
            multiThreadPool->run(&NativeHTTPRequest::multiThreadPool_doWork, Value(multi));
            return;
        }
    }
    if (multiProgressTimer) multiProgressTimer->stop();
    multiProgressTimer = nullptr;
    multiThreadPoolRunning = false;
}

void NativeHTTPRequest::multiProgressTimer_onRun() {
    for (size_t i = 0; i < activeInstances.size(); ++i) {
        const std::shared_ptr<NetworkLoad> load = activeInstances[i];
        HTTPTransferSink& sink = *load->sink;
        const int32_t loaded = sink.writeBytesLoaded.load(std::memory_order_relaxed);
        const int32_t total = sink.writeBytesTotal.load(std::memory_order_relaxed);
        if (loaded == sink.bytesLoaded && total == sink.bytesTotal) continue;
        sink.bytesLoaded = loaded;
        sink.bytesTotal = total;
        const Ref<app::Promise_io_Bytes> promise = load->promise;
        promise->progress(loaded, total);
    }
}

}  // namespace wren::_internal::backend::native
