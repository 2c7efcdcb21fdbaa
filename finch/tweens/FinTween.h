// A tween turns game time into a progress between 0 and 1 over a duration, after an optional
// delay, optionally eased, once or repeatedly, and calls its owner back at the start, at each
// update and at the end of every run. VarTween applies the progress (`scale`) to properties.
//
// Types: one base of KEEP, REPEAT, ALTERNATE or DISCARD, optionally with the REVERSE flag. The
// options record (an anonymous object) is read by name: "type", "ease", "onStart", "onUpdate",
// "onComplete", "startDelay", "loopDelay"; a record without "type" gets "type" 8 written into it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"

namespace finch::tweens {

class FinTweenManager;

namespace misc {
class VarTween;
}

class FinTween : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinTween);
    using Callback = runtime::Function<void(runtime::Ref<FinTween>)>;
    using Ease = runtime::Function<double(double)>;

    static constexpr int32_t TYPE_KEEP = 1;
    static constexpr int32_t TYPE_REPEAT = 2;
    static constexpr int32_t TYPE_ALTERNATE = 4;
    static constexpr int32_t TYPE_DISCARD = 8;
    static constexpr int32_t TYPE_REVERSE = 16;

    // Not yet in any manager's list; without a manager, the global one.
    explicit FinTween(const runtime::Ref<runtime::DynamicObject>& options = nullptr);
    FinTween(const runtime::Ref<runtime::DynamicObject>& options, const runtime::Ref<FinTweenManager>& manager);

    FinTween& start();
    void restart();
    virtual void update(double elapsed);
    // Asks for the three cache lines that an update reads (the fields laid out first below): a
    // manager reaches its tweens one pointer at a time, which the hardware cannot run ahead of.
    void prefetchForUpdate() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&loopDelay);
        __builtin_prefetch(&onUpdate);
    }
    // Called by the manager after a run's last update.
    void finish();
    void onEnd();
    void setVarsOnEnd();
    FinTween& setDelays(std::optional<double> startDelay, std::optional<double> loopDelay);
    bool set_active(bool value);
    int32_t set_type(int32_t value);
    double set_startDelay(double value);
    double set_loopDelay(double value);
    void setChain(const std::optional<std::vector<runtime::Ref<FinTween>>>& tweens);
    void processTweenChain();
    void doNextTween(const runtime::Ref<FinTween>& tween);
    static runtime::Ref<runtime::DynamicObject> resolveTweenOptions(runtime::Ref<runtime::DynamicObject> options);
    void destroy() override;

    static runtime::Ref<misc::VarTween> tween(const runtime::Value& object, const runtime::Value& values, double duration = 1.0,
                                              const runtime::Ref<runtime::DynamicObject>& options = nullptr);

    // Laid out for what every update reads: these fields up to `onUpdate` (whose emptiness it
    // checks) share the object's first three cache lines. The order by name is the registered one.
    bool active = false;
    bool finished = false;
    bool backward = false;
    bool _running = false;
    int32_t executions = 0;
    double duration = 0;
    double scale = 0;
    double startDelay = 0;
    double loopDelay = 0;
    double _secondsSinceStart = 0;
    Ease ease;
    Callback onUpdate;
    bool _waitingForRestart = false;
    int32_t type = 0;
    double _delayToUse = 0;
    Callback onStart;
    Callback onComplete;
    // Weak: the manager's list holds its tweens, and a tween must not keep a dropped manager.
    runtime::Weak<FinTweenManager> manager;
    runtime::Nullable<std::vector<runtime::Ref<FinTween>>> _chainedTweens;
    runtime::Ref<FinTween> _nextTweenInChain;

    static runtime::Ref<FinTweenManager> globalManager;

protected:
    // Every field as a new tween of these options and this manager has it; a tween the manager
    // takes again after it was discarded starts from here as well.
    void configure_(const runtime::Ref<runtime::DynamicObject>& options, const runtime::Ref<FinTweenManager>& manager);
    // Runs a callback of this tween from the stack, so that it may destroy the tween or replace
    // itself while it runs; it goes back into its field unless it was replaced or released.
    void runCallback(Callback FinTween::*slot);
    // The timing step of `update`, inline so that a derived update runs it without another call.
    void advance(double elapsed) {
        _secondsSinceStart += elapsed;
        const double delay = executions > 0 ? loopDelay : startDelay;
        if (_secondsSinceStart < delay) return;
        scale = std::max(_secondsSinceStart - delay, 0.0) / duration;
        if (ease) scale = ease(scale);
        if (backward) scale = 1 - scale;
        if (_secondsSinceStart > delay && !_running) {
            _running = true;
            runCallback(&FinTween::onStart);
        }
        if (_secondsSinceStart >= delay + duration) {
            scale = backward ? 0 : 1;
            finished = true;
        } else if (onUpdate) {
            runCallback(&FinTween::onUpdate);
        }
    }

private:
    uint32_t releases_ = 0;
};

}  // namespace finch::tweens
