#include "Child.h"

#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "Operations.h"
#include "Pool.h"
#include "Run.h"
#include "ProcessWatch.h"
#include "game/ByNameSweep.h"
#include "game/PlayStageFixture.h"
#include "native/app/Application.h"
#include "native/window/NativeWindow.h"
#include "wren/media/AudioManager.h"

namespace by_name_fuzz {
namespace {

constexpr const char* kMap = "a";  // the hills
constexpr int kSettleFrames = 20;
// Frames an operation may run beyond those it asks for before its loop counts as going on by itself.
constexpr uint64_t kFrameSlack = 3;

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

// Crashes reported with the stack and the note of what was being done; a sanitizer reports those
// it catches itself.
void reportCrashes() {
    findStack();
    onSignal(SIGABRT, &onFatal);
    if (!kSanitized) {
        for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) onSignal(s, &onFatal);
    }
}

// Runs one job in this process, which ends with it.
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

// The GL dispatcher drops every thread's current context once it finds the process forked (at the
// child's first EGL call, the swap that ends its first frame), after which GL calls do nothing and
// the renderer's draws are refused: a child makes the game's context current again before it plays.
void renewContext() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    const SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!window || !context) return;
    // SDL takes a context it believes current for current already, so it lets it go first.
    if (SDL_GL_MakeCurrent(window, nullptr) != 0 || SDL_GL_MakeCurrent(window, context) != 0) {
        say("by-name fuzz: a forked child could not make its GL context current: ");
        say(SDL_GetError());
        say("\n");
        _exit(2);
    }
}

int threadsNow() {
    std::error_code ignored;
    int n = 0;
    for ([[maybe_unused]] auto& t : std::filesystem::directory_iterator("/proc/self/task", ignored)) ++n;
    return n;
}

}  // namespace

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
            renewContext();
            runJob(ready.stage.game, ready.pool, settings, *job, logPath);
        }
        const Ended ended = pid > 0 ? watch(pid) : Ended{-1, 0};
        std::printf("%d %.3f\n", ended.status, ended.seconds);
        std::fflush(stdout);
    }
    std::_Exit(0);  // the game is not taken down
}

int once(const Settings& settings, const Job& job, const std::string& logPath) {
    reportCrashes();
    Ready ready;
    if (!ready.start()) return 2;
    runJob(ready.stage.game, ready.pool, settings, job, logPath);
}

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

}  // namespace by_name_fuzz
