#include "wren/app/Future.h"

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "wren/app/FutureWork.h"
#include "wren/app/Promise.h"
#include "wren/system/WorkOutput.h"

namespace wren::app {

RUNTIME_REGISTER_CLASS(Future, "wren.app.Future", runtime::Object) {
    c.field("error", &Future::error);
    c.field("isComplete", &Future::isComplete);
    c.field("isError", &Future::isError);
    c.field("value", &Future::value);
    c.field("__completeListeners", &Future::__completeListeners);
    c.field("__errorListeners", &Future::__errorListeners);
    c.field("__progressListeners", &Future::__progressListeners);
    c.method("onComplete", &Future::onComplete);
    c.method("onError", &Future::onError);
    c.method("onProgress", &Future::onProgress);
    c.method("then", &Future::then);
    c.staticMethod("withValue", 1, [](runtime::Args a) { return runtime::Value(Future::withValue(runtime::arg<runtime::Value>(a, 0))); });
    c.staticMethod("withError", 1, [](runtime::Args a) { return runtime::Value(Future::withError(runtime::arg<runtime::Value>(a, 0))); });
    c.constructor([](runtime::Args a) {
        return runtime::make<Future>(runtime::arg<Future::Work>(a, 0), runtime::argOr(a, 1, false), system::WorkSource::ByName);
    });
}

Future::Future(Work work, bool useThreads, system::WorkSource source) {
    if (work.isNull()) return;
    if (!useThreads) {
        try {
            value = work();
            isComplete = true;
        } catch (...) {
            error = system::WorkOutput::caughtError_();
            isError = true;
        }
        return;
    }
    auto promise = runtime::make<Promise>();
    promise->future = runtime::Ref<Future>(this);
    FutureWork::run(std::move(work), promise, source);
}

runtime::Ref<Future> Future::onComplete(Listener listener) {
    runtime::Ref<Future> self(this);
    if (listener.isNull()) return self;
    if (isComplete) {
        const runtime::Value current = value;
        listener(current);
    } else if (!isError) {
        if (!__completeListeners) __completeListeners.emplace();
        __completeListeners->push_back(std::move(listener));
    }
    return self;
}

runtime::Ref<Future> Future::onError(Listener listener) {
    runtime::Ref<Future> self(this);
    if (listener.isNull()) return self;
    if (isError) {
        const runtime::Value current = error;
        listener(current);
    } else if (!isComplete) {
        if (!__errorListeners) __errorListeners.emplace();
        __errorListeners->push_back(std::move(listener));
    }
    return self;
}

runtime::Ref<Future> Future::onProgress(ProgressListener listener) {
    if (!listener.isNull()) {
        if (!__progressListeners) __progressListeners.emplace();
        __progressListeners->push_back(std::move(listener));
    }
    return runtime::Ref<Future>(this);
}

runtime::Ref<Future> Future::then(Next next) {
    runtime::Ref<Future> self(this);
    if (isComplete) return next(value);
    if (isError) return withError(error);

    auto promise = runtime::make<Promise>();
    onError(promise->errorListener());
    onProgress(promise->progressListener());
    onComplete(Listener([next = std::move(next), promise](const runtime::Value& result) {
        runtime::Ref<Future> following = next(result);
        if (!following) {
            // Nothing would ever settle the chained future: fail it rather than leave it pending.
            promise->error(runtime::Value(runtime::make<runtime::Exception>("then() requires next to return a future.")));
            return;
        }
        following->onError(promise->errorListener());
        following->onComplete(promise->completeListener());
    }));
    return promise->future;
}

runtime::Ref<Future> Future::withValue(runtime::Value value) {
    auto future = runtime::make<Future>();
    future->isComplete = true;
    future->value = std::move(value);
    return future;
}

runtime::Ref<Future> Future::withError(runtime::Value error) {
    auto future = runtime::make<Future>();
    future->isError = true;
    future->error = std::move(error);
    return future;
}

}  // namespace wren::app
