#include "ProcessWatch.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace by_name_fuzz {
namespace {

// Seconds of wall time a sleeping main thread may use no processor time before the process counts
// as waiting for good (it is not on the processor by its own doing: a busy machine would keep a
// process that wants to run runnable, not asleep).
constexpr int kSleepingSeconds = 15;

// The main thread's state letter and processor ticks, from /proc.
bool mainThread(pid_t pid, char& state, long long& ticks) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    long long user = 0, system = 0;
    fields >> state;
    for (int i = 0; i < 10; ++i) fields >> skip;
    fields >> user >> system;
    ticks = user + system;
    return static_cast<bool>(fields);
}

}  // namespace

Ended watch(pid_t pid) {
    using Clock = std::chrono::steady_clock;
    long long lastTicks = -1;
    auto since = Clock::now();
    std::optional<Clock::time_point> asked;
    for (;;) {
        int status = 0;
        rusage usage = {};
        const pid_t r = wait4(pid, &status, WNOHANG, &usage);
        if (r == pid) {
            const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
            return {status, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
        }
        if (r < 0) return {0, 0};
        char state = 'R';
        long long ticks = 0;
        const auto now = Clock::now();
        if (mainThread(pid, state, ticks) && (ticks != lastTicks || state == 'R')) {
            lastTicks = ticks;
            since = now;
        } else if (!asked && now - since > std::chrono::seconds(kSleepingSeconds)) {
            syscall(SYS_tgkill, pid, pid, SIGUSR2);
            asked = now;
        } else if (asked && now - *asked > std::chrono::seconds(kSleepingSeconds)) {
            kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace by_name_fuzz
