#include "wren/system/Timer.h"

#include <algorithm>

#include "wren/system/System.h"

namespace wren::system {

std::vector<runtime::Ref<Timer>> Timer::runningTimers;

void Timer::start(double value) {
    interval = value;
    runningTimers.push_back(runtime::Ref<Timer>(this));
    nextFireTime = static_cast<double>(System::getTimer()) + value;
    running = true;
}

void Timer::stop() {
    if (!running) return;
    running = false;
    for (auto& slot : runningTimers) {
        if (slot.get() == this) slot = nullptr;
    }
}

}  // namespace wren::system
