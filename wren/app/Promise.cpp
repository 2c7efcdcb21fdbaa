#include "wren/app/Promise.h"

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace wren::app {

namespace promise_detail {

void complete(Future& future, const runtime::Value& data) {
    if (future.isError) return;
    const runtime::Ref<Future> hold(&future);
    const runtime::Value held = data;
    future.isComplete = true;
    future.value = held;
    if (!future.__completeListeners) return;
    // By position, with the length read afresh: listeners may add listeners while they run.
    for (size_t i = 0; future.__completeListeners && i < future.__completeListeners->size(); ++i) {
        const Future::Listener listener = (*future.__completeListeners)[i];
        listener(held);
    }
    future.__completeListeners.reset();
}

void fail(Future& future, const runtime::Value& error) {
    if (future.isComplete) return;
    const runtime::Ref<Future> hold(&future);
    const runtime::Value held = error;
    future.isError = true;
    future.error = held;
    if (!future.__errorListeners) return;
    for (size_t i = 0; future.__errorListeners && i < future.__errorListeners->size(); ++i) {
        const Future::Listener listener = (*future.__errorListeners)[i];
        listener(held);
    }
    future.__errorListeners.reset();
}

void progress(Future& future, int32_t progress, int32_t total) {
    if (future.isError || future.isComplete || !future.__progressListeners) return;
    const runtime::Ref<Future> hold(&future);
    for (size_t i = 0; future.__progressListeners && i < future.__progressListeners->size(); ++i) {
        const Future::ProgressListener listener = (*future.__progressListeners)[i];
        listener(progress, total);
    }
}

}  // namespace promise_detail

namespace {
namespace promise_registration_detail {

template <class P>
void describeShared(runtime::ClassBuilder<P>& c) {
    c.field("future", &P::future);
    c.method("error", &P::error);
    c.method("progress", &P::progress);
    c.constructor([](runtime::Args) { return runtime::make<P>(); });
}

}  // namespace promise_registration_detail
}  // namespace

RUNTIME_REGISTER_CLASS(Promise, "wren.app.Promise", runtime::Object) {
    promise_registration_detail::describeShared(c);
    c.method("complete", &Promise::complete);
}

RUNTIME_REGISTER_CLASS(Promise_String, "wren.app.Promise_String", runtime::Object) {
    promise_registration_detail::describeShared(c);
    c.method("complete", &Promise_String::complete);
}

RUNTIME_REGISTER_CLASS(Promise_io_Bytes, "wren.app.Promise_io_Bytes", runtime::Object) {
    promise_registration_detail::describeShared(c);
    c.method("complete", &Promise_io_Bytes::complete, runtime::mayBeNull<0>);  // completes with null
}

RUNTIME_REGISTER_CLASS(Promise_wren_utils_AssetLibrary, "wren.app.Promise_wren_utils_AssetLibrary", runtime::Object) {
    promise_registration_detail::describeShared(c);
    c.method("complete", 1, [](Promise_wren_utils_AssetLibrary& p, runtime::Args a) {
        // The library class is known to this layer only by name.
        const runtime::Value data = runtime::arg<runtime::Value>(a, 0);
        const runtime::ClassInfo* library = runtime::ClassInfo::forName("wren.utils.AssetLibrary");
        const runtime::ClassInfo* given = data.classOf();
        if (data.isNull()) return runtime::Value(p.complete(nullptr));  // completes with null
        if (!library || !given || !given->isSubclassOf(library)) throw runtime::Exception("Invalid Cast");
        return runtime::Value(p.complete(data.asObject()));
    });
    c.method("completeWith", &Promise_wren_utils_AssetLibrary::completeWith, runtime::mayBeNull<0>);
}

runtime::Ref<Promise_wren_utils_AssetLibrary> Promise_wren_utils_AssetLibrary::completeWith(const runtime::Ref<Future>& other) {
    if (!other) return runtime::Ref<Promise_wren_utils_AssetLibrary>(this);
    other->onComplete(completeListener());
    other->onError(errorListener());
    other->onProgress(progressListener());
    return runtime::Ref<Promise_wren_utils_AssetLibrary>(this);
}

}  // namespace wren::app
