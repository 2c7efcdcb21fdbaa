// The program's start-up and its embedded resources:
//   BM_StartToFirstFrame  from spawning the executable (headless: SDL's offscreen driver, no audio
//                         device) to the moment it reports its first presented frame through
//                         QUOBBLER_READY_FILE. Twice: with Mesa's shader cache cold (a fresh HOME
//                         for every start, as a newcomer's first run) and warm (one HOME, filled
//                         by an untimed start first); the label says whether the cache was warm,
//                         read from its folder.
//                         In turn with it, going first every other time, a bare GL ES program
//                         (window, context, one shader, one quad) to its first frame: what the
//                         platform alone takes, on this machine, in this run (`floor_ms`). The
//                         goal is the game's start over the floor's (`x_floor`, limit 1.5): a fixed
//                         time in milliseconds is missed by the floor itself on a loaded machine.
//                         Each side reads its least start, on its main thread's processor clock
//                         (see FirstFrames::time and Rounds.h): on a busy machine a start waits
//                         for a core as long as it works, and the least of ten wall times moved
//                         the ratio from 1.1 to 2.5. The ratio of the least wall times is printed
//                         beside it (`x_floor_wall`).
//   BM_ResourceLookup     one lookup of a named resource, a fresh copy in a new byte buffer, in
//                         turn with its peer, a new block of the same size and a memcpy of the
//                         bytes: the goal is the median lookup over the median copy (limit 1.2).
// After the runs the program prints each lookup's ratio to its peer and each start's time beside
// the floor's.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "runtime/Resource.h"
#include "wren/utils/Resource.h"

extern char** environ;

namespace {

// A lookup's time over its copy peer's.
constexpr double kLookupRatio = 1.2;
// The game's start over the bare GL ES program's, both to their first frame: what the game does
// before its loading screen shows (its classes, fonts, pictures and shaders) may add at most half
// of what the platform alone takes.
constexpr double kFloorRatio = 1.5;

// A batch of lookups or copies moves about this many bytes, in at most this many calls: the
// copies of the smaller resources' batches lasted less than the shortest round the thread clock
// reads (Rounds.h) with a sixteenth of them.
constexpr size_t kBatchBytes = size_t{1} << 25;
constexpr size_t kBatchMostCalls = 20000;

// Each lookup's median over its peer's, by the resource's index, for the lines printed at the end.
std::map<int64_t, double>& lookupRatios() {
    static std::map<int64_t, double> ratios;
    return ratios;
}

// Small, middling and the largest of the stored resources.
const char* const kResources[] = {
    "__ASSET__:image___ASSET__finch_images_ui_button_png",
    "__ASSET__:bitmap__Preloader_PreloadSprA",
    "__ASSET__:file___ASSET__finch_sounds_finch_ogg",
};

const bench::Goal lookupGoals[] = {{"ResourceLookup/0/x_copy_peer", kLookupRatio},
                                   {"ResourceLookup/1/x_copy_peer", kLookupRatio},
                                   {"ResourceLookup/2/x_copy_peer", kLookupRatio}};

// The lookups and their peer's copies run in batches that take each a good many microseconds, so
// that reading the clock weighs nothing beside them; each iteration times one batch of each,
// taking turns at going first, so that both see the same moments of the machine's load and the
// same state of the heap. A side's figure is the median of its batches' processor time a call.
void BM_ResourceLookup(benchmark::State& state) {
    const bench::Goal goal = bench::Goal::declared("ResourceLookup/" + std::to_string(state.range(0)) + "/x_copy_peer");
    goal.begin();
    const char* name = kResources[state.range(0)];
    const runtime::ResourceEntry* entry = runtime::Resource::find(name);
    if (!entry) return state.SkipWithError("no such resource");
    const auto length = size_t(entry->length);
    const size_t batch = std::clamp<size_t>(kBatchBytes / std::max<size_t>(length, 1), 1, kBatchMostCalls);
    const auto lookups = [&] {
        for (size_t i = 0; i < batch; ++i) benchmark::DoNotOptimize(wren::utils::Resource::getBytes(name));
    };
    const auto copies = [&] {
        for (size_t i = 0; i < batch; ++i) {
            std::unique_ptr<uint8_t[]> copy(new uint8_t[length]);
            std::memcpy(copy.get(), entry->bytes, length);
            benchmark::DoNotOptimize(copy.get());
            benchmark::ClobberMemory();
        }
    };
    const auto timed = [](const auto& calls, bench::Rounds& rounds) {
        const auto start = bench::ThreadClock::now();
        calls();
        rounds.add(bench::ThreadClock::now() - start);
    };
    bench::Rounds lookupBatches;
    bench::Rounds copyBatches;
    int64_t pairs = 0;
    for (auto _ : state) {
        const bool copyFirst = (pairs++ & 1) != 0;
        if (copyFirst) timed(copies, copyBatches);
        timed(lookups, lookupBatches);
        if (!copyFirst) timed(copies, copyBatches);
    }
    const double lookupMs = lookupBatches.medianMs() / double(batch);
    const double copyMs = copyBatches.medianMs() / double(batch);
    const double ratio = bench::ratioOf(lookupMs, copyMs);
    state.counters["lookup_ns"] = lookupMs * 1e6;
    state.counters["copy_peer_ns"] = copyMs * 1e6;
    state.counters["x_copy_peer"] = ratio;
    goal.record(ratio);
    lookupRatios()[state.range(0)] = ratio;
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * int64_t(batch) * entry->length);
    state.SetLabel(std::to_string(entry->length) + " bytes, " + std::to_string(batch) + " calls a batch");
}
BENCHMARK(BM_ResourceLookup)->DenseRange(0, 2)->Iterations(501)->Unit(benchmark::kMicrosecond);

