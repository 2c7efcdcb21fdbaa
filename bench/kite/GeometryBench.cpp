// Speed of the terrain's geometry road: tracing an alpha mask with marching squares and cutting
// the traced rings into convex pieces, and how the convex decomposition scales with the number of
// vertices.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/AABB.h"
#include "kite/geom/GeomPoly.h"
#include "kite/geom/GeomPolyList.h"
#include "kite/geom/MarchingSquares.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "kite/space/Space.h"
#include "kite_impl/geom/KI_Convex.h"
#include "kite_impl/geom/KI_GeomVert.h"
#include "kite_impl/geom/KI_MarchingSquares.h"

namespace {

using kite_impl::geom::KI_Convex;
using kite_impl::geom::KI_GeomVert;
using kite_impl::geom::KI_MarchingSquares;
using RingList = kite_impl::util::ZNPList_T<KI_GeomVert>;

void freeRing(KI_GeomVert* r) {
    while (r) {
        KI_GeomVert* v = r;
        KI_GeomVert::unlink(r, v);
        KI_GeomVert::free(v);
    }
}

void freeAll(RingList& l) {
    while (l.head) freeRing(l.pop_unsafe());
}

// A star-shaped ring of n vertices with random radii: deep notches on every side.
KI_GeomVert* starRing(int n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    KI_GeomVert* r = nullptr;
    for (int i = 0; i < n; ++i) {
        const double a = (i + 0.4 * unit(rng)) / n * 2 * M_PI;
        const double rad = 100 + 900 * unit(rng);
        KI_GeomVert::append(r, KI_GeomVert::get(rad * std::cos(a), rad * std::sin(a)));
    }
    return r->next;
}

void BM_ConvexDecomposition(benchmark::State& state) {
    const int n = int(state.range(0));
    KI_GeomVert* ring = starRing(n, 7);
    RingList pieces;
    KI_Convex::decompose_ring(ring, true, pieces);  // warms the pools
    freeAll(pieces);
    uint64_t allocs = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        KI_Convex::decompose_ring(ring, true, pieces);
        benchmark::DoNotOptimize(pieces.head);
        freeAll(pieces);
        allocs += scope.count();
    }
    state.counters["allocs/iter"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    state.SetComplexityN(n);
    freeRing(ring);
}
BENCHMARK(BM_ConvexDecomposition)->RangeMultiplier(2)->Range(10, 5000)->Complexity(benchmark::oNLogN);

// The game's terrain: a 1280 x 720 alpha mask with a wavy surface and a hole of radius 40 cut
// into it, read through an iso function (inside where alpha is above half), in 30-px cells.
struct CarvedMask {
    static constexpr int W = 1280, H = 720, CELL = 30;
    static constexpr double cx = 640, cy = 420, r = 40;
    std::vector<uint8_t> alpha = std::vector<uint8_t>(size_t(W * H));
    KI_MarchingSquares::Iso iso;
    int c0 = int((cx - r) / CELL), c1 = int((cx + r) / CELL);
    int r0 = int((cy - r) / CELL), r1 = int((cy + r) / CELL);

    CarvedMask() {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) alpha[size_t(y * W + x)] = y > 400 + 60 * std::sin(x / 90.0) ? 255 : 0;
        for (int y = int(cy - r); y <= int(cy + r); ++y)
            for (int x = int(cx - r); x <= int(cx + r); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) alpha[size_t(y * W + x)] = 0;
        iso = [this](double x, double y) -> std::optional<double> {
            int ix = std::min(std::max(int(x), 0), W - 1), iy = std::min(std::max(int(y), 0), H - 1);
            return 128.0 - alpha[size_t(iy * W + ix)];
        };
    }
};

