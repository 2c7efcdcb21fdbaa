// What the destructible ground costs the game: a stage start building all 1,032 cells of map a
// (limit 100 ms), the rebuild of one radius-50 crater's cells on a flat floor, at the map's left
// edge and through a thin bridge (limit 1 ms), and an explosion's pixel and ground work end to end:
// both discs painted, the cells rebuilt and the mask copied into the full picture (limit 4 ms).
// The GL upload of the changed picture happens at the next draw and is not part of these figures.
// Each prints `ms` and `of_limit`, its ratio to the limit; the times are the benchmark thread's
// processor time, the least or the median round (see Rounds.h). Last, the re-carve of a hundred craters
// the terrain has not seen, on map a after a few others, beside one crater carved again and again:
// none may allocate, the first time the hundred are carved included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/addons/kite/FinKiteSpace.h"
#include "finch/util/FinSpriteUtil.h"
#include "game/CraterSequence.h"
#include "heron/display/BitmapData.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "kite/geom/AABB.h"
#include "kite/geom/Vec2.h"
#include "kite/space/Space.h"
#include "source/Main.h"
#include "source/play/Terrain.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/graphics/Image.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/AssetManifest.h"

namespace {

using finch::addons::kite::FinKiteSpace;
using runtime::Ref;
using Clock = bench::ThreadClock;

constexpr int kW = Main::WIDTH, kH = Main::HEIGHT;
constexpr double kRadius = 50;

Ref<heron::display::BitmapData> mapMask() {
    wren::_internal::backend::native::NativeCFFI::__init();
    const std::string bin = QUOBBLER_GAME_BIN;
    std::ifstream in(bin + "/manifest/default.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto library = wren::utils::AssetLibrary::fromManifest(wren::utils::AssetManifest::parse(text, bin + "/manifest"));
    auto image = library ? library->getImage("assets/images/map/a/mask.png") : nullptr;
    return image ? heron::display::BitmapData::fromImage(image) : nullptr;
}

void paint(heron::display::BitmapData& b, double x, double y, double w, double h, uint32_t colour) {
    b.fillRect(runtime::make<heron::geom::Rectangle>(x, y, w, h).get(), colour);
}

// Synthetic masks around one crater at (x, y).
struct Scene {
    const char* name;
    double x, y;
    Ref<heron::display::BitmapData> mask;
};

Scene scene(int kind) {
    auto mask = runtime::make<heron::display::BitmapData>(kW, kH, true, 0xFF000000);
    switch (kind) {
        case 0:  // a flat floor, the crater in its surface
            paint(*mask, 0, 400, kW, kH - 400, 0xFFFFFFFF);
            return {"flat", 640, 410, mask};
        case 1:  // a floor reaching the map's left edge, the crater cut by it
            paint(*mask, 0, 400, kW, kH - 400, 0xFFFFFFFF);
            return {"edge", 20, 420, mask};
        default:  // a bridge of 24 px over open air, broken through
            paint(*mask, 0, 380, kW, 24, 0xFFFFFFFF);
            paint(*mask, 0, 600, kW, kH - 600, 0xFFFFFFFF);
            return {"bridge", 640, 392, mask};
    }
}

// The goal reads the least round when every round repeats the same work, else the median round
// (see Rounds.h); the mean is shown beside it.
enum class Reading { least, median };

// `perRound` is how many times a round does the work the goal is about.
void reportMs(benchmark::State& state, const bench::Rounds& rounds, Reading reading, const bench::Goal& goal,
              int perRound = 1) {
    const double ms = (reading == Reading::least ? rounds.leastMs() : rounds.medianMs()) / perRound;
    state.counters["mean ms"] = rounds.meanMs() / perRound;
    state.counters["ms"] = ms;
    state.counters["of_limit"] = ms / goal.limit();
    goal.record(ms);
}

Ref<kite::geom::AABB> wholeStage() { return runtime::make<kite::geom::AABB>(0, 0, kW, kH); }

// Map a's terrain over the whole stage in a fresh space, beside the mask it was made from.
struct MapTerrain {
    Ref<heron::display::BitmapData> pristine;
    Ref<play::Terrain> terrain;
};
MapTerrain mapTerrain(benchmark::State& state) {
    auto pristine = mapMask();
    if (!pristine) {
        state.SkipWithError("cannot decode map a's mask");
        return {};
    }
    FinKiteSpace::space = runtime::make<kite::space::Space>(kite::geom::Vec2::get(0, 600, true).get());
    auto terrain = runtime::make<play::Terrain>(runtime::Value(pristine), 30, 5);
    terrain->invalidate(wholeStage().get());
    return {pristine, terrain};
}
Ref<kite::geom::AABB> craterBox(double x, double y) {
    return runtime::make<kite::geom::AABB>(x - kRadius, y - kRadius, 2 * kRadius, 2 * kRadius);
}

const bench::Goal terrainStartGoal("StageTerrainStart/ms", 100);

void BM_StageTerrainStart(benchmark::State& state) {
    terrainStartGoal.begin();
    auto mask = mapMask();
    if (!mask) {
        state.SkipWithError("cannot decode map a's mask");
        return;
    }
    FinKiteSpace::space = runtime::make<kite::space::Space>(kite::geom::Vec2::get(0, 600, true).get());
    bench::Rounds rounds;
    // Every cell is traced; only those the ground reaches get a body (392 of map a's 1,032).
    int64_t cells = 0;
    int64_t groundCells = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto terrain = runtime::make<play::Terrain>(runtime::Value(mask), 30, 5);
        terrain->invalidate(wholeStage().get());
        rounds.add(Clock::now() - start);
        state.PauseTiming();
        cells += static_cast<int64_t>(terrain->cells.size());
        for (const auto& body : terrain->cells) groundCells += body ? 1 : 0;
        terrain->destroy();
        FinKiteSpace::space->clear();
        state.ResumeTiming();
    }
    reportMs(state, rounds, Reading::least, terrainStartGoal);
    state.counters["cells"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kAvgIterations);
    state.counters["ground cells"] =
        benchmark::Counter(static_cast<double>(groundCells), benchmark::Counter::kAvgIterations);
    FinKiteSpace::space = nullptr;
}
BENCHMARK(BM_StageTerrainStart)->Unit(benchmark::kMillisecond);

const bench::Goal craterRebuildGoals[] = {
    {"CraterRebuild/flat/ms", 1}, {"CraterRebuild/edge/ms", 1}, {"CraterRebuild/bridge/ms", 1}};

// The crater is already in the mask: every rebuild traces and decomposes the same cells, as the
// explosion's own rebuild does right after painting.
void BM_CraterRebuild(benchmark::State& state) {
    mapMask();  // the native layer
    Scene s = scene(static_cast<int>(state.range(0)));
    const bench::Goal msGoal = bench::Goal::declared(std::string("CraterRebuild/") + s.name + "/ms");
    msGoal.begin();
    FinKiteSpace::space = runtime::make<kite::space::Space>(kite::geom::Vec2::get(0, 600, true).get());
    auto terrain = runtime::make<play::Terrain>(runtime::Value(s.mask), 30, 5);
    terrain->invalidate(wholeStage().get());
    finch::util::FinSpriteUtil::drawCircle(*terrain->sprite, s.x, s.y, kRadius, 0xFF000000);
    auto box = craterBox(s.x, s.y);
    terrain->invalidate(box.get());
    // A rebuild lasts little more than the shortest round the thread clock reads (Rounds.h): a
    // round is four of them.
    constexpr int kRebuildsPerRound = 4;
    bench::Rounds rounds;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kRebuildsPerRound; ++i) terrain->invalidate(box.get());
        rounds.add(Clock::now() - start);
    }
    reportMs(state, rounds, Reading::least, msGoal, kRebuildsPerRound);
    state.SetLabel(s.name);
    terrain->destroy();
    FinKiteSpace::space = nullptr;
}
BENCHMARK(BM_CraterRebuild)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

