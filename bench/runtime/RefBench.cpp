#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "runtime/Ref.h"

namespace {

struct Node : runtime::Object {
    int value = 0;
};

void BM_RefCopy(benchmark::State& state) {
    auto node = runtime::make<Node>();
    bench::AllocScope allocs;
    for (auto _ : state) {
        runtime::Ref<Node> copy = node;
        benchmark::DoNotOptimize(copy.get());
    }
    state.counters["allocs"] = static_cast<double>(allocs.count());
}
BENCHMARK(BM_RefCopy);

void BM_MakeAndRelease(benchmark::State& state) {
    for (auto _ : state) {
        auto node = runtime::make<Node>();
        benchmark::DoNotOptimize(node.get());
    }
}
BENCHMARK(BM_MakeAndRelease);

}  // namespace
