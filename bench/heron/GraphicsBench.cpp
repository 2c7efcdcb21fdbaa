#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocCounter.h"
#include "heron/_Vector/FloatVector.h"
#include "heron/display/Graphics.h"
#include "heron/display/Shader.h"
#include "heron/display/Sprite.h"

namespace {

// One camera frame as the framework records it: clear, blend mode, shader fill and one batch of
// 10,000 sprites (4 rectangle values and a 6-value matrix each, no index list).
void BM_GraphicsDrawQuads10000(benchmark::State& state) {
    constexpr int32_t quads = 10000;
    auto canvas = runtime::make<heron::display::Sprite>();
    heron::display::Graphics& graphics = canvas->get_graphics();
    auto rects = runtime::make<heron::_Vector::FloatVector>();
    auto transforms = runtime::make<heron::_Vector::FloatVector>();
    for (int32_t i = 0; i < quads; ++i) {
        for (double v : {0.0, 0.0, 16.0, 16.0}) rects->push(v);
        const double angle = i * 0.001;
        for (double v : {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), (i % 100) * 12.0,
                         (i / 100) * 7.0})
            transforms->push(v);
    }
    auto shader = runtime::make<heron::display::Shader>();
    const auto frame = [&] {
        graphics.clear();
        graphics.overrideBlendMode(10);
        graphics.beginShaderFill(shader);
        graphics.drawQuads(rects, nullptr, transforms);
    };
    frame();  // warm: the command arrays and the pools reach their working size
    bench::AllocScope allocs;
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(graphics.__bounds.get());
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
    state.counters["quads"] = quads;
    state.SetItemsProcessed(state.iterations() * quads);
}
BENCHMARK(BM_GraphicsDrawQuads10000);

}  // namespace
