// The by-name fuzzer: random sequences of operations by name (Operations.h) on the game while it
// plays the hills map, each sequence in a process of its own. A process that dies of a signal,
// that a sanitizer stops, that an exception other than the runtime's error leaves, that asks for
// more memory in one piece than any stated limit allows, or that hangs, is a finding: it is
// counted with its seed, shrunk to the fewest operations that fail the same way, and printed as
// one line an operation with the arguments that replay it.
//
//   by_name_fuzz --sequences 2000 --jobs 3      seeds 1 to 2000
//   by_name_fuzz --seconds 3600                 until the children have used an hour of processor time
//   by_name_fuzz --seeds 5,9,12                 these seeds (the smoke run of the tests)
//   by_name_fuzz --replay 17:3,8,20             seed 17 with only those operations, in a new process
//
// A hang is measured in processor time, never on the wall clock: an operation that uses more than
// --op-seconds of it is stopped where it is, and a process whose main thread sleeps without using
// any for a long while waits for something that will not come.
//
// Each worker starts the game once and forks a child for every sequence from it, ready on the
// stage: a sequence costs its own operations only. Threads do not survive a fork, so the game runs
// with Mesa's rasteriser on the calling thread and the audio device paused while a child is made
// (each child starts its own mixer); what a child cannot have (a worker thread made before the
// fork) could still make it wait, so a finding from forked children is run again in a new process
// before it is reported as reproduced there (--fresh runs every sequence so).
#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "Operations.h"
#include "TempDir.h"
#include "game/ByNameSweep.h"
#include "game/PlayStageFixture.h"
#include "native/app/Application.h"
#include "native/window/NativeWindow.h"
#include "wren/media/AudioManager.h"

extern char** environ;

namespace by_name_fuzz {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
// Processor seconds an operation may take before it counts as a hang.
constexpr double kOpSeconds = kSanitized ? 30 : 10;
// Seconds of wall time a sleeping main thread may use no processor time before the process counts
// as waiting for good (it is not on the processor by its own doing: a busy machine would keep a
// process that wants to run runnable, not asleep).
constexpr int kSleepingSeconds = 15;
// One allocation larger than every limit the layers state (the bitmap limit is 256 MB of pixels).
constexpr size_t kLargestAllocation = size_t{512} << 20;
constexpr const char* kMap = "a";  // the hills
constexpr int kSettleFrames = 20;

// What a child's exit code says it found itself.
constexpr int kEscaped = 70, kTooLarge = 71, kBusy = 72, kSleeping = 73, kRunsOn = 74, kWindowless = 75;
constexpr const char* kRunsOnKind = "runs on";
// Frames an operation may run beyond those it asks for before its loop counts as going on by itself.
constexpr uint64_t kFrameSlack = 3;

struct Settings {
    size_t length = 40;
    int jobs = 3;
    uint64_t firstSeed = 1;
    size_t sequences = 0;
    double seconds = 0;
    std::vector<uint64_t> seeds;
    bool fresh = false;
    bool shrink = true;
    double opSeconds = kOpSeconds;
};

// A sequence to run: its seed and the operations kept (all of them when empty and !some).
struct Job {
    uint64_t seed = 0;
    bool some = false;
    std::vector<size_t> kept;
    size_t tag = 0;  // where a batch wants its outcome
};

std::string keptText(const Job& job) {
    if (!job.some) return "all";
    std::string out;
    for (size_t i : job.kept) out += (out.empty() ? "" : ",") + std::to_string(i);
    return out.empty() ? "none" : out;
}

std::optional<Job> parseJob(const std::string& seed, const std::string& kept) {
    Job job;
    char* end = nullptr;
    job.seed = std::strtoull(seed.c_str(), &end, 10);
    if (seed.empty() || *end) return std::nullopt;
    if (kept == "all") return job;
    job.some = true;
    if (kept == "none") return job;
    std::stringstream in(kept);
    for (std::string item; std::getline(in, item, ',');) {
        const size_t i = std::strtoul(item.c_str(), &end, 10);
        if (item.empty() || *end) return std::nullopt;
        job.kept.push_back(i);
    }
    return job;
}

// ---- in the child ------------------------------------------------------------------------------

uintptr_t programBias = 0;
uintptr_t programEnd = 0;

void say(const char* text) { [[maybe_unused]] ssize_t w = ::write(STDERR_FILENO, text, std::strlen(text)); }

// The stack of the thread the signal came to, as "frame <address>" lines: addresses in the
// program as offsets into its file, which the runner turns into names and lines.
void sayFrames() {
    void* frames[64];
    const int n = backtrace(frames, 64);
    for (int i = 0; i < n; ++i) {
        char line[64];
        auto at = reinterpret_cast<uintptr_t>(frames[i]);
        const bool own = at >= programBias && at < programEnd;
        std::snprintf(line, sizeof line, "frame %s0x%lx\n", own ? "" : "outside ", static_cast<unsigned long>(own ? at - programBias : at));
        say(line);
    }
}

void sayNote() {
    say("in ");
    say(testsupport::ByNameSweepNote::current());
    say("\n");
}

// What the running operation may use: ticks of kTick processor seconds, and native frames.
constexpr double kTick = 0.25;
volatile sig_atomic_t ticksLeft = 0;
volatile uint64_t framesAllowed = 0;

// Every tick of the main thread's processor time: an operation past its time hangs; frames past
// those it asked for are a loop that goes on by itself, which no frame of the harness ends.
void onTick(int) {
    if (native::app::Application::framesBegun() > framesAllowed) {
        const bool windowless = native::window::openWindowCount() == 0;
        say(windowless ? "by-name fuzz: the loop runs on with no window left\n" : "by-name fuzz: the loop runs on past the frames asked for\n");
        sayNote();
        _exit(windowless ? kWindowless : kRunsOn);
    }
    ticksLeft = ticksLeft - 1;
    if (ticksLeft > 0) return;
    say("by-name fuzz: hang: an operation used all its processor time\n");
    sayNote();
    sayFrames();
    _exit(kBusy);
}

void onSleeping(int) {
    say("by-name fuzz: hang: the main thread waits and uses no processor time\n");
    sayNote();
    sayFrames();
    _exit(kSleeping);
}

// The main thread's stack as it may grow: a fault there is a stack overflow, wherever the
// recursion happened to run out of room.
uintptr_t stackLowest = 0, stackTop = 0;

void findStack() {
    rlimit limit = {};
    getrlimit(RLIMIT_STACK, &limit);
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("[stack]") == std::string::npos) continue;
        stackTop = std::strtoul(line.c_str() + line.find('-') + 1, nullptr, 16);
        const uintptr_t room = limit.rlim_cur == RLIM_INFINITY ? uintptr_t{1} << 30 : static_cast<uintptr_t>(limit.rlim_cur);
        stackLowest = stackTop - room - (uintptr_t{1} << 20);  // and the guard gap below it
    }
}

