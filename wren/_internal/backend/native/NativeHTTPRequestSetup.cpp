// The per-request half of the backend: preparing an easy handle from the front's settings, the
// transfer callbacks and the hand-over of the received body.
#include <algorithm>
#include <cmath>
#include <span>

#include "wren/_internal/backend/native/NativeHTTPRequest.h"
#include "wren/net/HTTPRequestHeader.h"
#include "wren/net/_HTTPRequest/AbstractHTTPRequest.h"

namespace wren::_internal::backend::native {

using runtime::Ref;
using runtime::Value;

namespace {
namespace http_setup_detail {

namespace opt {
constexpr int32_t URL = 10002, HTTPGET = 80, NOBODY = 44, POST = 47, UPLOAD = 46, CUSTOMREQUEST = 10036,
                  READDATA = 10009, INFILESIZE = 14, POSTFIELDSIZE = 60, FOLLOWLOCATION = 52, AUTOREFERER = 58,
                  HTTPHEADER = 10023, PROGRESSFUNCTION = 20056, WRITEFUNCTION = 20011, HEADERFUNCTION = 20079,
                  COOKIEFILE = 10031, COOKIELIST = 10135, USERAGENT = 10018, NOSIGNAL = 99, TRANSFERTEXT = 53,
                  LOW_SPEED_LIMIT = 19, LOW_SPEED_TIME = 20;
}  // namespace opt

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' || c == '\'' ||
           c == '(' || c == ')' || c == '*' || c == '-' || c == '.' || c == '_';
}

std::string encodeComponent(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string encodeForm(const runtime::DynamicObject* formData) {
    std::string query;
    if (!formData) return query;
    for (const auto& [key, value] : formData->fields()) {
        if (!query.empty()) query += '&';
        query += encodeComponent(key) + "=" + encodeComponent(value.toString());
    }
    return query;
}

// An HTTP token: what a method or a header name may be made of.
bool isToken(const std::string& text) {
    static constexpr std::string_view kMarks = "!#$%&'*+-.^_`|~";
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               kMarks.find(ch) != std::string_view::npos;
    });
}

// CR, LF or NUL would end the line and start another one of the sender's choosing.
bool breaksLine(const std::string& text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos; }

std::string textOr(const std::optional<std::string>& text) { return text ? *text : std::string("null"); }

net::HTTPRequestHeader* headerAt(const runtime::Array& headers, size_t i) {
    return dynamic_cast<net::HTTPRequestHeader*>(headers.items[i].asObject().get());
}

// The front's settings when the front has gone: those of a new request.
const net::_HTTPRequest::AbstractHTTPRequest& defaultFront() {
    static const Ref<net::_HTTPRequest::AbstractHTTPRequest> front = runtime::make<net::_HTTPRequest::AbstractHTTPRequest>();
    return *front;
}

int32_t countOf(double value) {
    if (!(value > 0)) return 0;
    return value >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(value);
}

std::string trimmed(const std::string& text) {
    const auto isSpace = [](char c) { return c == ' ' || (c >= 9 && c <= 13); };
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace http_setup_detail
}  // namespace

int32_t HTTPTransferSink::write(const utils::Bytes* data) {
    if (!data) return 0;
    const int32_t n = data->availableLength();
    if (n > 0) buffer.insert(buffer.end(), data->getData(), data->getData() + n);
    return data->length;
}

void HTTPTransferSink::header(const std::string& line) {
    const size_t split = line.find(": ");
    // Exactly two pieces: the status line, the blank end of the block and values that hold ": "
    // themselves are left out.
    if (split == std::string::npos || line.find(": ", split + 2) != std::string::npos) return;
    responseHeaders.emplace_back(http_setup_detail::trimmed(line.substr(0, split)), http_setup_detail::trimmed(line.substr(split + 2)));
}

void HTTPTransferSink::progress(double downloadTotal, double downloaded, double uploadTotal, double uploaded) {
    using http_setup_detail::countOf;
    // Only this thread writes the counters, so a plain read-then-store keeps them from going down.
    const int32_t loaded = writeBytesLoaded.load(std::memory_order_relaxed);
    const int32_t total = writeBytesTotal.load(std::memory_order_relaxed);
    if (uploaded > loaded || downloaded > loaded || uploadTotal > total || downloadTotal > total) {
        writeBytesLoaded.store(std::max({loaded, countOf(uploaded), countOf(downloaded)}), std::memory_order_relaxed);
        writeBytesTotal.store(std::max({total, countOf(uploadTotal), countOf(downloadTotal)}), std::memory_order_relaxed);
    }
}

void NativeHTTPRequest::init(net::_HTTPRequest::AbstractHTTPRequest* front) { parent = front; }

std::optional<std::string> NativeHTTPRequest::refusal_() const {
    using namespace http_setup_detail;
    const auto& front = parent ? *parent.get() : defaultFront();
    if (!isToken(textOr(front.method))) return std::string("Invalid request method");
    const std::string invalidHeader = "Invalid request header";
    if (front.headers) {
        for (size_t i = 0; i < front.headers->items.size(); ++i) {
            const auto* header = headerAt(*front.headers, i);
            if (!header) continue;
            if (!isToken(textOr(header->name)) || breaksLine(textOr(header->value))) return invalidHeader;
        }
    }
    if ((front.contentType && breaksLine(*front.contentType)) || (front.userAgent && breaksLine(*front.userAgent)))
        return invalidHeader;
    return std::nullopt;
}

void NativeHTTPRequest::initRequest(std::string uri, bool binary) {
    using namespace http_setup_detail;
    const auto& front = parent ? *parent.get() : defaultFront();

    bytes = utils::Bytes::alloc(0);
    received_ = nullptr;
    auto sink = std::make_shared<HTTPTransferSink>();
    sink->collectHeaders = front.enableResponseHeaders;
    sink->manageCookies = front.manageCookies;
    transfer_ = sink;
    // A handle that was queued belongs to the worker, which releases it when it finishes: every
    // load after it gets a handle of its own.
    if (!curl || curlQueued_) {
        Ref<net::curl::CURL> previous = std::exchange(curl, runtime::make<net::curl::CURL>());
        curlQueued_ = false;
        // While its transfer runs, the worker counts references on the old wrapper: this thread
        // lets go of it only once the finish has been handled.
        if (auto found = multiInstances.find(previous.get()); found != multiInstances.end())
            found->second->releasedByRequest = std::move(previous);
    } else {
        curl->reset();
    }

    Ref<utils::Bytes> body = front.data;
    std::string query;
    if (!body) {
        query = encodeForm(front.formData.get());
        if (!query.empty()) {
            if (front.method && *front.method == "GET") {
                uri += (uri.find('?') == std::string::npos ? "?" : "&") + query;
                query.clear();
            } else {
                body = utils::Bytes::ofString(query);
            }
        }
    }

    net::curl::CURL& c = *curl;
    c.setOption(opt::URL, Value(uri));
    const std::string method = textOr(front.method);
    const auto sendBody = [&](bool postSizes) {
        if (!body) return;
        c.setOption(opt::READDATA, Value(body));
        c.setOption(opt::INFILESIZE, Value(body->length));
        if (postSizes) c.setOption(opt::POSTFIELDSIZE, Value(body->length));
    };
    if (method == "GET") {
        c.setOption(opt::HTTPGET, Value(true));
    } else if (method == "HEAD") {
        c.setOption(opt::NOBODY, Value(true));
    } else if (method == "POST") {
        c.setOption(opt::POST, Value(true));
        if (body) sendBody(true);
        else c.setOption(opt::POSTFIELDSIZE, Value(0));
    } else if (method == "PUT") {
        c.setOption(opt::UPLOAD, Value(true));
        sendBody(false);
    } else {
        c.setOption(opt::CUSTOMREQUEST, Value(method));
        // Without the upload switch the engine would send the custom method without its body.
        if (body) c.setOption(opt::UPLOAD, Value(true));
        sendBody(false);
    }
    c.setOption(opt::FOLLOWLOCATION, Value(front.followRedirects));
    c.setOption(opt::AUTOREFERER, Value(true));

    std::vector<Value> lines{Value("Expect: ")};
    std::optional<std::string> contentType;
    if (front.headers) {
        for (size_t i = 0; i < front.headers->items.size(); ++i) {
            const auto* header = headerAt(*front.headers, i);
            if (!header) continue;
            if (header->name && *header->name == "Content-Type") contentType = textOr(header->value);
            else lines.emplace_back(textOr(header->name) + ": " + textOr(header->value));
        }
    }
    if (front.contentType) contentType = front.contentType;
    if (!contentType) {
        if (front.data) contentType = "application/octet-stream";
        else if (!query.empty()) contentType = "application/x-www-form-urlencoded";
    }
    if (contentType) lines.emplace_back("Content-Type: " + *contentType);
    c.setOption(opt::HTTPHEADER, Value::array(std::move(lines)));

    // The callbacks hold the sink, not this request: they run on the network worker.
    c.setOption(opt::PROGRESSFUNCTION, Value(runtime::DynamicFunction([sink](std::span<const Value> a) {
                    const auto at = [&](size_t i) { return i < a.size() ? a[i].toFloat() : 0.0; };
                    sink->progress(at(1), at(2), at(3), at(4));
                    return Value(0);
                })));
    c.setOption(opt::WRITEFUNCTION, Value(runtime::DynamicFunction([sink](std::span<const Value> a) {
                    try {
                        return Value(sink->write(a.size() > 1 ? a[1].as<utils::Bytes>().get() : nullptr));
                    } catch (const std::bad_alloc&) {
                        return Value(0);  // taking nothing stops the transfer
                    }
                })));
    if (front.enableResponseHeaders) {
        if (parent) parent->responseHeaders = runtime::make<runtime::Array>();
        c.setOption(opt::HEADERFUNCTION, Value(runtime::DynamicFunction([sink](std::span<const Value> a) {
                        if (a.size() > 1 && a[1].isString()) sink->header(a[1].asString());
                        return Value();
                    })));
    }
    if (front.manageCookies) {
        c.setOption(opt::COOKIEFILE, Value(""));
        if (cookieList) {
            for (const std::string& line : *cookieList) c.setOption(opt::COOKIELIST, Value(line));
        }
    }
    // Peer and host verification stay on: the native layer refuses to switch them off.
    c.setOption(opt::USERAGENT, Value(front.userAgent ? *front.userAgent : std::string("libcurl-agent/1.0")));
    c.setOption(opt::NOSIGNAL, Value(true));
    c.setOption(opt::TRANSFERTEXT, Value(!binary));
    // A server that stops sending (after its headers, say) would otherwise hold the transfer for
    // as long as the connection lives: a transfer that moves no byte for the front's timeout ends
    // with the engine's timeout error. The engine counts whole seconds.
    if (front.timeout > 0) {
        c.setOption(opt::LOW_SPEED_LIMIT, Value(1));
        c.setOption(opt::LOW_SPEED_TIME, Value(static_cast<int32_t>((int64_t{front.timeout} + 999) / 1000)));
    }
}

void NativeHTTPRequest::refuseWhileQueued_() const {
    if (curlQueued_ && multiInstances.contains(curl.get())) {
        throw runtime::Exception("The request's handle belongs to its transfer until the transfer ends");
    }
}

Ref<utils::Bytes> NativeHTTPRequest::get_buffer() const {
    if (received_) return received_;
    if (transfer_ && !curlQueued_) {
        const std::vector<uint8_t>& body = transfer_->buffer;
        auto copy = utils::Bytes::alloc(static_cast<int32_t>(body.size()));
        if (!body.empty()) std::copy(body.begin(), body.end(), copy->getData());
        return copy;
    }
    return utils::Bytes::alloc(0);
}

Ref<utils::Bytes> NativeHTTPRequest::buildBuffer() {
    if (received_) {
        bytes = std::exchange(received_, nullptr);
    } else if (transfer_ && !curlQueued_) {
        // Prepared but never queued: no worker has touched the sink.
        std::vector<uint8_t> body = std::move(transfer_->buffer);
        transfer_->buffer.clear();
        const auto length = static_cast<int32_t>(body.size());
        bytes = runtime::make<utils::Bytes>(length, runtime::make<utils::BytesData>(std::move(body)));
    } else {
        bytes = utils::Bytes::alloc(0);
    }
    return bytes;
}

int32_t NativeHTTPRequest::curl_onWrite(const Ref<net::curl::CURL>&, const Ref<utils::Bytes>& data) {
    return transfer_ ? transfer_->write(data.get()) : (data ? data->length : 0);
}

void NativeHTTPRequest::curl_onHeader(const Ref<net::curl::CURL>&, const std::string& line) {
    if (transfer_) transfer_->header(line);
}

int32_t NativeHTTPRequest::curl_onProgress(const Ref<net::curl::CURL>&, double downloadTotal, double downloaded,
                                           double uploadTotal, double uploaded) {
    if (transfer_) transfer_->progress(downloadTotal, downloaded, uploadTotal, uploaded);
    return 0;
}

}  // namespace wren::_internal::backend::native
