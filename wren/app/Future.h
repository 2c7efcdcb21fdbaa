// An asynchronous result: pending until it settles once, complete with a value or failed with an
// error, calling the listeners registered for either outcome and for progress. Promises are the
// producer side (`wren/app/Promise.h`); a future can also compute its value from a work function,
// at once or on the shared worker pool (`FutureWork`). Every future settles on the main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Function.h"
#include "runtime/Value.h"
#include "wren/system/JobData.h"

namespace wren::app {

class Future : public runtime::Object {
    RUNTIME_CLASS(Future);

public:
    using Work = runtime::Function<runtime::Value()>;
    using Listener = runtime::Function<void(const runtime::Value&)>;
    using ProgressListener = runtime::Function<void(int32_t, int32_t)>;
    using Next = runtime::Function<runtime::Ref<Future>(const runtime::Value&)>;

    // Without work the future is pending. With work and `useThreads` false the work runs now and
    // its result or thrown error settles the future; with `useThreads` it runs on the shared pool
    // and the future settles at a later application update.
    explicit Future(Work work = nullptr, bool useThreads = false, system::WorkSource source = system::WorkSource::Layers);

    runtime::Ref<Future> onComplete(Listener listener);
    runtime::Ref<Future> onError(Listener listener);
    runtime::Ref<Future> onProgress(ProgressListener listener);
    // A future of the future that `next` makes from this one's value.
    runtime::Ref<Future> then(Next next);

    [[nodiscard]] static runtime::Ref<Future> withValue(runtime::Value value);
    [[nodiscard]] static runtime::Ref<Future> withError(runtime::Value error);

    runtime::Value error;
    bool isComplete = false;
    bool isError = false;
    runtime::Value value;
    runtime::Nullable<std::vector<Listener>> __completeListeners;
    runtime::Nullable<std::vector<Listener>> __errorListeners;
    runtime::Nullable<std::vector<ProgressListener>> __progressListeners;
};

}  // namespace wren::app