void onFatal(int signal, siginfo_t* info, void*) {
    const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
    if (signal == SIGSEGV && at >= stackLowest && at < stackTop) say("by-name fuzz: stack overflow\n");
    char line[64];
    std::snprintf(line, sizeof line, "by-name fuzz: signal %d\n", signal);
    say(line);
    sayNote();
    sayFrames();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void findProgram() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            programBias = info->dlpi_addr;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const auto& h = info->dlpi_phdr[i];
                if (h.p_type == PT_LOAD) programEnd = std::max<uintptr_t>(programEnd, info->dlpi_addr + h.p_vaddr + h.p_memsz);
            }
            return 1;  // the program is the first object
        },
        nullptr);
}

// Ticks on the main thread's processor time, where operations run.
class Ticker {
public:
    Ticker() {
        clockid_t clock = CLOCK_THREAD_CPUTIME_ID;
        pthread_getcpuclockid(pthread_self(), &clock);
        sigevent event = {};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = SIGUSR1;
        event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
        timer_create(clock, &event, &timer_);
        itimerspec every = {};
        every.it_value.tv_nsec = every.it_interval.tv_nsec = static_cast<long>(kTick * 1e9);
        timer_settime(timer_, 0, &every, nullptr);
    }
    // An operation begins that may use `seconds` of processor time and run `frames` frames.
    static void begin(double seconds, int frames) {
        ticksLeft = static_cast<sig_atomic_t>(seconds / kTick) + 1;
        framesAllowed = native::app::Application::framesBegun() + static_cast<uint64_t>(frames) + kFrameSlack;
    }

private:
    timer_t timer_{};
};

// Handlers run on a stack of their own, so that a stack overflow is reported like any crash (a
// sanitizer has set up one already).
template <class Handler>
void onSignal(int signal, Handler handler) {
    static char* own = nullptr;
    if (!own && !kSanitized) {
        own = new char[1 << 16];
        stack_t stack = {};
        stack.ss_sp = own;
        stack.ss_size = 1 << 16;
        sigaltstack(&stack, nullptr);
    }
    struct sigaction action = {};
    if constexpr (std::is_same_v<Handler, void (*)(int, siginfo_t*, void*)>) {
        action.sa_sigaction = handler;
        action.sa_flags = SA_ONSTACK | SA_SIGINFO;
    } else {
        action.sa_handler = handler;
        action.sa_flags = SA_ONSTACK;
    }
    sigaction(signal, &action, nullptr);
}

