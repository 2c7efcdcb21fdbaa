#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "Goal.h"
#include "heron/events/Event.h"
#include "heron/events/EventDispatcher.h"
#include "heron/geom/Matrix.h"

namespace {

using heron::events::Event;
using heron::events::EventDispatcher;

const bench::Goal dispatchGoals[] = {{"DispatchEvent/1/allocs", 0}, {"DispatchEvent/10/allocs", 0}};

// One type with N listeners, dispatched over and over with the same event, as the stage does with
// "enterFrame": no nesting and no list change, so a warm dispatch allocates nothing. The first
// dispatch is the warm-up: it makes what every later one reuses.
void BM_DispatchEvent(benchmark::State& state) {
    const bench::Goal allocsGoal = bench::Goal::declared("DispatchEvent/" + std::to_string(state.range(0)) + "/allocs");
    allocsGoal.begin();
    auto dispatcher = runtime::make<EventDispatcher>();
    int64_t calls = 0;
    for (int64_t i = 0; i < state.range(0); ++i) {
        dispatcher->addEventListener("enterFrame", [&calls](Event&) { ++calls; }, false, static_cast<int32_t>(i));
    }
    auto event = runtime::make<Event>("enterFrame");
    (void)dispatcher->__dispatchEvent(*event);
    calls = 0;
    const bench::AllocScope scope;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dispatcher->__dispatchEvent(*event));
    }
    // Read once, before the counters' own entries are made.
    const auto allocs = static_cast<double>(scope.count());
    state.counters["allocs"] = allocs;
    state.counters["calls/iter"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
    allocsGoal.record(allocs);
}
BENCHMARK(BM_DispatchEvent)->Arg(1)->Arg(10);

void BM_MatrixConcat(benchmark::State& state) {
    heron::geom::Matrix m(1.0000001, 0.0001, -0.0001, 0.9999999, 0.5, -0.5);
    const heron::geom::Matrix step(0.9999999, 0.0001, -0.0001, 1.0000001, -0.5, 0.5);
    bench::AllocScope allocs;
    for (auto _ : state) {
        m.concat(step);
        benchmark::DoNotOptimize(m.a);
    }
    state.counters["allocs"] = static_cast<double>(allocs.count());
}
BENCHMARK(BM_MatrixConcat);

void BM_MatrixInvert(benchmark::State& state) {
    heron::geom::Matrix m(2, 0.5, -0.25, 3, 10, 20);
    bench::AllocScope allocs;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.invert().a);
    }
    state.counters["allocs"] = static_cast<double>(allocs.count());
}
BENCHMARK(BM_MatrixInvert);

}  // namespace