const bench::Goal explosionBoxGoal("ExplosionPixelsAndGround/box/ms", 4);
const bench::Goal explosionWholeGoal("ExplosionPixelsAndGround/whole/ms", 4);

// Painting both discs, rebuilding the cells and copying the mask's red into the full picture's
// alpha, over the disc's box (`whole` 0) or over the whole picture (`whole` 1). Both masks are
// put back between iterations, untimed, so that every explosion carves fresh ground.
void BM_ExplosionPixelsAndGround(benchmark::State& state) {
    const bool whole = state.range(0) != 0;
    const bench::Goal& msGoal = whole ? explosionWholeGoal : explosionBoxGoal;
    msGoal.begin();
    auto [pristine, terrain] = mapTerrain(state);
    if (!terrain) return;
    auto damage = runtime::make<finch::FinSprite>(0, 0);
    damage->makeGraphic(kW, kH, 0xFFFFFFFF, true);
    auto full = runtime::make<heron::display::BitmapData>(kW, kH, true, 0xFF808080);
    auto whiteRect = runtime::make<heron::geom::Rectangle>(0, 0, kW, kH);
    auto origin = runtime::make<heron::geom::Point>(0, 0);
    const double xs[] = {300, 520, 640, 760, 980};
    int i = 0;
    bench::Rounds rounds;
    for (auto _ : state) {
        const double x = xs[i++ % 5], y = 560;
        const auto start = Clock::now();
        finch::util::FinSpriteUtil::drawCircle(*damage, x, y, kRadius, 0xFF000000);
        finch::util::FinSpriteUtil::drawCircle(*terrain->sprite, x, y, kRadius, 0xFF000000);
        terrain->invalidate(craterBox(x, y).get());
        const double left = whole ? 0 : std::floor(x - kRadius) - 1, top = whole ? 0 : std::floor(y - kRadius) - 1;
        const double w = whole ? kW : 2 * kRadius + 4, h = whole ? kH : 2 * kRadius + 4;
        full->copyChannel(*damage->get_pixels(), *runtime::make<heron::geom::Rectangle>(left, top, w, h),
                          *runtime::make<heron::geom::Point>(left, top), 1, 8);
        rounds.add(Clock::now() - start);
        state.PauseTiming();
        damage->get_pixels()->fillRect(whiteRect.get(), 0xFFFFFFFF);
        terrain->sprite->get_pixels()->copyPixels(pristine.get(), *whiteRect, *origin);
        terrain->invalidate(craterBox(x, y).get());
        state.ResumeTiming();
    }
    reportMs(state, rounds, Reading::median, msGoal);
    state.SetLabel(whole ? "whole picture copied" : "disc box copied");
    terrain->destroy();
    damage->destroy();
    FinKiteSpace::space = nullptr;
}
BENCHMARK(BM_ExplosionPixelsAndGround)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A crater as the explosion makes it in the ground: the disc painted into the terrain's picture,
// then every cell under its box rebuilt, the box one kept and moved as the play state keeps it;
// `rebuilt` gains the allocations of the rebuild alone.
void carve(play::Terrain& terrain, const testsupport::Crater& c, uint64_t& rebuilt) {
    finch::util::FinSpriteUtil::drawCircle(*terrain.sprite, c.x, c.y, c.radius, 0xFF000000);
    static const Ref<kite::geom::AABB>& box = *new Ref<kite::geom::AABB>(runtime::make<kite::geom::AABB>());
    box->set_x(c.x - c.radius);
    box->set_y(c.y - c.radius);
    box->get_max()->set_x((c.x - c.radius) + 2 * c.radius);
    box->get_max()->set_y((c.y - c.radius) + 2 * c.radius);
    const bench::AllocScope allocs;
    terrain.invalidate(box.get());
    rebuilt += allocs.count();
}