// Spawns programs with the headless environment and times each to its first reported frame.
class FirstFrames {
public:
    FirstFrames() {
        std::filesystem::create_directories(work_);
        env_ = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
                "QUOBBLER_READY_FILE=" + ready_.string(), "QUOBBLER_DONE_FILE=" + done_.string()};
        // Where Mesa keeps its shader cache, and whether it may, is the HOME each start is given (its
        // .cache folder).
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!entry.starts_with("SDL_") && !entry.starts_with("ALSOFT_") && !entry.starts_with("QUOBBLER_") &&
                !entry.starts_with("MESA_SHADER_CACHE") && !entry.starts_with("MESA_GLSL_CACHE") &&
                !entry.starts_with("HOME=") && !entry.starts_with("XDG_CACHE_HOME="))
                env_.push_back(entry);
        }
    }
    ~FirstFrames() { std::filesystem::remove_all(work_); }

    // A HOME folder of this run's own, empty when made.
    std::filesystem::path home(const std::string& name) {
        const std::filesystem::path path = work_ / name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path;
    }
    // Whether a start with this HOME left compiled shaders in Mesa's cache for the next.
    static bool shaderCacheWarm(const std::filesystem::path& home) {
        const std::filesystem::path cache = home / ".cache" / "mesa_shader_cache";
        std::error_code error;
        return std::filesystem::is_directory(cache, error) && !std::filesystem::is_empty(cache, error);
    }

    // Seconds from the spawn to the ready file, and the processor time its main thread had spent by
    // then; an error text when there was no frame. Both programs wait for the done file once they
    // have signalled, so the main thread's time is read while it waits: its start, and no more. It
    // is where the work of a start happens (the driver compiles shaders on the thread that draws);
    // the other threads, such as the sound mixer, work for as long as the start lasts, so that a
    // busy machine, which makes starts last longer, made a whole process's time grow with it.
    struct Start {
        double wallSeconds;
        double mainThreadSeconds;
    };
    std::variant<Start, const char*> time(std::string program, const std::filesystem::path& home) {
        std::filesystem::remove(ready_);
        std::filesystem::remove(done_);
        char* argv[] = {program.data(), nullptr};
        std::string homeEntry = "HOME=" + home.string();
        // Mesa finds its cache through the password database's home, not HOME, unless the cache
        // folder is named: without this every start would share the user's own warm cache.
        std::string cacheEntry = "XDG_CACHE_HOME=" + (home / ".cache").string();
        std::vector<char*> envp;
        for (auto& e : env_) envp.push_back(e.data());
        envp.push_back(homeEntry.data());
        envp.push_back(cacheEntry.data());
        envp.push_back(nullptr);
        const auto begin = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            return "the executable does not start";
        struct stat info {};
        bool shown = false;
        while (!shown) {
            shown = ::stat(ready_.c_str(), &info) == 0;
            if (!shown && ::waitpid(child, nullptr, WNOHANG) == child) return "the executable showed no frame";
            if (!shown) ::usleep(200);
        }
        const auto end = std::chrono::steady_clock::now();
        // The first figure of a thread's scheduler statistics is its time on a processor, in ns.
        double mainThreadNs = 0;
        const std::string pid = std::to_string(child);
        std::ifstream("/proc/" + pid + "/task/" + pid + "/schedstat") >> mainThreadNs;
        std::ofstream(done_) << "1";
        int status = 0;
        ::waitpid(child, &status, 0);
        if (mainThreadNs <= 0) return "the executable's main thread has no scheduler statistics";
        return Start{std::chrono::duration<double>(end - begin).count(), mainThreadNs * 1e-9};
    }

private:
    std::filesystem::path work_ =
        std::filesystem::temp_directory_path() / ("quobbler-start-" + std::to_string(::getpid()));
    std::filesystem::path ready_ = work_ / "ready";
    std::filesystem::path done_ = work_ / "done";
    std::vector<std::string> env_;
};

const bench::Goal coldStartGoal("StartToFirstFrame/cold/x_floor", kFloorRatio);
const bench::Goal warmStartGoal("StartToFirstFrame/warm/x_floor", kFloorRatio);

