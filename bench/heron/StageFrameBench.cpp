#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "heron/Lib.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/events/Event.h"
#include "wren/graphics/RenderContext.h"

namespace {

using heron::display::Sprite;
using heron::display::Stage;

// One stage frame without a renderer: the "enterFrame", "frameConstructed" and "exitFrame"
// broadcasts, the per-frame hook over the whole list and the update pass. Every sprite listens
// for "enterFrame" and moves a little in it, so each frame also recomputes every transform.
void BM_StageFrame(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    auto stage = runtime::make<Stage>(nullptr, 0xFFFFFF);
    auto layer = runtime::make<Sprite>();
    stage->addChild(layer.get());
    for (int i = 0; i < count; ++i) {
        auto sprite = runtime::make<Sprite>();
        sprite->set_x(i % 100);
        sprite->set_y(i / 100);
        Sprite* raw = sprite.get();
        sprite->addEventListener("enterFrame", [raw](heron::events::Event&) { raw->set_x(raw->get_x() + 1); });
        layer->addChild(raw);
    }
    const runtime::Ref<wren::graphics::RenderContext> noContext;
    stage->__onWrenRender(noContext);  // the first frame makes the three reusable frame events
    bench::AllocScope allocs;
    for (auto _ : state) {
        stage->__onWrenUpdate(16);
        stage->__onWrenRender(noContext);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocs.count()),
                                                        benchmark::Counter::kAvgIterations);
    state.counters["sprites"] = count;
    stage->removeChild(layer.get());
}
BENCHMARK(BM_StageFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
