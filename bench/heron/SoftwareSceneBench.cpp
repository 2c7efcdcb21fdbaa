#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "SoftwareScene.h"
#include "heron/display/BitmapData.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/Graphics.h"
#include "heron/display/Stage.h"
#include "wren/graphics/cairo/Cairo.h"

namespace {

// One software frame of the reference scene (gradients, strokes, a 9-slice frame, a tile map, a
// masked sprite, a batch of rotated quads) into a 120 x 100 target. `Cached` draws an unchanged
// scene, so each vector recording is composited from its cache; `Redrawn` marks every recording
// changed first, so each frame also rasterises them all again.
void softwareFrame(benchmark::State& state, bool redraw) {
    auto stage = runtime::make<heron::display::Stage>();
    testsupport::SoftwareScene::build(*stage);
    stage->__update(false, true);
    auto target = runtime::make<heron::display::BitmapData>(testsupport::SoftwareScene::kWidth,
                                                            testsupport::SoftwareScene::kHeight, false, 0xFFFFFFFF);
    auto renderer = runtime::make<heron::display::CairoRenderer>(
        runtime::make<wren::graphics::cairo::Cairo>(*target->getSurface()));
    const auto markAll = [&] {
        for (const auto& child : *stage->__children)
            if (child->__graphics) child->__graphics->set___dirty(true);
    };
    renderer->__render(stage.get());  // warm: caches and pools reach their working size
    bench::AllocScope allocs;
    for (auto _ : state) {
        if (redraw) markAll();
        renderer->__render(stage.get());
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
}

void BM_SoftwareSceneCached(benchmark::State& state) { softwareFrame(state, false); }
void BM_SoftwareSceneRedrawn(benchmark::State& state) { softwareFrame(state, true); }

}  // namespace

BENCHMARK(BM_SoftwareSceneCached);
BENCHMARK(BM_SoftwareSceneRedrawn);
