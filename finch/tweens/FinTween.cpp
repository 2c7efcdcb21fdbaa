#include "finch/tweens/FinTween.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "finch/tweens/FinTweenManager.h"
#include "finch/tweens/misc/VarTween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"

namespace finch::tweens {

using runtime::Ref;
using runtime::Value;

Ref<FinTweenManager> FinTween::globalManager;

FinTween::FinTween(const Ref<runtime::DynamicObject>& options) : FinTween(options, nullptr) {}

FinTween::FinTween(const Ref<runtime::DynamicObject>& givenOptions, const Ref<FinTweenManager>& givenManager) {
    configure_(givenOptions, givenManager);
}

void FinTween::configure_(const Ref<runtime::DynamicObject>& givenOptions, const Ref<FinTweenManager>& givenManager) {
    active = finished = backward = _running = _waitingForRestart = false;
    executions = 0;
    duration = scale = startDelay = loopDelay = _secondsSinceStart = _delayToUse = 0;
    _chainedTweens.reset();
    _nextTweenInChain = nullptr;
    // Without a record every option is absent: the defaults, and no record to make for them.
    const Ref<runtime::DynamicObject> options = givenOptions ? resolveTweenOptions(givenOptions) : nullptr;
    const auto option = [&options](std::string_view name) { return options ? options->get(name) : Value(); };
    set_type(options ? option("type").toInt32() : TYPE_DISCARD);
    onStart = runtime::fromValue<Callback>(option("onStart"));
    onUpdate = runtime::fromValue<Callback>(option("onUpdate"));
    onComplete = runtime::fromValue<Callback>(option("onComplete"));
    ease = runtime::fromValue<Ease>(option("ease"));
    setDelays(runtime::fromValue<std::optional<double>>(option("startDelay")),
              runtime::fromValue<std::optional<double>>(option("loopDelay")));
    manager = givenManager ? givenManager : globalManager;
}

Ref<runtime::DynamicObject> FinTween::resolveTweenOptions(Ref<runtime::DynamicObject> options) {
    if (!options) options = runtime::make<runtime::DynamicObject>();
    if (options->get("type").isNull()) options->set("type", Value(TYPE_DISCARD));
    return options;
}

int32_t FinTween::set_type(int32_t value) {
    if (value == 0) value = TYPE_DISCARD;
    else if (value == TYPE_REVERSE) value = TYPE_KEEP | TYPE_REVERSE;
    type = value;
    backward = (value & TYPE_REVERSE) != 0;
    return type;
}

double FinTween::set_startDelay(double value) {
    const double d = std::abs(value);
    if (executions == 0) _delayToUse = d;
    return startDelay = d;
}

double FinTween::set_loopDelay(double value) {
    const double d = std::abs(value);
    if (executions > 0) {
        // What already ran of the current run stays; a longer delay adds its difference.
        const double done = std::max(_secondsSinceStart - _delayToUse, 0.0) / duration * duration;
        const double extra = std::max(d - loopDelay, 0.0);
        _delayToUse = d;
        _secondsSinceStart = done + extra;
    }
    return loopDelay = d;
}

FinTween& FinTween::setDelays(std::optional<double> newStartDelay, std::optional<double> newLoopDelay) {
    set_startDelay(newStartDelay.value_or(0));
    set_loopDelay(newLoopDelay.value_or(0));
    return *this;
}

FinTween& FinTween::start() {
    _waitingForRestart = false;
    _secondsSinceStart = 0;
    _delayToUse = executions > 0 ? loopDelay : startDelay;
    if (duration == 0) {
        active = false;
        return *this;
    }
    active = true;
    _running = false;
    finished = false;
    return *this;
}

void FinTween::restart() {
    if (active) start();
    else _waitingForRestart = true;
}

bool FinTween::set_active(bool value) {
    active = value;
    if (_waitingForRestart && value) start();
    return active;
}

void FinTween::runCallback(Callback FinTween::*slot) {
    if (!(this->*slot)) return;
    Ref<FinTween> self(this);
    const uint32_t releases = releases_;
    Callback callback = std::move(this->*slot);
    this->*slot = nullptr;
    callback(self);
    if (releases_ == releases && !(this->*slot)) this->*slot = std::move(callback);
}

void FinTween::update(double elapsed) { advance(elapsed); }

void FinTween::finish() {
    Ref<FinTween> self(this);
    ++executions;
    runCallback(&FinTween::onComplete);
    const int32_t base = type & ~TYPE_REVERSE;
    if (base == TYPE_KEEP || base == TYPE_DISCARD) {
        onEnd();
        _secondsSinceStart = duration + startDelay;
        if (base == TYPE_DISCARD) {
            if (Ref<FinTweenManager> m = manager.lock()) m->remove(self, true);
        }
    } else if (base == TYPE_REPEAT || base == TYPE_ALTERNATE) {
        scale = std::max(std::fmod(_secondsSinceStart - _delayToUse, duration), 0.0) / duration;
        if (ease && scale > 0 && scale < 1) scale = ease(scale);
        if (base == TYPE_ALTERNATE) {
            backward = !backward;
            if (backward) scale = 1 - scale;
        }
        restart();
    }
}

void FinTween::setVarsOnEnd() {
    set_active(false);
    _running = false;
    finished = true;
}

void FinTween::onEnd() {
    setVarsOnEnd();
    processTweenChain();
}

void FinTween::setChain(const std::optional<std::vector<Ref<FinTween>>>& tweens) {
    if (!tweens) return;
    if (!_chainedTweens) {
        _chainedTweens = tweens;
        return;
    }
    _chainedTweens->insert(_chainedTweens->end(), tweens->begin(), tweens->end());
}

void FinTween::processTweenChain() {
    if (!_chainedTweens || _chainedTweens->empty()) return;
    _nextTweenInChain = _chainedTweens->front();
    _chainedTweens->erase(_chainedTweens->begin());
    doNextTween(_nextTweenInChain);
    _chainedTweens.reset();
}

void FinTween::doNextTween(const Ref<FinTween>& next) {
    if (!next->active) {
        next->start();
        if (Ref<FinTweenManager> m = manager.lock()) m->add(next);
    }
    next->setChain(_chainedTweens);
}

void FinTween::destroy() {
    ++releases_;
    ease = nullptr;
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    manager = nullptr;
    _chainedTweens.reset();
    _nextTweenInChain = nullptr;
}

Ref<misc::VarTween> FinTween::tween(const Value& object, const Value& values, double duration, const Ref<runtime::DynamicObject>& options) {
    return globalManager->tween(object, values, duration, options);
}

}  // namespace finch::tweens

