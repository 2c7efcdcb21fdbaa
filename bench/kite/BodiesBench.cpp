// Bodies and shapes: reading a polygon's vertices through its public list (no allocation per
// read), building a terrain-sized polygon, making polygons of 1,000 and 20,000 vertices in turns,
// revalidating a body after it moved, and generating the contacts of a polygon pair. The sizes of
// the hot records are reported as counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "kite/geom/Vec2.h"
#include "kite/geom/Vec2List.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/geom/KI_Collide.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Edge.h"
#include "kite_impl/shape/KI_Polygon.h"
#include "kite_impl/util/KI_Vec2List.h"

namespace {

runtime::Ref<kite::shape::Polygon> ringPolygon(int64_t n) {
    std::vector<runtime::Ref<kite::geom::Vec2>> vs;
    for (int64_t i = 0; i < n; ++i) {
        const double a = 2 * 3.141592653589793 * double(i) / double(n);
        vs.push_back(runtime::make<kite::geom::Vec2>(100 * std::cos(a), 100 * std::sin(a)));
    }
    return runtime::make<kite::shape::Polygon>(vs);
}

const bench::Goal vertexReadGoals[] = {{"PolygonVertexReads/800/allocs", 0}, {"PolygonVertexReads/20000/allocs", 0}};

void BM_PolygonVertexReads(benchmark::State& state) {
    const bench::Goal allocsGoal = bench::Goal::declared("PolygonVertexReads/" + std::to_string(state.range(0)) + "/allocs");
    allocsGoal.begin();
    auto p = ringPolygon(state.range(0));
    auto list = p->get_localVerts();
    uint64_t allocs = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        double sum = 0;
        const int32_t n = list->get_length();
        for (int32_t i = 0; i < n; ++i) sum += list->at(i)->get_x();
        benchmark::DoNotOptimize(sum);
        allocs += scope.count();
    }
    state.counters["allocs/iter"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    allocsGoal.record(double(allocs));
    state.counters["sizeof KI_Vec2"] = double(sizeof(kite_impl::geom::KI_Vec2));
    state.counters["sizeof KI_Vec2List"] = double(sizeof(kite_impl::util::KI_Vec2List));
    state.counters["sizeof KI_Edge"] = double(sizeof(kite_impl::shape::KI_Edge));
    state.counters["sizeof KI_Body"] = double(sizeof(kite_impl::phys::KI_Body));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolygonVertexReads)->Arg(800)->Arg(20000);

void BM_PolygonBuild(benchmark::State& state) {
    for (auto _ : state) {
        auto p = ringPolygon(state.range(0));
        p->ki_inner_zn->validate_laxi();
        benchmark::DoNotOptimize(p->ki_inner_zn->area);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolygonBuild)->Arg(800)->Arg(20000);

const bench::Goal polygonMakeGoal("PolygonMake/20000_over_1000", 30);

// Making a polygon from its vertices costs a fixed time a vertex: 20 times the vertices may take
// at most 30 times as long. A round makes 20,000 vertices' worth of polygons of one size and keeps
// them until it ends, so that both sizes work on as much memory and neither is judged by the
// caches alone. Each iteration runs a round of each size, taking turns at going first, so that both
// sizes see the same moments of the machine's load; a size's figure is the median of its rounds'
// processor time a polygon, which neither a round that lost its core nor the rare early round
// that runs several times faster than the rest can move.
void BM_PolygonMake(benchmark::State& state) {
    polygonMakeGoal.begin();
    std::vector<runtime::Ref<kite::shape::Polygon>> made;
    made.reserve(20);
    const auto round = [&made](int64_t n, bench::Rounds& rounds) {
        const int64_t count = 20000 / n;
        const auto start = bench::ThreadClock::now();
        for (int64_t i = 0; i < count; ++i) made.push_back(ringPolygon(n));
        rounds.add(bench::ThreadClock::now() - start);
        made.clear();
    };
    bench::Rounds small;
    bench::Rounds large;
    int64_t pairs = 0;
    for (auto _ : state) {
        const bool largeFirst = (pairs++ & 1) != 0;
        if (largeFirst) round(20000, large);
        round(1000, small);
        if (!largeFirst) round(20000, large);
    }
    // A round of the small size makes 20 polygons, of the large size one.
    const double smallMedianMs = small.medianMs() / 20;
    const double largeMedianMs = large.medianMs();
    state.counters["1000_median_ms"] = smallMedianMs;
    state.counters["20000_median_ms"] = largeMedianMs;
    polygonMakeGoal.record(bench::ratioOf(largeMedianMs, smallMedianMs));
    state.SetItemsProcessed(state.iterations() * 2 * 20000);
}
BENCHMARK(BM_PolygonMake)->Iterations(101)->Unit(benchmark::kMillisecond);

const bench::Goal revalidateGoals[] = {{"BodyMoveRevalidate/800/allocs", 0}, {"BodyMoveRevalidate/20000/allocs", 0}};

// A moved body brings its box, world vertices and edge axes up to date: no allocation.
void BM_BodyMoveRevalidate(benchmark::State& state) {
    const bench::Goal allocsGoal = bench::Goal::declared("BodyMoveRevalidate/" + std::to_string(state.range(0)) + "/allocs");
    allocsGoal.begin();
    auto b = runtime::make<kite::phys::Body>();
    auto p = ringPolygon(state.range(0));
    (void)b->get_shapes()->push(p.get());
    auto pos = b->get_position();
    auto* z = b->ki_inner;
    // Up to date once before the moves: the first validation lays out the polygon's side block.
    z->aabb_validate();
    p->ki_inner_zn->validate_gaxi();
    uint64_t allocs = 0;
    double x = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        pos->set_x(x += 1);
        z->aabb_validate();
        p->ki_inner_zn->validate_gaxi();
        benchmark::DoNotOptimize(z->aabb->maxx);
        allocs += scope.count();
    }
    state.counters["allocs/iter"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    allocsGoal.record(double(allocs));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BodyMoveRevalidate)->Arg(800)->Arg(20000);

}  // namespace

namespace {

// Contact generation for one pair of touching polygons per iteration, contacts found again.
void BM_PolygonContactPerPair(benchmark::State& state) {
    auto lower = ringPolygon(4), upper = ringPolygon(state.range(0));
    auto b1 = runtime::make<kite::phys::Body>(), b2 = runtime::make<kite::phys::Body>();
    (void)b1->get_shapes()->push(lower.get());
    (void)b2->get_shapes()->push(upper.get());
    b2->get_position()->set_y(150);
    lower->ki_inner_zn->validate_gaxi();
    upper->ki_inner_zn->validate_gaxi();
    kite_impl::dynamics::KI_ColArbiter arb;
    uint64_t allocs = 0;
    int64_t touching = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        touching += kite_impl::geom::KI_Collide::contactCollide(lower->ki_inner, upper->ki_inner, &arb, false);
        allocs += scope.count();
    }
    state.counters["allocs/iter"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    state.counters["touching"] = benchmark::Counter(double(touching), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PolygonContactPerPair)->Arg(4)->Arg(8)->Arg(32);

}  // namespace
