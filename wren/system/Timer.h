// A repeating timer on the program's millisecond clock. The native loop fires due timers once per
// update, before the application's onUpdate; a stopped timer leaves a null slot in the running
// list, which the next pass drops.
#pragma once

#include <vector>

#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace wren::system {

class Timer : public runtime::Object {
public:
    explicit Timer(runtime::Function<void()> run = {}) : run(std::move(run)) {}

    // Fires every `interval` milliseconds from now on, until stopped.
    void start(double interval);
    void stop();

    double interval = 0;
    double nextFireTime = 0;
    bool running = false;
    runtime::Function<void()> run;

    static std::vector<runtime::Ref<Timer>> runningTimers;
};

}  // namespace wren::system
