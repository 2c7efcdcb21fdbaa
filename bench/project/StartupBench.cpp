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
//                         Each side reads its least start on the wall clock (see Rounds.h): the
//                         wait from the spawn to the first frame is what a user has, whatever the
//                         process did with it. Beside it, the ratio of the least processor times
//                         of the two main threads (`x_floor_main_thread`, see FirstFrames::time):
//                         the start's own work, which a busy machine's waits for a core leave out.
//   BM_ResourceLookup     one lookup of a named resource, a fresh copy in a new byte buffer, in
//                         turn with its peer, which does the same work the plain way: a lookup by
//                         name in a hash map of every resource's name (the same number of names,
//                         of the same lengths), then a new block of the entry's size and a memcpy
//                         of its bytes. The goal is the median lookup over the median peer's
//                         (limit 1.2).
// After the runs the program prints each lookup's ratio to its peer and each start's least wall
// time beside the floor's.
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
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "runtime/Resource.h"
#include "wren/utils/Resource.h"

extern char** environ;

namespace {

// A lookup's time over its peer's.
constexpr double kLookupRatio = 1.2;
// The game's start over the bare GL ES program's, both to their first frame: what the game does
// before its loading screen shows (its classes, fonts, pictures and shaders) may add at most half
// of what the platform alone takes.
constexpr double kFloorRatio = 1.5;

// A batch of lookups moves about this many bytes, in at most this many calls: the peer's batches
// of the smaller resources lasted less than the shortest round the thread clock reads (Rounds.h)
// with a sixteenth of them.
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

const bench::Goal lookupGoals[] = {{"ResourceLookup/0/x_map_peer", kLookupRatio},
                                   {"ResourceLookup/1/x_map_peer", kLookupRatio},
                                   {"ResourceLookup/2/x_map_peer", kLookupRatio}};

// The peer's table: every stored resource by its name, in a hash map that a name is looked up in
// as it is given, without a string made for it.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using PeerTable = std::unordered_map<std::string, const runtime::ResourceEntry*, NameHash, std::equal_to<>>;

const PeerTable& peerTable() {
    static const PeerTable table = [] {
        PeerTable made;
        for (const std::string_view name : runtime::Resource::listNames())
            made.emplace(std::string(name), runtime::Resource::find(name));
        return made;
    }();
    return table;
}

// The lookups and their peer's run in batches that take each a good many microseconds, so
// that reading the clock weighs nothing beside them; each iteration times one batch of each,
// taking turns at going first, so that both see the same moments of the machine's load and the
// same state of the heap. A side's figure is the median of its batches' processor time a call.
void BM_ResourceLookup(benchmark::State& state) {
    const bench::Goal goal = bench::Goal::declared("ResourceLookup/" + std::to_string(state.range(0)) + "/x_map_peer");
    goal.begin();
    const char* name = kResources[state.range(0)];
    const runtime::ResourceEntry* entry = runtime::Resource::find(name);
    if (!entry) return state.SkipWithError("no such resource");
    const auto length = size_t(entry->length);
    const size_t batch = std::clamp<size_t>(kBatchBytes / std::max<size_t>(length, 1), 1, kBatchMostCalls);
    const auto lookups = [&] {
        for (size_t i = 0; i < batch; ++i) benchmark::DoNotOptimize(wren::utils::Resource::getBytes(name));
    };
    const PeerTable& table = peerTable();
    const std::string_view given = name;
    if (!table.contains(given)) return state.SkipWithError("the peer's table lacks the resource");
    const auto peers = [&] {
        for (size_t i = 0; i < batch; ++i) {
            const auto found = table.find(given);
            if (found == table.end()) continue;
            const runtime::ResourceEntry* peerEntry = found->second;
            std::unique_ptr<uint8_t[]> copy(new uint8_t[size_t(peerEntry->length)]);
            std::memcpy(copy.get(), peerEntry->bytes, size_t(peerEntry->length));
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
    bench::Rounds peerBatches;
    int64_t pairs = 0;
    for (auto _ : state) {
        const bool peerFirst = (pairs++ & 1) != 0;
        if (peerFirst) timed(peers, peerBatches);
        timed(lookups, lookupBatches);
        if (!peerFirst) timed(peers, peerBatches);
    }
    const double lookupMs = lookupBatches.medianMs() / double(batch);
    const double peerMs = peerBatches.medianMs() / double(batch);
    const double ratio = bench::ratioOf(lookupMs, peerMs);
    state.counters["lookup_ns"] = lookupMs * 1e6;
    state.counters["map_peer_ns"] = peerMs * 1e6;
    state.counters["x_map_peer"] = ratio;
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
// game's wall time, the floor's least is the counter `floor_ms`, the ratio of their least wall
// times `x_floor` (the goal) and that of their main threads' least processor times
// `x_floor_main_thread`.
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
    state.counters["ms"] = gameStarts.leastMs();
    state.counters["floor_ms"] = floorStarts.leastMs();
    state.counters["main_thread_ms"] = gameMainThread.leastMs();
    state.counters["floor_main_thread_ms"] = floorMainThread.leastMs();
    const double ratio = bench::ratioOf(gameStarts.leastMs(), floorStarts.leastMs());
    state.counters["x_floor"] = ratio;
    state.counters["x_floor_main_thread"] = bench::ratioOf(gameMainThread.leastMs(), floorMainThread.leastMs());
    state.counters["x_floor_of_sums"] = gameSeconds / floorSeconds;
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

// Keeps each run's counters by name (those of the mean when there are repetitions).
class Keeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // With repetitions, the mean stands for the run; the spread's rows would overwrite it.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
            for (const auto& [name, counter] : run.counters) counters[run.run_name.str()][name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The counter `name` of the run `run`, NaN when it has none.
    [[nodiscard]] double counter(const std::string& run, const std::string& name) const {
        const auto found = counters.find(run);
        if (found == counters.end()) return std::numeric_limits<double>::quiet_NaN();
        const auto value = found->second.find(name);
        return value == found->second.end() ? std::numeric_limits<double>::quiet_NaN() : value->second;
    }
    std::map<std::string, std::map<std::string, double>> counters;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Keeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    for (const auto& [index, ratio] : lookupRatios())
        std::printf("lookup of %s: %.2fx its peer's lookup in a hash map and copy (limit %.2f)\n", kResources[index],
                    ratio, kLookupRatio);
    for (const char* cache : {"cold", "warm"}) {
        const std::string run = std::string("BM_StartToFirstFrame/warm_cache:") + (cache[0] == 'w' ? "1" : "0") +
                                "/iterations:10/manual_time";
        if (!keeper.counters.contains(run)) continue;
        std::printf("start to first frame, shader cache %s: %.1f ms at least (its main thread's processor time %.1f ms)\n",
                    cache, keeper.counter(run, "ms"), keeper.counter(run, "main_thread_ms"));
        std::printf(
            "a bare GL ES program to its first frame, shader cache %s: %.1f ms at least (%.1f ms); the game takes "
            "%.2fx that (limit %.2f), %.2fx on the main threads' processor time\n",
            cache, keeper.counter(run, "floor_ms"), keeper.counter(run, "floor_main_thread_ms"),
            keeper.counter(run, "x_floor"), kFloorRatio, keeper.counter(run, "x_floor_main_thread"));
    }
    benchmark::Shutdown();
    return 0;
}
