// Runs what a test expects to end (a loop whose end depends on values: a draw that skips excluded
// values, a retry, a drain, a program that is to end) under a watchdog, so that a fault that keeps
// it going fails the test within its bound instead of at ctest's limit for the whole entry.
//
// The bound is processor time: the calling thread's and that of the processes it started since
// (a child it waits for), which a busy machine does not spend any faster; or ten times the bound
// in wall time, for a loop that waits without spending any (as Eventually.h counts). Once it is
// spent, the watchdog prints a failure naming the test and what did not end, and ends the program
// and the processes it started: a loop cannot be stopped from outside it, and a child left running
// would hold the test's output open.
//
//   const int drawn = testsupport::endsWithin(std::chrono::seconds(5), "the draw", [&] { return r.int_(0, 9); });
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Eventually.h"

namespace testsupport {

namespace ends_within {

class Watchdog {
public:
    Watchdog(std::chrono::milliseconds limit, std::string what, const char* file, int line)
        : limit_(limit), what_(std::move(what)), file_(file), line_(line), wallFrom_(std::chrono::steady_clock::now()) {
        if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info()) {
            test_ = std::string(test->test_suite_name()) + "." + test->name();
        }
        pthread_getcpuclockid(pthread_self(), &clock_);
        threadFrom_ = threadTime();
        for (const pid_t child : descendants()) childrenFrom_[child] = processorTime(child);
        thread_ = std::thread([this] { watch(); });
    }
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        woken_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    [[nodiscard]] std::chrono::nanoseconds threadTime() const {
        timespec t{};
        clock_gettime(clock_, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }

    // This process's children and theirs, as the kernel lists each thread's children.
    static std::vector<pid_t> descendants() {
        std::vector<pid_t> found;
        std::vector<pid_t> parents{getpid()};
        for (size_t i = 0; i < parents.size(); ++i) {
            std::error_code error;
            const std::filesystem::path tasks = "/proc/" + std::to_string(parents[i]) + "/task";
            for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
                std::ifstream children(task.path() / "children");
                for (pid_t child = 0; children >> child;) {
                    found.push_back(child);
                    parents.push_back(child);
                }
            }
        }
        return found;
    }

    // What the children spent since the watch began, those that ended since left out.
    [[nodiscard]] std::chrono::nanoseconds childrenTime() const {
        std::chrono::nanoseconds spent{};
        for (const pid_t child : descendants()) {
            const auto before = childrenFrom_.find(child);
            const auto from = before == childrenFrom_.end() ? std::chrono::nanoseconds{} : before->second;
            // Zero for one gone since it was listed.
            spent += std::max(processorTime(child) - from, std::chrono::nanoseconds{});
        }
        return spent;
    }

    void watch() {
        std::unique_lock lock(mutex_);
        std::chrono::nanoseconds children{};
        for (int poll = 0; !done_; ++poll) {
            const auto wall = std::chrono::steady_clock::now() - wallFrom_;
            // The children's time is read less often: it walks the kernel's lists.
            if (poll % 10 == 0) children = childrenTime();
            const auto processor = threadTime() - threadFrom_ + children;
            if ((wall >= limit_ && processor >= limit_) || wall >= 10 * limit_) {
                std::fprintf(
                    stderr,
                    "%s:%d: Failure\n%s did not end within %.0f s of processor time (%.1f s of it in %.1f s)%s%s\n",
                    file_, line_, what_.c_str(), std::chrono::duration<double>(limit_).count(),
                    std::chrono::duration<double>(processor).count(), std::chrono::duration<double>(wall).count(),
                    test_.empty() ? "" : ", in ", test_.c_str());
                std::fflush(stderr);
                for (const pid_t child : descendants()) kill(child, SIGKILL);
                std::_Exit(1);
            }
            woken_.wait_for(lock, std::chrono::milliseconds(20));
        }
    }

    std::chrono::milliseconds limit_;
    std::string what_;
    const char* file_;
    int line_;
    std::string test_;
    clockid_t clock_{};
    std::chrono::steady_clock::time_point wallFrom_;
    std::chrono::nanoseconds threadFrom_{};
    std::map<pid_t, std::chrono::nanoseconds> childrenFrom_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace ends_within

// Runs `body` on the calling thread under the watchdog above and gives back what it returns.
template <class Body>
decltype(auto) endsWithin(std::chrono::milliseconds limit, std::string what, Body&& body,
                          const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    const ends_within::Watchdog watchdog(limit, std::move(what), file, line);
    return std::forward<Body>(body)();
}

}  // namespace testsupport
