// Waits for something another thread (a worker, an audio device) does in its own time: runs
// `step` (a pool's update, say) and checks `done` until it holds. The bound only keeps a broken
// run from hanging; a test never waits this way to show that something did not happen.
#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

template <class Done, class Step>
bool eventually(Done done, Step step, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

template <class Done>
bool eventually(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return eventually(done, [] {}, limit);
}

}  // namespace testsupport