RUNTIME_REGISTER_CLASS(finch::tweens::FinTween, "finch.tweens.FinTween", runtime::Object) {
    using finch::tweens::FinTween;
    using runtime::Args;
    using runtime::Value;
    using Chain = std::optional<std::vector<runtime::Ref<FinTween>>>;
    c.field("manager", &FinTween::manager);
    c.field("active", &FinTween::active).property("active", nullptr, &FinTween::set_active);
    c.field("duration", &FinTween::duration)
        .field("ease", &FinTween::ease)
        .field("onStart", &FinTween::onStart)
        .field("onUpdate", &FinTween::onUpdate)
        .field("onComplete", &FinTween::onComplete);
    c.field("type", &FinTween::type).property("type", nullptr, &FinTween::set_type);
    c.field("finished", &FinTween::finished)
        .field("scale", &FinTween::scale)
        .field("backward", &FinTween::backward)
        .field("executions", &FinTween::executions);
    c.field("startDelay", &FinTween::startDelay).property("startDelay", nullptr, &FinTween::set_startDelay);
    c.field("loopDelay", &FinTween::loopDelay).property("loopDelay", nullptr, &FinTween::set_loopDelay);
    c.field("_secondsSinceStart", &FinTween::_secondsSinceStart)
        .field("_delayToUse", &FinTween::_delayToUse)
        .field("_running", &FinTween::_running)
        .field("_waitingForRestart", &FinTween::_waitingForRestart)
        .field("_chainedTweens", &FinTween::_chainedTweens)
        .field("_nextTweenInChain", &FinTween::_nextTweenInChain);
    c.staticField("globalManager", &FinTween::globalManager);
    c.method("start", 0, [](FinTween& t, Args) { return Value(&t.start()); });
    c.method("restart", &FinTween::restart).method("update", &FinTween::update).method("finish", &FinTween::finish);
    c.method("onEnd", &FinTween::onEnd).method("setVarsOnEnd", &FinTween::setVarsOnEnd);
    c.method("setDelays", 2, [](FinTween& t, Args a) {
        return Value(&t.setDelays(runtime::arg<std::optional<double>>(a, 0), runtime::arg<std::optional<double>>(a, 1)));
    });
    c.method("set_active", &FinTween::set_active)
        .method("set_type", &FinTween::set_type)
        .method("set_startDelay", &FinTween::set_startDelay)
        .method("set_loopDelay", &FinTween::set_loopDelay);
    c.method("setChain", 1, [](FinTween& t, Args a) {
        t.setChain(runtime::arg<Chain>(a, 0));
        return Value();
    });
    c.method("processTweenChain", &FinTween::processTweenChain).method("doNextTween", &FinTween::doNextTween);
    c.method("resolveTweenOptions", 1, [](FinTween&, Args a) {
        return Value(
            FinTween::resolveTweenOptions(runtime::argOr<runtime::Ref<runtime::DynamicObject>>(a, 0, nullptr)));
    });
    c.method("destroy", &FinTween::destroy);
    c.staticMethod("tween", 4, [](Args a) {
        return Value(FinTween::tween(runtime::arg<Value>(a, 0), runtime::arg<Value>(a, 1), runtime::argOr(a, 2, 1.0),
                                     runtime::argOr<runtime::Ref<runtime::DynamicObject>>(a, 3, nullptr)));
    });
    c.constructor([](Args a) {
        return runtime::make<FinTween>(runtime::argOr<runtime::Ref<runtime::DynamicObject>>(a, 0, nullptr),
                                       runtime::argOr<runtime::Ref<finch::tweens::FinTweenManager>>(a, 1, nullptr));
    });
}
