// The calling thread's processor time as a std::chrono clock. On a shared machine a thread waiting
// for a core counts in wall time but not here, so figures taken with it vary less between runs
// (they still include the waits on memory that other programs cause).
#pragma once

#include <chrono>
#include <ctime>

namespace bench {

struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(static_cast<rep>(t.tv_sec) * 1'000'000'000 + t.tv_nsec));
    }
};

}  // namespace bench
