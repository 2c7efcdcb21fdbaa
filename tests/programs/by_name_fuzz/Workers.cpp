#include "Workers.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "ProcessWatch.h"

extern char** environ;

namespace by_name_fuzz {
namespace {

// The environment of a worker: the drivers of the tests, Mesa on the calling thread, and the
// sanitizers' settings for a finding (a report ends the process; no leak check at its end).
std::vector<std::string> workerEnvironment() {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string item = *e;
        const size_t eq = item.find('=');
        if (eq != std::string::npos) env[item.substr(0, eq)] = item.substr(eq + 1);
    }
    const std::pair<const char*, std::string> settings[] = {
        {"SDL_VIDEODRIVER", "offscreen"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"ALSOFT_DRIVERS", "null"},
        {"MESA_SHADER_CACHE_DISABLE", "true"},
        {"LP_NUM_THREADS", "0"},
        {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=0:intercept_tls_get_addr=0:allocator_may_return_null=0:max_allocation_size_mb=" +
                             std::to_string(kLargestAllocation >> 20)},
        {"UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"},
    };
    for (const auto& [name, value] : settings) env.insert_or_assign(name, value);
    std::vector<std::string> out;
    for (const auto& [k, v] : env) out.push_back(k + "=" + v);
    return out;
}

pid_t spawn(const std::vector<std::string>& arguments, int in, int out, const std::string& errorPath) {
    static const std::vector<std::string> env = workerEnvironment();
    std::vector<char*> envp, argv;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe";
    argv.push_back(exe.data());
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out >= 0 ? out : STDERR_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

Outcome Worker::run(const Job& job, bool fresh) {
    const std::string base = folder_ + "/w" + std::to_string(index_) + "-" + std::to_string(jobs_++);
    const std::string logPath = base + ".log", errorPath = base + ".err";
    Ended ended{-1, 0};
    if (fresh) {
        const pid_t pid = spawn(common({"--once", std::to_string(job.seed), keptText(job), logPath}), -1, -1, errorPath);
        if (pid > 0) ended = watch(pid);
    } else {
        if (!started() && !start()) throw std::runtime_error("a worker did not start: " + readAll(folder_ + "/worker" + std::to_string(index_) + ".err"));
        const std::string line = std::to_string(job.seed) + " " + keptText(job) + " " + logPath + " " + errorPath + "\n";
        if (::write(toWorker_, line.data(), line.size()) != static_cast<ssize_t>(line.size()) || !std::fgets(reply_, sizeof reply_, fromWorker_)) {
            stop();
            throw std::runtime_error("a worker ended: " + readAll(folder_ + "/worker" + std::to_string(index_) + ".err"));
        }
        std::sscanf(reply_, "%d %lf", &ended.status, &ended.seconds);
    }
    Outcome o = classify(ended, logPath, errorPath);
    std::filesystem::remove(logPath);
    std::filesystem::remove(errorPath);
    return o;
}

std::vector<std::string> Worker::common(std::vector<std::string> arguments) const {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", settings_.opSeconds);
    for (const std::string& a : {std::string("--length"), std::to_string(settings_.length), std::string("--op-seconds"), std::string(seconds)})
        arguments.push_back(a);
    return arguments;
}

bool Worker::start() {
    int jobs[2], replies[2];
    if (pipe2(jobs, O_CLOEXEC) != 0 || pipe2(replies, O_CLOEXEC) != 0) return false;
    pid_ = spawn(common({"--serve"}), jobs[0], replies[1], folder_ + "/worker" + std::to_string(index_) + ".err");
    close(jobs[0]);
    close(replies[1]);
    toWorker_ = jobs[1];
    fromWorker_ = fdopen(replies[0], "r");
    if (pid_ <= 0 || !std::fgets(reply_, sizeof reply_, fromWorker_) || std::strncmp(reply_, "ready", 5) != 0) {
        stop();
        return false;
    }
    int threads = 0;
    size_t near = 0, live = 0, statics = 0, fresh = 0;
    std::sscanf(reply_, "ready %d %zu %zu %zu %zu", &threads, &near, &live, &statics, &fresh);
    if (index_ == 0 && !announced_) {
        std::printf("a worker is ready, %d threads at each fork; the pool: %zu live values (%zu of them the roots and "
                    "their fields), %zu reached from statics, %zu classes to make\n",
                    threads, live, near, statics, fresh);
        announced_ = true;
    }
    return true;
}

void Worker::stop() {
    if (toWorker_ >= 0) close(toWorker_);
    if (fromWorker_) std::fclose(fromWorker_);
    toWorker_ = -1;
    fromWorker_ = nullptr;
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

Workers::Workers(const Settings& settings, const std::string& folder) {
    for (int k = 0; k < settings.jobs; ++k) workers_.push_back(std::make_unique<Worker>(settings, folder, k));
}

void Workers::run(const std::function<std::optional<Job>()>& next, const std::function<void(const Job&, const Outcome&)>& done,
                  bool fresh) {
    std::mutex lock;
    std::vector<std::thread> threads;
    std::string failure;
    for (auto& worker : workers_) {
        threads.emplace_back([&, w = worker.get()] {
            for (;;) {
                std::optional<Job> job;
                {
                    std::lock_guard<std::mutex> hold(lock);
                    if (!failure.empty() || !(job = next())) return;
                }
                try {
                    const Outcome o = w->run(*job, fresh);
                    std::lock_guard<std::mutex> hold(lock);
                    done(*job, o);
                } catch (const std::exception& x) {
                    std::lock_guard<std::mutex> hold(lock);
                    failure = x.what();
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    if (!failure.empty()) throw std::runtime_error(failure);
}

std::vector<Outcome> Workers::runEach(std::vector<Job> jobs, bool fresh) {
    std::vector<Outcome> outcomes(jobs.size());
    size_t given = 0;
    run([&]() -> std::optional<Job> {
            if (given >= jobs.size()) return std::nullopt;
            jobs[given].tag = given;
            return jobs[given++];
        },
        [&](const Job& job, const Outcome& o) { outcomes[job.tag] = o; }, fresh);
    return outcomes;
}

}  // namespace by_name_fuzz
