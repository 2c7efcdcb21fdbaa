#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "runtime/ClassInfo.h"
#include "runtime/Json.h"
#include "runtime/Value.h"

namespace {

using runtime::Value;

const Value kNumbers[] = {Value(12345), Value(-0.75), Value(4294967297.5), Value(1e21), Value(true), Value()};

void BM_ValueToInt32(benchmark::State& state) {
    bench::AllocScope allocs;
    for (auto _ : state) {
        for (const Value& v : kNumbers) benchmark::DoNotOptimize(v.toInt32());
    }
    state.counters["allocs"] = static_cast<double>(allocs.count());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(kNumbers)));
}
BENCHMARK(BM_ValueToInt32);

void BM_ValueToFloat(benchmark::State& state) {
    bench::AllocScope allocs;
    for (auto _ : state) {
        for (const Value& v : kNumbers) benchmark::DoNotOptimize(v.toFloat());
    }
    state.counters["allocs"] = static_cast<double>(allocs.count());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(kNumbers)));
}
BENCHMARK(BM_ValueToFloat);

void BM_ValueToString(benchmark::State& state) {
    bench::AllocScope allocs;
    for (auto _ : state) {
        for (const Value& v : kNumbers) benchmark::DoNotOptimize(v.toString());
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(kNumbers)));
}
BENCHMARK(BM_ValueToString);

void BM_ValueCopyObject(benchmark::State& state) {
    Value v = Value::object();
    bench::AllocScope allocs;
    for (auto _ : state) {
        Value copy = v;
        benchmark::DoNotOptimize(copy);
    }
    state.counters["allocs"] = static_cast<double>(allocs.count());
}
BENCHMARK(BM_ValueCopyObject);

// The path a property tween takes every frame: a by-name write through the registry.
struct Tweened : runtime::Object {
    RUNTIME_CLASS(Tweened);
    double x = 0, y = 0, alpha = 1;
    int32_t frame = 0;
};
RUNTIME_REGISTER_CLASS(Tweened, "bench.Tweened", runtime::Object) {
    c.field("x", &Tweened::x).field("y", &Tweened::y).field("alpha", &Tweened::alpha).field("frame", &Tweened::frame);
}

void BM_SetFieldByName(benchmark::State& state) {
    Value v(runtime::make<Tweened>());
    double t = 0;
    bench::AllocScope allocs;
    for (auto _ : state) {
        v.setField("alpha", Value(t));
        t += 0.001;
    }
    state.counters["allocs"] = static_cast<double>(allocs.count());
}
BENCHMARK(BM_SetFieldByName);

void BM_JsonParseMap(benchmark::State& state) {
    std::string text = "{\"spawn\":[";
    for (int i = 0; i < 64; ++i) {
        if (i) text += ',';
        text += "{\"x\":" + std::to_string(i * 17) + ",\"y\":" + std::to_string(i * 0.5) + "}";
    }
    text += "]}";
    for (auto _ : state) benchmark::DoNotOptimize(runtime::json::parse(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParseMap);

}  // namespace
