// Watching a child process of the by-name fuzzer to its end: its wait status and the processor
// time it used, and an end to one whose main thread waits for good.
#pragma once

#include <sys/types.h>

namespace by_name_fuzz {

struct Ended {
    int status = 0;
    double seconds = 0;  // processor time
};

// Waits for `pid` to end. A main thread that sleeps without using processor time for a long while
// is asked for its stack (SIGUSR2), then ended.
[[nodiscard]] Ended watch(pid_t pid);

}  // namespace by_name_fuzz
