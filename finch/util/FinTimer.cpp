#include "finch/util/FinTimer.h"

#include <cmath>
#include <cstdint>

#include "finch/util/FinTimerManager.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"
#include "runtime/RangedField.h"

namespace finch::util {

runtime::Ref<FinTimerManager> FinTimer::globalManager;

FinTimer::FinTimer() : manager(globalManager) {}

FinTimer::FinTimer(const runtime::Ref<FinTimerManager>& manager) : manager(manager ? manager : globalManager) {}

FinTimer& FinTimer::start(double newTime, Callback newOnComplete, int32_t newLoops) {
    if (auto m = manager.lock(); m && !_inManager) {
        m->add(runtime::Ref<FinTimer>(this));
        _inManager = true;
    }
    time = std::abs(newTime);
    // Through a float, as the smallest Int has no absolute value among the Ints (it wraps back).
    loops = runtime::toInt32(std::fabs(static_cast<double>(newLoops)));
    active = true;
    finished = false;
    onComplete = std::move(newOnComplete);
    _timeCounter = 0;
    _loopsCounter = 0;
    return *this;
}

void FinTimer::update(double elapsed) {
    _timeCounter += elapsed;
    // A time started or written by name can be as short as a caller likes: one update runs as many
    // loops as the iteration limit allows, and the time left over waits for the next.
    for (int32_t passes = 0; _timeCounter >= time && active && !finished && passes < runtime::limits::MaxIterations; ++passes) {
        _timeCounter -= time;
        ++_loopsCounter;
        if (loops > 0 && _loopsCounter >= loops) finished = true;
        // An endless timer of length 0 would never leave this loop: one loop per update.
        if (time == 0 && loops == 0) break;
    }
}

void FinTimer::cancel() {
    finished = true;
    active = false;
    if (auto m = manager.lock(); m && _inManager) {
        m->remove(this);
        _inManager = false;
    }
}

void FinTimer::onLoopFinished() {
    runtime::Ref<FinTimer> hold(this);
    if (finished) cancel();
    if (!onComplete) return;
    // Called through a copy: the callback may start the timer again with another callback, or
    // destroy it, which replaces the one that is running.
    const Callback callback = onComplete;
    callback(hold);
}

}  // namespace finch::util

RUNTIME_REGISTER_CLASS(finch::util::FinTimer, "finch.util.FinTimer", runtime::Object) {
    using finch::util::FinTimer;
    using runtime::Args;
    using runtime::Value;
    c.field("manager", &FinTimer::manager);
    // Both as start keeps them: a negative time would loop without end, and a negative count of
    // loops reads as none.
    runtime::rangedField(c, "time", &FinTimer::time, 0.0, HUGE_VAL);
    runtime::rangedField(c, "loops", &FinTimer::loops, 0, INT32_MAX);
    c.field("active", &FinTimer::active)
        .field("finished", &FinTimer::finished)
        .field("onComplete", &FinTimer::onComplete)
        .field("_timeCounter", &FinTimer::_timeCounter)
        .field("_loopsCounter", &FinTimer::_loopsCounter)
        .field("_inManager", &FinTimer::_inManager);
    c.staticField("globalManager", &FinTimer::globalManager);
    c.method("start", 3, [](FinTimer& t, Args a) {
        t.start(runtime::argOr(a, 0, 1.0), runtime::arg<FinTimer::Callback>(a, 1), runtime::argOr(a, 2, 1));
        return Value(&t);
    });
    c.method("update", &FinTimer::update).method("cancel", &FinTimer::cancel).method("onLoopFinished", &FinTimer::onLoopFinished);
    c.method("destroy", &FinTimer::destroy);
    c.constructor([](Args a) {
        return runtime::make<FinTimer>(runtime::argOr<runtime::Ref<finch::util::FinTimerManager>>(a, 0, nullptr));
    });
}
