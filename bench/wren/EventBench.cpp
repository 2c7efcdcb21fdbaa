#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "wren/app/Event.h"

namespace {

struct Receiver : runtime::Object {
    int64_t total = 0;
    void onUpdate(int32_t ms) { total += ms; }
};

// One dispatch of the per-frame update event with 0, 1 and 8 bound-method listeners.
void BM_EventDispatch(benchmark::State& state) {
    wren::app::_Event_Int_Void event;
    Receiver receivers[8];
    for (int i = 0; i < state.range(0); ++i) {
        event.add(wren::app::_Event_Int_Void::Listener::bind(&receivers[i], &Receiver::onUpdate), false, i % 3);
    }
    event.dispatch(16);  // warm-up outside the measured loop
    bench::AllocScope allocs;
    for (auto _ : state) {
        event.dispatch(16);
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] = static_cast<double>(allocs.count());
    benchmark::DoNotOptimize(receivers[0].total);
}
BENCHMARK(BM_EventDispatch)->Arg(0)->Arg(1)->Arg(8);

}  // namespace
