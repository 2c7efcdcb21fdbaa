// Calls a function after a span of game time, once, a given number of times or without end. The
// manager advances its timers with each step's elapsed game time and calls their callbacks only
// after all of them have advanced; a timer whose last loop is done leaves the manager before its
// callback runs, so the callback may start it again.
#pragma once

#include <cstdint>

#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"

namespace finch::util {

class FinTimerManager;

class FinTimer : public runtime::Object, public IFinDestroyable {
    RUNTIME_CLASS(FinTimer);
    using Callback = runtime::Function<void(runtime::Ref<FinTimer>)>;

    // Without a manager, the global one.
    FinTimer();
    explicit FinTimer(const runtime::Ref<FinTimerManager>& manager);

    // Negative times and loop counts count as their absolute values; 0 loops run without end.
    FinTimer& start(double time = 1.0, Callback onComplete = nullptr, int32_t loops = 1);
    void update(double elapsed);
    void cancel();
    void onLoopFinished();
    void destroy() override { onComplete = nullptr; }

    // Weak: the manager's list holds its timers, and a timer must not keep a dropped manager.
    runtime::Weak<FinTimerManager> manager;
    double time = 0;
    int32_t loops = 0;
    bool active = false;
    bool finished = false;
    Callback onComplete;
    double _timeCounter = 0;
    int32_t _loopsCounter = 0;
    bool _inManager = false;

    static runtime::Ref<FinTimerManager> globalManager;
};

}  // namespace finch::util