// The game and the floor take turns, so that both see the same load; the iteration time is the
// game's wall time, the floor's mean is the counter `floor_ms` and the ratio of their least starts
// on the main thread's clock `x_floor`.
// `warm_cache` 0 gives every start a fresh HOME; 1 gives them all one HOME whose cache an untimed
// start of each program has filled.
void BM_StartToFirstFrame(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    const bench::Goal& floorGoal = warm ? warmStartGoal : coldStartGoal;
    floorGoal.begin();
    FirstFrames spawner;
    std::filesystem::path home = spawner.home("home");
    if (warm) {
        for (const char* program : {FIRST_FRAME_FLOOR, QUOBBLER_EXECUTABLE}) {
            const auto result = spawner.time(program, home);
            if (const char* const* error = std::get_if<const char*>(&result)) return state.SkipWithError(*error);
        }
    }
    bool cacheWarm = true;
    double floorSeconds = 0;
    double gameSeconds = 0;
    bench::Rounds floorStarts(bench::wallClock(), 64), gameStarts(bench::wallClock(), 64);
    // The kernel counts a thread's time on a processor as the thread clock reads it.
    bench::Rounds floorMainThread(bench::threadClock(), 64), gameMainThread(bench::threadClock(), 64);
    int64_t pairs = 0;
    for (auto _ : state) {
        // A start may leave the machine's caches (files, Mesa's shaders when warm) better or worse
        // for the one after it: going first every other time spreads that over both.
        const bool gameFirst = (pairs++ & 1) != 0;
        std::variant<FirstFrames::Start, const char*> floor = "not run";
        std::variant<FirstFrames::Start, const char*> game = "not run";
        for (const bool gameTurn : {gameFirst, !gameFirst}) {
            if (!warm) home = spawner.home("home");
            if (gameTurn) {
                game = spawner.time(QUOBBLER_EXECUTABLE, home);
            } else {
                cacheWarm = cacheWarm && FirstFrames::shaderCacheWarm(home);
                floor = spawner.time(FIRST_FRAME_FLOOR, home);
            }
        }
        for (const auto* result : {&floor, &game}) {
            if (const char* const* error = std::get_if<const char*>(result)) return state.SkipWithError(*error);
        }
        const auto& floorStart = std::get<FirstFrames::Start>(floor);
        const auto& gameStart = std::get<FirstFrames::Start>(game);
        floorSeconds += floorStart.wallSeconds;
        gameSeconds += gameStart.wallSeconds;
        floorStarts.addSeconds(floorStart.wallSeconds);
        gameStarts.addSeconds(gameStart.wallSeconds);
        floorMainThread.addSeconds(floorStart.mainThreadSeconds);
        gameMainThread.addSeconds(gameStart.mainThreadSeconds);
        state.SetIterationTime(gameStart.wallSeconds);
    }
    state.counters["floor_ms"] = floorSeconds * 1e3 / double(state.iterations());
    state.counters["main_thread_ms"] = gameMainThread.leastMs();
    state.counters["floor_main_thread_ms"] = floorMainThread.leastMs();
    const double ratio = bench::ratioOf(gameMainThread.leastMs(), floorMainThread.leastMs());
    state.counters["x_floor"] = ratio;
    state.counters["x_floor_wall"] = bench::ratioOf(gameStarts.leastMs(), floorStarts.leastMs());
    state.counters["x_floor_wall_of_sums"] = gameSeconds / floorSeconds;
    floorGoal.record(ratio);
    state.SetLabel(cacheWarm ? "Mesa shader cache warm" : "Mesa shader cache cold (fresh HOME)");
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgName("warm_cache")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// Keeps each run's mean real time per iteration, in nanoseconds, by name (the mean of the
// repetitions when there are several).
class Keeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // With repetitions, the mean stands for the run; the spread's rows would overwrite it.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
            nanoseconds[run.run_name.str()] = run.GetAdjustedRealTime() * multiplier(run.time_unit);
            if (const auto floor = run.counters.find("floor_ms"); floor != run.counters.end())
                floorMs[run.run_name.str()] = floor->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
    std::map<std::string, double> floorMs;

private:
    static double multiplier(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond: return 1e9;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kMicrosecond: return 1e3;
            default: return 1;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Keeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    for (const auto& [index, ratio] : lookupRatios())
        std::printf("lookup of %s: %.2fx its copy peer (limit %.2f)\n", kResources[index], ratio, kLookupRatio);
    for (const char* cache : {"cold", "warm"}) {
        const std::string run = std::string("BM_StartToFirstFrame/warm_cache:") + (cache[0] == 'w' ? "1" : "0") +
                                "/iterations:10/manual_time";
        const auto start = keeper.nanoseconds.find(run);
        if (start == keeper.nanoseconds.end()) continue;
        std::printf("start to first frame, shader cache %s: %.1f ms\n", cache, start->second / 1e6);
        const auto floor = keeper.floorMs.find(run);
        if (floor != keeper.floorMs.end() && floor->second > 0)
            std::printf(
                "a bare GL ES program to its first frame, shader cache %s: %.1f ms; the game takes %.2fx that "
                "(limit %.2f)\n",
                cache, floor->second, start->second / 1e6 / floor->second, kFloorRatio);
    }
    benchmark::Shutdown();
    return 0;
}
