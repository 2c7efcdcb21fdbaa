// Speed of the public physics interface's own machinery: building a vertex list by pushes (which
// must stay linear: the list keeps its tail across validation) and the pooled vector factory
// (no allocation once the pools are warm).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocCounter.h"
#include "Goal.h"
#include "kite/geom/Vec2.h"
#include "kite/geom/Vec2List.h"

namespace {

using kite::geom::Vec2;

// A list of n vectors built by n pushes (each appends at the end), as a polygon's vertex list is.
void BM_Vec2ListPushBuild(benchmark::State& state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        auto list = runtime::make<kite::geom::Vec2List>();
        for (int64_t i = 0; i < n; ++i) (void)list->push(Vec2::get(double(i), 0).get());
        benchmark::DoNotOptimize(list->get_length());
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Vec2ListPushBuild)->RangeMultiplier(4)->Range(1000, 16000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

const bench::Goal vec2AllocsGoal("Vec2GetDispose/allocs", 0);

// 1,000,000 get/dispose pairs per iteration, counted for allocations after one warm-up pair.
void BM_Vec2GetDispose(benchmark::State& state) {
    vec2AllocsGoal.begin();
    Vec2::get(0, 0)->dispose();  // warms the handle and record pools
    uint64_t allocs = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        for (int i = 0; i < 1000000; ++i) {
            auto v = Vec2::get(i, 1, true);
            benchmark::DoNotOptimize(v->ki_inner);
            v->dispose();
        }
        allocs += scope.count();
    }
    state.counters["allocs/iter"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    vec2AllocsGoal.record(double(allocs));
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_Vec2GetDispose)->Unit(benchmark::kMillisecond);

}  // namespace