// Runs one job in this process, which ends with it.
// Crashes reported with the stack and the note of what was being done; a sanitizer reports those
// it catches itself.
void reportCrashes() {
    findStack();
    onSignal(SIGABRT, &onFatal);
    if (!kSanitized) {
        for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) onSignal(s, &onFatal);
    }
}

[[noreturn]] void runJob(testsupport::GameHarness& game, const Pool& pool, const Settings& settings, const Job& job,
                         const std::string& logPath) {
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    if (log < 0) _exit(2);
    onSignal(SIGUSR1, &onTick);
    onSignal(SIGUSR2, &onSleeping);
    if (!kSanitized) {
        // A backstop for memory taken in many pieces, 4 GB past what the game holds already; one
        // large piece is caught by operator new.
        unsigned long long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        rlimit room = {};
        getrlimit(RLIMIT_AS, &room);
        room.rlim_cur = std::min<rlim_t>(room.rlim_max, pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{4} << 30));
        setrlimit(RLIMIT_AS, &room);
    }
    Run run(game, pool, generate(job.seed, settings.length, pool), log);
    const Ticker ticker;
    std::vector<size_t> kept = job.kept;
    if (!job.some) {
        for (size_t i = 0; i < run.size(); ++i) kept.push_back(i);
    }
    Escape escape;
    bool clean = true;
    for (size_t i : kept) {
        if (i >= run.size()) continue;
        Ticker::begin(settings.opSeconds, run.frames(i));
        if (!(clean = run.step(i, escape))) break;
    }
    Ticker::begin(settings.opSeconds, Run::kFinishFrames);
    if (clean) clean = run.finish(escape);
    const std::string last = clean ? "done\n" : "escape " + escape.entry + "\t" + escape.what + "\n";
    [[maybe_unused]] ssize_t w = ::write(log, last.data(), last.size());
    std::fflush(nullptr);
    _exit(clean ? 0 : kEscaped);
}

// The game started on the map, settled, and the pool read from it: what every child starts from.
struct Ready {
    testsupport::PlayStageFixture stage;
    Pool pool;

    bool start() {
        if (!stage.ready() || !stage.start(kMap)) return false;
        stage.game.readBack(false);
        stage.game.frames(kSettleFrames);
        testsupport::ByNameSweepNote note("reading the pool");
        return pool.build(stage.game);
    }
};

int threadsNow() {
    std::error_code ignored;
    int n = 0;
    for ([[maybe_unused]] auto& t : std::filesystem::directory_iterator("/proc/self/task", ignored)) ++n;
    return n;
}

// ---- watching a process ------------------------------------------------------------------------

struct Ended {
    int status = 0;
    double seconds = 0;  // processor time
};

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

// Waits for `pid` to end. A main thread that sleeps without using processor time for
// kSleepingSeconds is asked for its stack (SIGUSR2), then ended.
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

// ---- the worker process ------------------------------------------------------------------------

// Serves jobs read from standard input, one a line ("<seed> <kept> <log> <errors>"), each in a
// child forked from the ready game, and answers each with "<wait status> <processor seconds>".
int serve(const Settings& settings) {
    reportCrashes();
    Ready ready;
    if (!ready.start()) {
        std::printf("failed\n");
        return 1;
    }
    // The mixer stops with its thread: each child starts its own.
    wren::media::AudioManager::suspend();
    const Pool& pool = ready.pool;
    std::printf("ready %d %zu %zu %zu %zu\n", threadsNow(), pool.nearEnd, pool.liveEnd, pool.staticEnd - pool.liveEnd,
                pool.entries.size() - pool.staticEnd);
    std::fflush(stdout);
    for (char line[8192]; std::fgets(line, sizeof line, stdin);) {
        std::istringstream words(line);
        std::string seed, kept, logPath, errorPath;
        words >> seed >> kept >> logPath >> errorPath;
        const std::optional<Job> job = parseJob(seed, kept);
        if (!job) return 1;
        const pid_t pid = fork();
        if (pid == 0) {
            const int errors = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int nothing = open("/dev/null", O_RDWR);
            dup2(nothing, STDIN_FILENO);
            dup2(nothing, STDOUT_FILENO);
            dup2(errors, STDERR_FILENO);
            wren::media::AudioManager::resume();
            runJob(ready.stage.game, ready.pool, settings, *job, logPath);
        }
        const Ended ended = pid > 0 ? watch(pid) : Ended{-1, 0};
        std::printf("%d %.3f\n", ended.status, ended.seconds);
        std::fflush(stdout);
    }
    std::_Exit(0);  // the game is not taken down
}

// One job in this process, from a fresh start: what a finding from forked children is checked by.
int once(const Settings& settings, const Job& job, const std::string& logPath) {
    reportCrashes();
    Ready ready;
    if (!ready.start()) return 2;
    runJob(ready.stage.game, ready.pool, settings, job, logPath);
}

