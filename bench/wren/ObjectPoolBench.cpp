#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "wren/utils/ObjectPool.h"

namespace {

struct Scratch : runtime::Object {
    double x = 0, y = 0, width = 0, height = 0;
};

// Borrow-and-return as the drawing routines do it: `state.range(0)` objects in flight at once.
void BM_ObjectPoolGetRelease(benchmark::State& state) {
    using Pool = wren::utils::ObjectPool<Scratch>;
    auto pool = runtime::make<Pool>([]() { return runtime::make<Scratch>(); }, [](Scratch* s) { s->x = s->y = s->width = s->height = 0; });
    const auto inFlight = static_cast<size_t>(state.range(0));
    std::vector<runtime::Ref<Scratch>> held(inFlight);
    // Warm-up: the pool makes its objects and list nodes once.
    for (auto& h : held) h = pool->get();
    for (auto& h : held) pool->release(std::exchange(h, nullptr));
    bench::AllocScope allocs;
    for (auto _ : state) {
        for (auto& h : held) h = pool->get();
        for (auto& h : held) {
            h->width = 1;
            pool->release(std::exchange(h, nullptr));
        }
    }
    state.counters["allocs"] = static_cast<double>(allocs.count());
}
BENCHMARK(BM_ObjectPoolGetRelease)->Arg(1)->Arg(2)->Arg(8);

}  // namespace
