#include "finch/util/FinTimerManager.h"

#include "finch/FinG.h"
#include "finch/util/FinArrayUtil.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"

namespace finch::util {

FinTimerManager::FinTimerManager() {
    set_visible(false);
    _clearOnSwitch = [self = runtime::Weak<FinTimerManager>(this)] {
        if (FinTimerManager* manager = self.get()) manager->clear();
    };
    FinG::signals->preStateSwitch->add(_clearOnSwitch);
}

void FinTimerManager::add(const runtime::Ref<FinTimer>& timer) { _timers.push_back(timer); }

void FinTimerManager::remove(const FinTimer* timer) {
    for (size_t i = 0; i < _timers.size(); ++i) {
        if (_timers[i].get() == timer) {
            _timers[i] = _timers.back();
            _timers.pop_back();
            return;
        }
    }
}

void FinTimerManager::clear() {
    for (const runtime::Ref<FinTimer>& timer : _timers) {
        if (timer) timer->_inManager = false;
    }
    FinArrayUtil::clearArray(&_timers);
}

void FinTimerManager::update(double elapsed) {
    // Made when the first timer completes a loop, so a quiet step allocates nothing.
    std::vector<runtime::Ref<FinTimer>> looped;
    for (size_t i = 0; i < _timers.size(); ++i) {
        runtime::Ref<FinTimer> timer = _timers[i];
        if (!timer || !timer->active || timer->finished || !(timer->time >= 0)) continue;
        const int32_t loopsBefore = timer->_loopsCounter;
        timer->update(elapsed);
        if (timer->_loopsCounter != loopsBefore) looped.push_back(std::move(timer));
    }
    for (const runtime::Ref<FinTimer>& timer : looped) timer->onLoopFinished();
}

void FinTimerManager::destroy() {
    clear();
    FinG::signals->preStateSwitch->remove(_clearOnSwitch);
    FinBasic::destroy();
}

}  // namespace finch::util

RUNTIME_REGISTER_CLASS(finch::util::FinTimerManager, "finch.util.FinTimerManager", finch::FinBasic) {
    using finch::util::FinTimer;
    using finch::util::FinTimerManager;
    using runtime::Args;
    using runtime::Value;
    c.field("_timers", &FinTimerManager::_timers);
    c.method("add", 1, [](FinTimerManager& m, Args a) {
        m.add(runtime::argOr<runtime::Ref<FinTimer>>(a, 0, nullptr));
        return Value();
    });
    c.method("remove", 1, [](FinTimerManager& m, Args a) {
        m.remove(runtime::argOr<runtime::Ref<FinTimer>>(a, 0, nullptr).get());
        return Value();
    });
    c.method("clear", &FinTimerManager::clear);
    c.method("update", &FinTimerManager::update).method("destroy", &FinTimerManager::destroy);
}