// ---- what a child found ------------------------------------------------------------------------

struct Frame {
    std::string function;
    std::string place;  // file:line, relative to the source folder
};

// The folders of the layers and the game, as a path in the tree begins.
const char* const kLayers[] = {"runtime/", "wren/", "native/", "heron/", "kite/", "kite_impl/", "finch/", "minscript/",
                               "source/", "project/"};

// A source path as it stands in the tree: the build's folder of links to each layer's headers
// ("include/<layer>/") left out, and so is another checkout's folder, where the compiler cache
// had a source compiled.
std::string relative(std::string file) {
    const std::string root = QUOBBLER_SOURCE_DIR "/";
    file = std::filesystem::path(file).lexically_normal().string();
    if (file.rfind(root, 0) == 0) file.erase(0, root.size());
    if (!file.empty() && file[0] == '/') {
        size_t cut = std::string::npos;
        for (const char* layer : kLayers) cut = std::min(cut, file.find("/" + std::string(layer)));
        if (cut != std::string::npos) file.erase(0, cut + 1);
    }
    for (const std::string up = "../"; file.rfind(up, 0) == 0;) file.erase(0, up.size());
    if (const size_t links = file.find("include/"); links != std::string::npos && file[0] != '/') {
        const size_t layer = file.find('/', links + 8);
        if (layer != std::string::npos) file.erase(0, layer + 1);
    }
    return file;
}

std::string shown(const Frame& f) {
    std::string function = f.function;
    if (function.rfind("_Z", 0) == 0) {
        int status = 0;
        if (char* name = abi::__cxa_demangle(function.c_str(), nullptr, nullptr, &status)) {
            function = name;
            std::free(name);
        }
    }
    if (function.size() > 160) function = function.substr(0, 157) + "...";
    return function + " " + f.place;
}

// A frame of the layers or the game, not of the fuzzer, the harness or the reference's own
// dereference (which every layer inlines).
bool ownFrame(const Frame& f) {
    if (f.place.rfind("runtime/Ref.h", 0) == 0) return false;
    return std::any_of(std::begin(kLayers), std::end(kLayers), [&](const char* layer) { return f.place.rfind(layer, 0) == 0; });
}

// Names and lines of "frame" lines, through addr2line.
std::vector<Frame> symbolise(const std::vector<std::string>& addresses) {
    std::vector<Frame> frames;
    if (addresses.empty()) return frames;
    std::string command = "addr2line -C -f -i -e /proc/" + std::to_string(getpid()) + "/exe";
    for (const std::string& a : addresses) command += " " + a;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return frames;
    char function[4096], place[4096];
    while (std::fgets(function, sizeof function, out) && std::fgets(place, sizeof place, out)) {
        function[std::strcspn(function, "\n")] = 0;
        place[std::strcspn(place, "\n")] = 0;
        std::string p = relative(place);
        if (const size_t d = p.find(" (discriminator"); d != std::string::npos) p.erase(d);
        frames.push_back({function, p});
    }
    pclose(out);
    return frames;
}

// "#3 0x4f5a3b in kite::phys::Body::setShapeFilters(...) /src/kite/phys/Body.cpp:88:12"
std::optional<Frame> sanitizerFrame(const std::string& line) {
    const size_t in = line.find(" in ");
    if (line.find('#') == std::string::npos || in == std::string::npos) return std::nullopt;
    std::string rest = line.substr(in + 4);
    const size_t space = rest.rfind(' ');
    if (space == std::string::npos || rest[space + 1] == '(') return Frame{rest, ""};
    std::string place = relative(rest.substr(space + 1));
    if (std::count(place.begin(), place.end(), ':') >= 2) place.erase(place.rfind(':'));
    return Frame{rest.substr(0, space), place};
}

std::string withoutDigits(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }), s.end());
    return s;
}

struct Outcome {
    bool failed = false;
    bool ended = false;   // the program ended by itself before the sequence did
    std::string kind;     // crash, sanitizer, exception, allocation, hang
    std::string detail;   // the signal, the report's kind, the exception's type
    Frame top;            // where: the first frame of the layers or the game
    std::string signature;
    std::string report;   // the lines worth reading
    std::string entry;    // of the operation that ran last
    std::vector<std::string> operations;  // the operations' lines
    long lastOperation = -1;  // the last operation begun; -1 none, -2 the end
    double seconds = 0;
};

std::string signalName(int signal) {
    const char* name = sigabbrev_np(signal);
    return name ? std::string("SIG") + name : "signal " + std::to_string(signal);
}

