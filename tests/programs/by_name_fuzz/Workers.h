// The by-name fuzzer's workers, each a process of this program that serves jobs (Child.h), and the
// runs of jobs on all of them at once: the runner's side, which hands out sequences and collects
// what each child found.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Job.h"
#include "Outcome.h"

namespace by_name_fuzz {

// A worker process serving jobs, started when first needed and again after it ends.
class Worker {
public:
    Worker(const Settings& settings, std::string folder, int index)
        : settings_(settings), folder_(std::move(folder)), index_(index) {}
    ~Worker() { stop(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs a job in a child forked by the worker, or, when `fresh`, in a new process of its own.
    Outcome run(const Job& job, bool fresh);

private:
    [[nodiscard]] std::vector<std::string> common(std::vector<std::string> arguments) const;
    [[nodiscard]] bool started() const { return pid_ > 0; }
    bool start();
    void stop();

    const Settings& settings_;
    std::string folder_;
    int index_;
    size_t jobs_ = 0;
    pid_t pid_ = -1;
    int toWorker_ = -1;
    FILE* fromWorker_ = nullptr;
    char reply_[256] = "";
    bool announced_ = false;
};

// Runs jobs on every worker at once, as long as `next` gives one.
class Workers {
public:
    Workers(const Settings& settings, const std::string& folder);

    void run(const std::function<std::optional<Job>()>& next, const std::function<void(const Job&, const Outcome&)>& done,
             bool fresh);
    // Each job once, the outcomes in the jobs' order.
    std::vector<Outcome> runEach(std::vector<Job> jobs, bool fresh);

private:
    std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace by_name_fuzz
