// How finely a clock reads on this machine, measured once per program: the typical distance
// between two of its readings that differ, read as fast as it can be read. A clock that the
// kernel moves on in ticks reads the tick; a fine one reads what one reading costs (the
// processor clocks' system call is near a microsecond), which no shorter span can show either.
// `clock_getres` answers a nanosecond for both.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "ThreadClock.h"

namespace bench {

// A round of timed work counts only when it spans at least this many of its clock's steps: the
// clock's grain is then at most a hundredth of it.
inline constexpr int kRoundClockSteps = 100;

namespace clock_step_detail {

template <class Clock>
double measure(const char* name) {
    // The median of 101 steps, or of as many as a quarter of a second of the wall clock gives a
    // clock that moves in ticks; one that did not move at all in that time has that as its step.
    constexpr size_t kSteps = 101;
    using Wall = std::chrono::steady_clock;
    const auto deadline = Wall::now() + std::chrono::milliseconds(250);
    std::vector<double> steps;
    steps.reserve(kSteps);
    auto last = Clock::now();
    while (steps.size() < kSteps && Wall::now() < deadline) {
        const auto now = Clock::now();
        if (now == last) continue;
        steps.push_back(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    double step = 0.25;
    if (!steps.empty()) {
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
        step = steps[steps.size() / 2];
    }
    std::printf("clock step: %s %.3g us; a round shorter than %.3g us is left out\n", name, step * 1e6,
                step * kRoundClockSteps * 1e6);
    std::fflush(stdout);
    return step;
}

}  // namespace clock_step_detail

// The step of the calling thread's processor clock (ThreadClock, and the kernel's own count of a
// thread's time on a processor, which it reads from the same source).
inline double threadClockStep() {
    static const double step = clock_step_detail::measure<ThreadClock>("thread processor clock");
    return step;
}

// The step of the wall clock the benchmarks read (std::chrono::steady_clock).
inline double wallClockStep() {
    static const double step = clock_step_detail::measure<std::chrono::steady_clock>("wall clock");
    return step;
}

}  // namespace bench