const bench::Goal craterGroundGoal("TerrainCraterSequence/first_ground_allocs_per_crater", 0);
const bench::Goal craterAllocsGoal("TerrainCraterSequence/first_allocs_per_crater", 0);

// Map a's terrain after a warm-up of a few craters, then a hundred craters it has not seen (radii
// 30 to 70, from a fixed seed), each timed and counted; the ground is put back between runs,
// untimed. The figures are also shown for the first run alone, where the carved ground first holds
// more pieces than ever, and for the runs after it (`first`, `again`); the goals are the first
// run's. Beside it, as the re-carve was measured before: the cells of one crater rebuilt again and
// again (`repeated`).
void BM_TerrainCraterSequence(benchmark::State& state) {
    craterGroundGoal.begin();
    craterAllocsGoal.begin();
    auto [pristine, terrain] = mapTerrain(state);
    if (!terrain) return;
    auto whole = runtime::make<heron::geom::Rectangle>(0, 0, kW, kH);
    auto origin = runtime::make<heron::geom::Point>(0, 0);
    const std::vector<testsupport::Crater> warmUp = testsupport::craterSequence(4, 7);
    const std::vector<testsupport::Crater> craters = testsupport::craterSequence(100, 1);
    const auto step = [] { FinKiteSpace::space->step(1.0 / 60); };
    uint64_t rebuilt = 0;
    for (const auto& c : warmUp) {
        carve(*terrain, c, rebuilt);
        step();
    }
    double seconds = 0;
    uint64_t allocations = 0;
    int64_t carved = 0;
    int64_t firstPass = -1;
    uint64_t firstAllocations = 0;
    double firstSeconds = 0;
    rebuilt = 0;
    for (auto _ : state) {
        for (const auto& c : craters) {
            const bench::AllocScope allocs;
            const auto start = Clock::now();
            carve(*terrain, c, rebuilt);
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
            allocations += allocs.count();
            ++carved;
            state.PauseTiming();
            step();  // the game steps between explosions; the step is not the crater's
            state.ResumeTiming();
        }
        state.PauseTiming();
        if (firstPass < 0) {
            firstPass = static_cast<int64_t>(rebuilt);
            firstAllocations = allocations;
            firstSeconds = seconds;
        }
        terrain->sprite->get_pixels()->copyPixels(pristine.get(), *whole, *origin);
        terrain->invalidate(wholeStage().get());
        step();
        state.ResumeTiming();
    }
    const double perCrater = static_cast<double>(carved);
    state.counters["us/crater"] = seconds * 1e6 / perCrater;
    state.counters["allocs/crater"] = static_cast<double>(allocations) / perCrater;
    state.counters["ground allocs/crater"] = static_cast<double>(rebuilt) / perCrater;
    const auto passes = static_cast<double>(state.iterations());
    const double firstCraters = perCrater / passes;
    state.counters["first us/crater"] = firstSeconds * 1e6 / firstCraters;
    state.counters["first allocs/crater"] = static_cast<double>(firstAllocations) / firstCraters;
    state.counters["first ground allocs/crater"] = static_cast<double>(firstPass) / firstCraters;
    if (passes > 1)
        state.counters["again ground allocs/crater"] =
            static_cast<double>(static_cast<int64_t>(rebuilt) - firstPass) * passes / (passes - 1) / perCrater;

    // The same crater rebuilt over and over, its disc already in the picture.
    const testsupport::Crater& same = craters.front();
    carve(*terrain, same, rebuilt);
    step();
    double repeatedSeconds = 0;
    uint64_t repeatedAllocations = 0;
    constexpr int kRepeats = 100;
    for (int i = 0; i < kRepeats; ++i) {
        const bench::AllocScope allocs;
        const auto start = Clock::now();
        carve(*terrain, same, rebuilt);
        repeatedSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        repeatedAllocations += allocs.count();
        step();
    }
    state.counters["repeated us/crater"] = repeatedSeconds * 1e6 / kRepeats;
    state.counters["repeated allocs/crater"] = static_cast<double>(repeatedAllocations) / kRepeats;
    craterGroundGoal.record(state.counters["first ground allocs/crater"]);
    craterAllocsGoal.record(state.counters["first allocs/crater"]);
    terrain->destroy();
    FinKiteSpace::space = nullptr;
}
BENCHMARK(BM_TerrainCraterSequence)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
