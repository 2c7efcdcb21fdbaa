// Fetches the bytes at a path or address for the by-path loaders of bytes, images, sounds and
// fonts. The road is chosen from the address's scheme: an http or https address goes to the
// network, anything else is read as a local file, whole, on a worker thread of a private
// one-thread pool; the outcome settles the returned future on the main thread during an
// application update. A missing, unreadable or empty file fails with "Cannot load file: " and the
// path (without a "?" query part).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "wren/app/Future.h"
#include "wren/app/Promise.h"
#include "wren/system/ThreadPool.h"

namespace wren::_internal::backend::native {

class PathLoader : public runtime::Object {
    RUNTIME_CLASS(PathLoader);

    PathLoader() = delete;

    // A future of the bytes; a null address fails at once with "The URI must not be null".
    [[nodiscard]] static runtime::Ref<app::Future> loadBytes(const std::optional<std::string>& uri);
    // True for an address whose scheme, at its start and in any case, is http or https.
    [[nodiscard]] static bool isNetworkAddress(std::string_view uri) noexcept;

    static void localThreadPool_doWork(const runtime::Value& state, system::WorkOutput* output);
    static void localThreadPool_onProgress(const runtime::Value& state);
    static void localThreadPool_onComplete(const runtime::Value& state);
    static void localThreadPool_onError(const runtime::Value& state);

    static runtime::Ref<system::ThreadPool> localThreadPool;
    // The promise of each local read in flight, by job.
    static std::map<int32_t, runtime::Ref<app::Promise_io_Bytes>> __localPromises;

private:
    [[nodiscard]] static runtime::Ref<app::Future> loadLocal(const std::string& uri);
    [[nodiscard]] static runtime::Ref<app::Future> loadNetwork(const std::string& uri);
};

}  // namespace wren::_internal::backend::native
