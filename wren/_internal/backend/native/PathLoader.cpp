#include "wren/_internal/backend/native/PathLoader.h"

#include <filesystem>

#include "wren/utils/Bytes.h"

namespace wren::_internal::backend::native {

using runtime::Ref;
using runtime::Value;

Ref<system::ThreadPool> PathLoader::localThreadPool;
std::map<int32_t, Ref<app::Promise_io_Bytes>> PathLoader::__localPromises;

RUNTIME_REGISTER_CLASS(PathLoader, "wren._internal.backend.native.PathLoader", runtime::Object) {
    c.staticField("localThreadPool", &PathLoader::localThreadPool)
        .staticMethod("loadBytes", [](runtime::Args a) {
            return Value(PathLoader::loadBytes(runtime::arg<std::optional<std::string>>(a, 0)));
        });
}

namespace {
namespace path_loader_detail {

// The file part of a local address: everything before its first "?".
std::string localPath(const std::string& uri) { return uri.substr(0, uri.find('?')); }

bool startsWithNoCase(std::string_view text, std::string_view prefix) noexcept {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

// The promise waiting for the report the pool is handling now.
Ref<app::Promise_io_Bytes> activePromise(bool take) {
    if (!PathLoader::localThreadPool) return nullptr;
    system::JobData* job = PathLoader::localThreadPool->get___activeJob();
    if (!job) return nullptr;
    auto& promises = PathLoader::__localPromises;
    auto found = promises.find(job->id);
    if (found == promises.end()) return nullptr;
    Ref<app::Promise_io_Bytes> promise = found->second;
    if (take) promises.erase(found);
    return promise;
}

}  // namespace path_loader_detail
}  // namespace

bool PathLoader::isNetworkAddress(std::string_view uri) noexcept {
    return path_loader_detail::startsWithNoCase(uri, "http://") || path_loader_detail::startsWithNoCase(uri, "https://");
}

Ref<app::Future> PathLoader::loadBytes(const std::optional<std::string>& uri) {
    if (!uri) return app::Future::withError(Value(std::string("The URI must not be null")));
    return isNetworkAddress(*uri) ? loadNetwork(*uri) : loadLocal(*uri);
}

Ref<app::Future> PathLoader::loadNetwork(const std::string& uri) {
    // Transfers are carried out by the HTTP requests; until a build has them, an address fails
    // through its future like any load that cannot be made.
    return app::Future::withError(Value("Cannot load URL: " + uri));
}

Ref<app::Future> PathLoader::loadLocal(const std::string& uri) {
    if (!localThreadPool) {
        localThreadPool = runtime::make<system::ThreadPool>(0, 1, true);
        localThreadPool->onProgress->add(&PathLoader::localThreadPool_onProgress);
        localThreadPool->onComplete->add(&PathLoader::localThreadPool_onComplete);
        localThreadPool->onError->add(&PathLoader::localThreadPool_onError);
    }
    auto promise = runtime::make<app::Promise_io_Bytes>();
    const int32_t job = localThreadPool->run(&PathLoader::localThreadPool_doWork, Value(uri));
    __localPromises[job] = promise;
    return promise->future;
}

// Worker thread: everything posted is made here.
void PathLoader::localThreadPool_doWork(const Value& state, system::WorkOutput* output) {
    const std::string path = path_loader_detail::localPath(state.isString() ? state.asString() : std::string());
    std::error_code error;
    if (!path.empty() && std::filesystem::exists(path, error)) {
        if (auto bytes = utils::Bytes::fromFile(path)) {
            Value progress = Value::object();
            progress.setField("bytesLoaded", bytes->length);
            progress.setField("bytesTotal", bytes->length);
            output->sendProgress(std::move(progress));
            output->sendComplete(Value(std::move(bytes)));
            return;
        }
    }
    output->sendError(Value("Cannot load file: " + path));
}

void PathLoader::localThreadPool_onProgress(const Value& state) {
    auto promise = path_loader_detail::activePromise(false);
    if (!promise || promise->future->isComplete || promise->future->isError) return;
    promise->progress(state.field("bytesLoaded").toInt32(), state.field("bytesTotal").toInt32());
}

void PathLoader::localThreadPool_onComplete(const Value& state) {
    auto promise = path_loader_detail::activePromise(true);
    if (!promise || promise->future->isError) return;
    promise->complete(state.as<utils::Bytes>());
}

void PathLoader::localThreadPool_onError(const Value& state) {
    if (auto promise = path_loader_detail::activePromise(true)) promise->error(state);
}

}  // namespace wren::_internal::backend::native
