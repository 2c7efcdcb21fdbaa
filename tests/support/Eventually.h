// Waits for something another thread (a worker, an audio device) or process does in its own time:
// runs `step` (a pool's update, say) and checks `done` until it holds. The bound only keeps a broken
// run from hanging; a test never waits this way to show that something did not happen.
//
// A busy machine must not bring the bound nearer, so it is not wall time alone: a `WaitBudget` is
// spent once its limit has passed both in wall time and in this process's processor time (a
// process kept waiting for a core spends little of the latter, and its work waits as long), or ten
// times its limit in wall time whatever the processor did (for what spends no processor time here:
// a stopped device, a server in another process).
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace testsupport {

// The processor time of a process, all its threads together: this one's, or that of the process
// `pid` (zero once it is gone).
inline std::chrono::nanoseconds processorTime(pid_t pid = 0) {
    if (pid == 0) {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the name, which may hold anything but ends at the last parenthesis: the
    // state, then ten more before the user and system times in clock ticks.
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return {};
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string skipped;
    for (int i = 0; i < 11; ++i) fields >> skipped;
    long long user = 0, system = 0;
    fields >> user >> system;
    return std::chrono::nanoseconds((user + system) * (1'000'000'000LL / sysconf(_SC_CLK_TCK)));
}

// What a wait may take: see above. The processor time counted is this process's, or that of the
// process `pid` that does the work waited for.
class WaitBudget {
public:
    explicit WaitBudget(std::chrono::milliseconds limit, pid_t pid = 0)
        : limit_(limit), pid_(pid), wallFrom_(std::chrono::steady_clock::now()), processorFrom_(processorTime(pid)) {}

    [[nodiscard]] bool spent() const {
        const auto wall = std::chrono::steady_clock::now() - wallFrom_;
        return (wall >= limit_ && processorTime(pid_) - processorFrom_ >= limit_) || wall >= 10 * limit_;
    }

private:
    std::chrono::milliseconds limit_;
    pid_t pid_;
    std::chrono::steady_clock::time_point wallFrom_;
    std::chrono::nanoseconds processorFrom_;
};

template <class Done, class Step>
bool eventually(Done done, Step step, std::chrono::milliseconds limit = std::chrono::seconds(10),
                std::chrono::microseconds pause = std::chrono::microseconds(200)) {
    const WaitBudget budget(limit);
    while (!done()) {
        if (budget.spent()) return false;
        step();
        std::this_thread::sleep_for(pause);
    }
    return true;
}

template <class Done>
bool eventually(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return eventually(done, [] {}, limit);
}

}  // namespace testsupport
