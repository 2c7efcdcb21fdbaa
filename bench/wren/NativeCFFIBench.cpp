#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "native/events/EventManagers.h"
#include "runtime/NativeEntry.h"
#include "runtime/Value.h"
#include "wren/_internal/backend/native/KeyEventInfo.h"
#include "wren/_internal/backend/native/NativeCFFI.h"

namespace {

using runtime::Value;
using wren::_internal::backend::native::KeyEventInfo;
using wren::_internal::backend::native::NativeCFFI;

// A call through a bound slot: one indirect call.
void BM_SlotCall(benchmark::State& state) {
    const auto* entry = runtime::native::findEntry("wren_system_get_timer");
    NativeCFFI::setSlot_("wren_system_get_timer", entry->function);
    bench::AllocScope allocs;
    for (auto _ : state) benchmark::DoNotOptimize(NativeCFFI::wren_system_get_timer());
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SlotCall);

// What the table saves: finding the entry by name on every call.
void BM_LookupEveryCall(benchmark::State& state) {
    for (auto _ : state) {
        const auto* entry = runtime::native::findEntry("wren_system_get_timer");
        auto fn = reinterpret_cast<runtime::native::FunctionType<"d">>(entry->function);
        benchmark::DoNotOptimize(fn());
    }
}
BENCHMARK(BM_LookupEveryCall);

// One key event written field by field into the program's record, then its handler called.
void BM_KeyEventDelivery(benchmark::State& state) {
    using native::events::EventKind;
    auto record = runtime::make<KeyEventInfo>();
    int64_t handled = 0;
    native::events::registerManager(EventKind::Key, Value(runtime::DynamicFunction([&](std::span<const Value>) -> Value {
                                        ++handled;
                                        return {};
                                    })),
                                    Value(record));
    bench::AllocScope allocs;
    for (auto _ : state) {
        native::events::deliver(EventKind::Key,
                                {{"type", 0}, {"windowID", 1}, {"keyCode", 13.0}, {"modifier", 0x0100}});
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(handled);
    native::events::clearManagers();
}
BENCHMARK(BM_KeyEventDelivery);

}  // namespace