// The terrain's rebuild after one explosion, on the internal records: each touched 30-px cell
// traced again (5-px granularity, quality 2, combining on) and every traced ring cut into convex
// pieces with the Delaunay pass.
void BM_TerrainRecarve(benchmark::State& state) {
    CarvedMask mask;
    const int CELL = CarvedMask::CELL;
    RingList traced, pieces;
    auto rebuild = [&]() {
        int64_t count = 0;
        for (int j = mask.r0; j <= mask.r1; ++j)
            for (int i = mask.c0; i <= mask.c1; ++i) {
                KI_MarchingSquares::run(mask.iso, i * CELL, j * CELL, (i + 1) * CELL, (j + 1) * CELL, 5, 5, 2, true,
                                        traced);
                while (traced.head) {
                    KI_GeomVert* ring = traced.pop_unsafe();
                    KI_Convex::decompose_ring(ring, true, pieces);
                    count += pieces.length;
                    freeAll(pieces);
                    freeRing(ring);
                }
            }
        return count;
    };
    rebuild();  // warms the pools and working arrays
    uint64_t allocs = 0;
    int64_t pieceCount = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        pieceCount += rebuild();
        allocs += scope.count();
    }
    state.counters["allocs/iter"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    state.counters["pieces/iter"] = benchmark::Counter(double(pieceCount), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TerrainRecarve)->Unit(benchmark::kMicrosecond);

const bench::Goal recarveGoal("TerrainRecarveIntoSpace/ms", 1);

// The whole explosion as the game runs it, through the public classes: a space holds the terrain
// as one static body per 30-px cell; for each touched cell the body's shapes are dropped, the
// cell is traced with MarchingSquares.run into a GeomPolyList, each polygon is cut with
// convexDecomposition(delaunay) and every convex piece becomes a Polygon shape of the cell's body
// again, inside the space. Goal: 1 ms per explosion, of the benchmark thread's processor time in
// the least round.
void BM_TerrainRecarveIntoSpace(benchmark::State& state) {
    recarveGoal.begin();
    using kite::geom::GeomPoly;
    using kite::geom::GeomPolyList;
    using kite::geom::Vec2;
    CarvedMask mask;
    const int CELL = CarvedMask::CELL;
    const int cols = CarvedMask::W / CELL, rows = CarvedMask::H / CELL;
    auto space = runtime::make<kite::space::Space>(Vec2::get(0, 600, true).get());
    auto bounds = runtime::make<kite::geom::AABB>(0, 0, CELL, CELL);
    auto granularity = Vec2::get(5, 5);
    std::vector<runtime::Ref<kite::phys::Body>> cells(size_t(cols * rows));
    int64_t shapes = 0;
    auto fillCell = [&](int i, int j) {
        auto& body = cells[size_t(j * cols + i)];
        if (!body) {
            body = runtime::make<kite::phys::Body>(kite::phys::BodyType::get_STATIC());
            body->set_space(space.get());
        }
        body->get_shapes()->clear();
        bounds->set_x(i * CELL);
        bounds->set_y(j * CELL);
        auto traced = kite::geom::MarchingSquares::run(mask.iso, bounds.get(), granularity.get());
        auto it = traced->iterator();
        while (it->hasNext()) {
            auto poly = it->next();
            auto pieces = poly->convexDecomposition(true);
            auto pit = pieces->iterator();
            while (pit->hasNext()) {
                auto piece = pit->next();
                if (piece->isConvex()) {
                    (void)body->get_shapes()->add(runtime::make<kite::shape::Polygon>(piece.get()).get());
                    ++shapes;
                }
                piece->dispose();
            }
            pieces->clear();
            poly->dispose();
        }
        traced->clear();
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) fillCell(i, j);
    space->step(1.0 / 60);  // every terrain shape placed in the broad phase
    const int64_t terrainShapes = shapes;
    uint64_t allocs = 0;
    shapes = 0;
    // Every round carves the same cells again: the goal reads the least (see Rounds.h). A carve
    // lasts little more than the shortest round the thread clock reads: a round is four of them.
    constexpr int kCarvesPerRound = 4;
    bench::Rounds rounds;
    for (auto _ : state) {
        bench::AllocScope scope;
        const auto start = bench::ThreadClock::now();
        for (int k = 0; k < kCarvesPerRound; ++k)
            for (int j = mask.r0; j <= mask.r1; ++j)
                for (int i = mask.c0; i <= mask.c1; ++i) fillCell(i, j);
        rounds.add(bench::ThreadClock::now() - start);
        allocs += scope.count();
    }
    state.counters["mean ms"] = rounds.meanMs() / kCarvesPerRound;
    recarveGoal.record(rounds.leastMs() / kCarvesPerRound);
    state.counters["terrainShapes"] = double(terrainShapes);
    state.counters["shapes/carve"] = double(shapes) / double(state.iterations() * kCarvesPerRound);
    state.counters["allocs/carve"] = double(allocs) / double(state.iterations() * kCarvesPerRound);
}
BENCHMARK(BM_TerrainRecarveIntoSpace)->Unit(benchmark::kMicrosecond);

const bench::Goal repeatedCraterGoal("TerrainCrater50/repeated/allocs_per_crater", 0);
const bench::Goal distinctCraterGoal("TerrainCrater50/distinct/allocs_per_crater", 0);

// The game's re-carve after an explosion of radius 50, step by step as its terrain rebuilds a
// cell: the cell's static body leaves the space and drops its shapes, the cell is traced with
// quality 8 on a 5-px grid, every traced polygon is cut into convex pieces (Delaunay on), each
// convex piece becomes a polygon shape of the body, the body re-enters the space and every shape
// takes the terrain's filter. With `distinct` 0 the crater is already in the mask, so every
// iteration rebuilds the same ground, as this was first measured; with 1 every iteration carves
// a hundred craters the ground has not seen (centres across the surface, radii 30 to 70, from a
// fixed seed) after a warm-up of four, and the ground is put back between iterations, untimed.
// Either way, once warm, nothing should be allocated.
void BM_TerrainCrater50(benchmark::State& state) {
    using kite::geom::Vec2;
    const bool distinct = state.range(0) != 0;
    const bench::Goal& allocsGoal = distinct ? distinctCraterGoal : repeatedCraterGoal;
    allocsGoal.begin();
    struct Mask : CarvedMask {
        Mask() {
            const double r50 = 50;
            for (int y = int(cy - r50); y <= int(cy + r50); ++y)
                for (int x = int(cx - r50); x <= int(cx + r50); ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r50 * r50) alpha[size_t(y * W + x)] = 0;
            c0 = int((cx - r50) / CELL), c1 = int((cx + r50) / CELL);
            r0 = int((cy - r50) / CELL), r1 = int((cy + r50) / CELL);
        }
    } mask;
    const int CELL = CarvedMask::CELL;
    const int cols = CarvedMask::W / CELL, rows = CarvedMask::H / CELL;
    auto space = runtime::make<kite::space::Space>(Vec2::get(0, 600, true).get());
    auto filter = runtime::make<kite::dynamics::InteractionFilter>(1, 3);
    auto bounds = runtime::make<kite::geom::AABB>(0, 0, CELL, CELL);
    auto granularity = Vec2::get(5, 5);
    std::vector<runtime::Ref<kite::phys::Body>> cells(size_t(cols * rows));
    int64_t shapes = 0;
    auto rebuild = [&](int i, int j) {
        auto& body = cells[size_t(j * cols + i)];
        if (body) {
            body->set_space(nullptr);
            body->get_shapes()->clear();
        }
        bounds->set_x(i * CELL);
        bounds->set_y(j * CELL);
        auto traced = kite::geom::MarchingSquares::run(mask.iso, bounds.get(), granularity.get(), 8, nullptr, true);
        if (traced->empty()) return;
        if (!body) body = runtime::make<kite::phys::Body>(kite::phys::BodyType::get_STATIC());
        auto it = traced->iterator();
        while (it->hasNext()) {
            auto poly = it->next();
            auto pieces = poly->convexDecomposition(true);
            auto pit = pieces->iterator();
            while (pit->hasNext()) {
                auto piece = pit->next();
                if (piece->isConvex()) {
                    (void)body->get_shapes()->add(runtime::make<kite::shape::Polygon>(piece.get()).get());
                    ++shapes;
                }
                piece->dispose();
            }
            pieces->clear();
            poly->dispose();
        }
        traced->clear();
        body->set_space(space.get());
        body->setShapeFilters(filter.get());
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) rebuild(i, j);
    space->step(1.0 / 60);
    auto crater = [&] {
        for (int j = mask.r0; j <= mask.r1; ++j)
            for (int i = mask.c0; i <= mask.c1; ++i) rebuild(i, j);
    };
    const std::vector<uint8_t> pristine = mask.alpha;
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> atX(20, CarvedMask::W - 20), atY(360, 560), radius(30, 70);
    struct Crater {
        double x, y, r;
    };
    std::vector<Crater> craters;
    for (int i = 0; i < 104; ++i) {
        const double x = atX(rng), y = atY(rng);
        craters.push_back({x, y, radius(rng)});
    }
    // The disc cut into the mask, then the cells under its box rebuilt.
    auto carve = [&](const Crater& c) {
        for (int y = std::max(0, int(c.y - c.r)); y <= std::min(CarvedMask::H - 1, int(c.y + c.r)); ++y)
            for (int x = std::max(0, int(c.x - c.r)); x <= std::min(CarvedMask::W - 1, int(c.x + c.r)); ++x)
                if ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= c.r * c.r)
                    mask.alpha[size_t(y * CarvedMask::W + x)] = 0;
        for (int j = std::max(0, int((c.y - c.r) / CELL)); j <= std::min(rows - 1, int((c.y + c.r) / CELL)); ++j)
            for (int i = std::max(0, int((c.x - c.r) / CELL)); i <= std::min(cols - 1, int((c.x + c.r) / CELL)); ++i)
                rebuild(i, j);
    };
    for (int warm = 0; warm < 4; ++warm) {
        if (distinct) {
            carve(craters[size_t(warm)]);
        } else {
            crater();
        }
        space->step(1.0 / 60);
    }
    uint64_t allocs = 0;
    int64_t carved = 0;
    double seconds = 0;
    shapes = 0;
    for (auto _ : state) {
        if (!distinct) {
            bench::AllocScope scope;
            const auto start = std::chrono::steady_clock::now();
            crater();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocs += scope.count();
            ++carved;
            state.PauseTiming();
            space->step(1.0 / 60);  // the game steps between explosions; the step is not timed
            state.ResumeTiming();
            continue;
        }
        for (size_t k = 4; k < craters.size(); ++k) {
            bench::AllocScope scope;
            const auto start = std::chrono::steady_clock::now();
            carve(craters[k]);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocs += scope.count();
            ++carved;
            state.PauseTiming();
            space->step(1.0 / 60);
            state.ResumeTiming();
        }
        state.PauseTiming();
        mask.alpha = pristine;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) rebuild(i, j);
        for (int warm = 0; warm < 4; ++warm) carve(craters[size_t(warm)]);
        space->step(1.0 / 60);
        state.ResumeTiming();
    }
    const double perCrater = double(std::max<int64_t>(carved, 1));
    state.counters["craters/iter"] = benchmark::Counter(double(carved), benchmark::Counter::kAvgIterations);
    state.counters["shapes/crater"] = double(shapes) / perCrater;
    state.counters["allocs/crater"] = double(allocs) / perCrater;
    state.counters["us/crater"] = seconds * 1e6 / perCrater;
    state.SetLabel(distinct ? "100 distinct craters" : "one crater repeated");
    allocsGoal.record(double(allocs) / perCrater);
}
BENCHMARK(BM_TerrainCrater50)->ArgName("distinct")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