Outcome classify(const Ended& ended, const std::string& logPath, const std::string& errorPath) {
    Outcome o;
    o.seconds = ended.seconds;
    bool done = false;
    std::string escape;
    {
        std::ifstream log(logPath);
        for (std::string line; std::getline(log, line);) {
            if (line.rfind("op ", 0) == 0) {
                o.operations.push_back(line.substr(3));
                o.lastOperation = line.rfind("op end", 0) == 0 ? -2 : std::atol(line.c_str() + 3);
            } else if (line.rfind("entry ", 0) == 0) {
                o.entry = line.substr(line.find(' ', 6) + 1);
            } else if (line == "done") {
                done = true;
            } else if (line.rfind("escape ", 0) == 0) {
                escape = line.substr(7);
            }
        }
    }
    const int status = ended.status;
    const bool exited = WIFEXITED(status);
    const int code = exited ? WEXITSTATUS(status) : -1;
    if (exited && code == 0 && done) return o;
    std::vector<std::string> lines;
    {
        std::ifstream errors(errorPath);
        for (std::string line; std::getline(errors, line);) lines.push_back(line);
    }
    std::vector<std::string> addresses;
    std::vector<Frame> frames;
    std::string summary, ubsan, terminate;
    bool overflow = false;
    bool inStack = false;
    for (const std::string& line : lines) {
        if (line.rfind("frame ", 0) == 0 && line.rfind("frame outside", 0) != 0) addresses.push_back(line.substr(6));
        if (line.find("ERROR: AddressSanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos ||
            line.find("ERROR: LeakSanitizer") != std::string::npos) {
            if (o.report.empty() || frames.empty()) o.report += "   " + line + "\n";
            if (ubsan.empty() && line.find("runtime error:") != std::string::npos) ubsan = line;
            inStack = frames.empty();
        } else if (line.rfind("SUMMARY: ", 0) == 0) {
            if (summary.empty()) summary = line;
        } else if (line == "by-name fuzz: stack overflow") {
            overflow = true;
        } else if (line.find("terminate called") != std::string::npos) {
            terminate = line;
        } else if (inStack) {
            if (auto f = sanitizerFrame(line)) frames.push_back(*f);
            else if (!frames.empty()) inStack = false;
        }
    }
    if (frames.empty()) frames = symbolise(addresses);
    const auto top = std::find_if(frames.begin(), frames.end(), ownFrame);
    if (top != frames.end()) o.top = *top;
    else if (!frames.empty()) o.top = frames.front();
    int own = 0;
    for (const Frame& f : frames) {
        // The registry's calling of an entry is in every stack: it is left out of the report.
        const bool calling = f.place.rfind("runtime/ClassInfo.h", 0) == 0 || f.place.rfind("runtime/Function.h", 0) == 0;
        if (ownFrame(f) && !calling && own++ < 4) o.report += "     " + shown(f) + "\n";
    }

    o.failed = true;
    bool hang = false;
    if (exited && code == kEscaped) {
        o.kind = "exception";
        const size_t tab = escape.find('\t');
        o.top = {escape.substr(0, tab), ""};
        o.detail = tab == std::string::npos ? escape : escape.substr(tab + 1, escape.find(':', tab) - tab - 1);
        o.report = "   " + escape.substr(tab == std::string::npos ? 0 : tab + 1) + "\n";
    } else if (exited && (code == kBusy || code == kSleeping)) {
        o.kind = "hang";
        o.detail = code == kBusy ? "processor time used up" : "waits, using no processor time";
        hang = true;
    } else if (exited && code == kWindowless) {
        // The program would never end: its loop goes on with no window to show or close.
        o.kind = "hang";
        o.detail = "the loop goes on with no window left";
    } else if (exited && code == kRunsOn) {
        // Not a fault: the program goes on with its window (its render written away, say), but
        // the harness, which ends each frame at its render, can take the sequence no further.
        o.kind = kRunsOnKind;
        o.detail = "the loop goes on by itself past the frames asked for";
    } else if (exited && code == kTooLarge) {
        o.kind = "allocation";
        o.detail = "one piece of more than " + std::to_string(kLargestAllocation >> 20) + " MB";
    } else if (!summary.empty() || !ubsan.empty()) {
        o.kind = "sanitizer";
        if (!ubsan.empty()) {
            const size_t at = ubsan.find("runtime error: ") + 15;
            o.detail = withoutDigits(ubsan.substr(at, ubsan.find(':', at) - at));
            const size_t colon = ubsan.find(':');
            if (colon != std::string::npos && o.top.place.empty()) o.top.place = relative(ubsan.substr(0, ubsan.find(':', colon + 1)));
        } else {
            std::istringstream words(summary);
            std::string skip;
            words >> skip >> skip >> o.detail;
        }
    } else if (WIFSIGNALED(status)) {
        o.kind = "crash";
        o.detail = overflow ? "stack overflow" : signalName(WTERMSIG(status)) + (terminate.empty() ? "" : " (" + terminate + ")");
    } else if (exited && code == 0) {
        o.failed = false;
        o.ended = true;
        return o;
    } else {
        o.kind = "exit";
        o.detail = "code " + std::to_string(code);
        for (size_t k = lines.size() > 3 ? lines.size() - 3 : 0; k < lines.size(); ++k) o.report += "   " + lines[k] + "\n";
    }
    // Where a recursion ran out of stack is a matter of chance, and so is where in its loop a hang
    // was stopped: a hang is known by the entry it did not come back from (a frame's by the file
    // it was stopped in).
    const bool anywhere = o.detail == "stack overflow" || o.detail == "stack-overflow";
    std::string where = o.top.function + " " + o.top.place;
    if (anywhere) where.clear();
    if (hang) where = o.entry + (o.entry == "a frame" ? " " + o.top.place.substr(0, o.top.place.find(':')) : "");
    o.signature = o.kind + " | " + o.detail + " | " + where;
    return o;
}

// ---- the workers -------------------------------------------------------------------------------

// The environment of a worker: the drivers of the tests, Mesa on the calling thread, and the
// sanitizers' settings for a finding (a report ends the process; no leak check at its end).
std::vector<std::string> workerEnvironment() {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string item = *e;
        const size_t eq = item.find('=');
        if (eq != std::string::npos) env[item.substr(0, eq)] = item.substr(eq + 1);
    }
    env["SDL_VIDEODRIVER"] = "offscreen";
    env["SDL_AUDIODRIVER"] = "dummy";
    env["ALSOFT_DRIVERS"] = "null";
    env["MESA_SHADER_CACHE_DISABLE"] = "true";
    env["LP_NUM_THREADS"] = "0";
    env["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=0:intercept_tls_get_addr=0:allocator_may_return_null=0:max_allocation_size_mb=" +
                          std::to_string(kLargestAllocation >> 20);
    env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1";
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

// A worker process serving jobs, started when first needed and again after it ends.
class Worker {
public:
    Worker(const Settings& settings, std::string folder, int index)
        : settings_(settings), folder_(std::move(folder)), index_(index) {}
    ~Worker() { stop(); }

    Outcome run(const Job& job, bool fresh) {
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

private:
    std::vector<std::string> common(std::vector<std::string> arguments) const {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", settings_.opSeconds);
        for (const std::string& a : {std::string("--length"), std::to_string(settings_.length), std::string("--op-seconds"), std::string(seconds)})
            arguments.push_back(a);
        return arguments;
    }

    static std::string readAll(const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    bool started() const { return pid_ > 0; }

    bool start() {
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

    void stop() {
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
    Workers(const Settings& settings, const std::string& folder) {
        for (int k = 0; k < settings.jobs; ++k) workers_.push_back(std::make_unique<Worker>(settings, folder, k));
    }

    void run(const std::function<std::optional<Job>()>& next, const std::function<void(const Job&, const Outcome&)>& done,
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

    // Each job once, the outcomes in the jobs' order.
    std::vector<Outcome> runEach(std::vector<Job> jobs, bool fresh) {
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

private:
    std::vector<std::unique_ptr<Worker>> workers_;
};

// ---- shrinking ---------------------------------------------------------------------------------

// The fewest operations of a failing sequence that still fail the same way: halves, quarters and
// so on left out while the failure stays (each round's candidates run at once), then one at a time.
Job shrink(Workers& workers, const Job& failing, const Outcome& found, size_t length, bool fresh) {
    Job best = failing;
    if (!best.some) {
        // Those after the operation it failed in never ran.
        best.some = true;
        const size_t last = found.lastOperation >= 0 ? static_cast<size_t>(found.lastOperation) : length - 1;
        for (size_t i = 0; i <= last; ++i) best.kept.push_back(i);
    }
    size_t parts = 2;
    while (best.kept.size() >= 2) {
        parts = std::min(parts, best.kept.size());
        std::vector<Job> candidates;
        for (size_t p = 0; p < parts; ++p) {
            const size_t from = p * best.kept.size() / parts, to = (p + 1) * best.kept.size() / parts;
            Job c = best;
            c.kept.erase(c.kept.begin() + static_cast<long>(from), c.kept.begin() + static_cast<long>(to));
            candidates.push_back(c);
        }
        const std::vector<Outcome> outcomes = workers.runEach(candidates, fresh);
        const auto kept = std::find_if(outcomes.begin(), outcomes.end(), [&](const Outcome& o) { return o.signature == found.signature; });
        if (kept != outcomes.end()) {
            best = candidates[static_cast<size_t>(kept - outcomes.begin())];
            parts = std::max<size_t>(parts - 1, 2);
        } else if (parts >= best.kept.size()) {
            break;
        } else {
            parts *= 2;
        }
    }
    if (best.kept.size() == 1) {
        Job none = best;
        none.kept.clear();
        if (workers.runEach({none}, fresh).front().signature == found.signature) best = none;
    }
    return best;
}

// ---- the run -----------------------------------------------------------------------------------

struct Finding {
    Outcome first;  // of the sequence that failed soonest
    uint64_t shortestSeed = 0;
    std::vector<uint64_t> seeds;
};

void printSequence(const Outcome& o) {
    for (const std::string& line : o.operations) std::printf("     %s\n", line.c_str());
}

// The folder of a run's logs; the workers work in a folder inside it, since entries by name
// write files and folders where the process stands (a shared object's folder named by its text).
class RunFolder {
public:
    RunFolder() {
        const std::filesystem::path work = std::filesystem::path(folder_.path()) / "work";
        std::filesystem::create_directory(work);
        std::filesystem::current_path(work);
    }
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    }
    [[nodiscard]] const std::string& path() const { return folder_.path(); }

private:
    testsupport::TempDir folder_;
};

int fuzz(const Settings& settings) {
    const RunFolder folder;
    Workers workers(settings, folder.path());
    std::map<std::string, Finding> findings;
    size_t sequences = 0, failed = 0, ended = 0;
    double seconds = 0;
    std::map<std::string, size_t> kinds;
    uint64_t nextSeed = settings.firstSeed;
    size_t given = 0;
    workers.run(
        [&]() -> std::optional<Job> {
            if (!settings.seeds.empty()) {
                if (given >= settings.seeds.size()) return std::nullopt;
                return Job{settings.seeds[given++], false, {}, 0};
            }
            if (settings.sequences ? given >= settings.sequences : seconds >= settings.seconds) return std::nullopt;
            ++given;
            return Job{nextSeed++, false, {}, 0};
        },
        [&](const Job& job, const Outcome& o) {
            ++sequences;
            seconds += o.seconds;
            if (o.ended) ++ended;
            if (!o.failed) return;
            if (o.kind != kRunsOnKind) ++failed;
            ++kinds[o.kind];
            Finding& f = findings[o.signature];
            if (f.seeds.empty() || o.operations.size() < f.first.operations.size()) {
                f.first = o;
                f.shortestSeed = job.seed;
            }
            f.seeds.push_back(job.seed);
            std::printf("seed %llu: %s: %s%s%s\n", static_cast<unsigned long long>(job.seed), o.kind.c_str(), o.detail.c_str(),
                        o.top.function.empty() ? "" : " at ", o.top.function.empty() ? "" : shown(o.top).c_str());
            std::fflush(stdout);
        },
        settings.fresh);

    std::printf("\n%zu sequences of %zu operations in %.0f processor seconds%s: %zu failed", sequences, settings.length, seconds,
                settings.fresh ? "" : " (forked)", failed);
    const char* open = " (";
    for (const auto& [kind, n] : kinds) {
        if (kind == kRunsOnKind) continue;
        std::printf("%s%zu %s", open, n, kind.c_str());
        open = ", ";
    }
    std::printf("%s; %zu went on with their window past the frames asked for and %zu ended the program, which is no fault; "
                "%zu distinct findings\n",
                *open == ',' ? ")" : "", kinds[kRunsOnKind], ended, findings.size());

    size_t number = 0;
    for (auto& [signature, f] : findings) {
        std::sort(f.seeds.begin(), f.seeds.end());
        std::printf("\n%zu. %s: %s\n", ++number, f.first.kind.c_str(), f.first.detail.c_str());
        if (!f.first.top.function.empty()) std::printf("   at %s\n", shown(f.first.top).c_str());
        std::printf("   seeds (%zu):", f.seeds.size());
        for (size_t k = 0; k < f.seeds.size() && k < 12; ++k) std::printf(" %llu", static_cast<unsigned long long>(f.seeds[k]));
        std::printf("%s\n%s", f.seeds.size() > 12 ? " ..." : "", f.first.report.c_str());
        if (!settings.shrink) continue;
        // The sequence that failed soonest, shrunk, then run once more in a new process.
        const Job failing{f.shortestSeed, false, {}, 0};
        const Outcome again = workers.runEach({failing}, settings.fresh).front();
        if (again.signature != signature) {
            std::printf("   seed %llu did not fail the same way a second time\n", static_cast<unsigned long long>(failing.seed));
            continue;
        }
        const Job fewest = shrink(workers, failing, again, settings.length, settings.fresh);
        Outcome last = workers.runEach({fewest}, true).front();
        const bool fresh = last.signature == signature;
        if (!fresh) last = workers.runEach({fewest}, settings.fresh).front();
        std::printf("   the fewest operations that fail so (%zu), --replay %llu:%s%s:\n", fewest.kept.size(),
                    static_cast<unsigned long long>(fewest.seed), keptText(fewest).c_str(),
                    fresh ? "" : "; seen only in children forked from a ready game, not in a new process");
        printSequence(last);
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}

int replay(const Settings& settings, const Job& job) {
    const RunFolder folder;
    Workers workers(settings, folder.path());
    const Outcome o = workers.runEach({job}, true).front();
    printSequence(o);
    if (!o.failed) {
        std::printf("%s\n", o.ended ? "the program ended by itself" : "clean");
        return 0;
    }
    std::printf("%s: %s%s%s\n%s", o.kind.c_str(), o.detail.c_str(), o.top.function.empty() ? "" : " at ",
                o.top.function.empty() ? "" : shown(o.top).c_str(), o.report.c_str());
    return 1;
}

// ---- large allocations, where no sanitizer catches them ----------------------------------------

#if !defined(__SANITIZE_ADDRESS__)
[[noreturn]] void tooLarge(size_t size) {
    char line[96];
    std::snprintf(line, sizeof line, "by-name fuzz: an allocation of %zu bytes\n", size);
    say(line);
    sayNote();
    sayFrames();
    _exit(kTooLarge);
}
#endif

}  // namespace
}  // namespace by_name_fuzz

#if !defined(__SANITIZE_ADDRESS__)
// One piece larger than any stated limit is a finding; the sanitizer build says so through
// max_allocation_size_mb.
// The standard library's operator delete gives the memory back with free(), as it pairs with this;
// malloc is reached through a pointer the compiler does not follow, or it would take every delete
// for a mismatch.
void* (*volatile allocate)(size_t) = std::malloc;
void* operator new(size_t size) {
    if (size > by_name_fuzz::kLargestAllocation) by_name_fuzz::tooLarge(size);
    if (void* p = allocate(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
#endif

int main(int argc, char** argv) {
    using namespace by_name_fuzz;
    // The same addresses in every run: nothing a sequence does may depend on where the system
    // placed the program.
    if (personality(0xffffffff) != -1 && !(personality(0xffffffff) & ADDR_NO_RANDOMIZE) && !std::getenv("QUOBBLER_BY_NAME_FUZZ_PLACED")) {
        personality(personality(0xffffffff) | ADDR_NO_RANDOMIZE);
        setenv("QUOBBLER_BY_NAME_FUZZ_PLACED", "1", 1);
        execv("/proc/self/exe", argv);
    }
    findProgram();
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder before a signal handler needs it

    Settings settings;
    std::string mode = "fuzz";
    std::vector<std::string> rest;
    std::optional<Job> job;
    std::string logPath;
    const auto usage = [] {
        std::fprintf(stderr,
                     "by_name_fuzz [--sequences N | --seconds S | --seeds A,B,...] [--first-seed N] [--jobs J] [--length L]\n"
                     "             [--op-seconds S] [--fresh] [--no-shrink]\n"
                     "by_name_fuzz --replay SEED[:I,J,...]\n");
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--sequences") settings.sequences = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--seconds") settings.seconds = std::atof(value().c_str());
        else if (a == "--first-seed") settings.firstSeed = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--jobs") settings.jobs = std::max(1, std::atoi(value().c_str()));
        else if (a == "--length") settings.length = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--op-seconds") settings.opSeconds = std::atof(value().c_str());
        else if (a == "--fresh") settings.fresh = true;
        else if (a == "--no-shrink") settings.shrink = false;
        else if (a == "--seeds") {
            std::stringstream in(value());
            for (std::string s; std::getline(in, s, ',');) settings.seeds.push_back(std::strtoull(s.c_str(), nullptr, 10));
        } else if (a == "--replay") {
            mode = "replay";
            const std::string replay = value();
            const size_t colon = replay.find(':');
            job = parseJob(replay.substr(0, colon), colon == std::string::npos ? "all" : replay.substr(colon + 1));
        } else if (a == "--serve") {
            mode = "serve";
        } else if (a == "--once") {
            mode = "once";
            const std::string seed = value(), kept = value();
            job = parseJob(seed, kept);
            logPath = value();
        } else {
            return usage();
        }
    }
    if ((mode == "replay" || mode == "once") && !job) return usage();
    if (mode == "fuzz" && settings.seeds.empty() && !settings.sequences && !(settings.seconds > 0)) settings.sequences = 100;
    try {
        if (mode == "serve") return serve(settings);
        if (mode == "once") return once(settings, *job, logPath);
        if (mode == "replay") return replay(settings, *job);
        return fuzz(settings);
    } catch (const std::exception& x) {
        std::fprintf(stderr, "by_name_fuzz: %s\n", x.what());
        return 2;
    }
}
