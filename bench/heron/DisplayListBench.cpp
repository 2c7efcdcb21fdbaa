#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "heron/display/Graphics.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"

namespace {

using heron::display::DisplayObject;
using heron::display::Shape;
using heron::display::Sprite;

// 100 sprites of 99 shapes each under one root: 10,000 display objects, each with a 10 × 10
// recording, spread over a 1,000 × 1,000 area with a little rotation and scale at each level.
runtime::Ref<Sprite> makeTree() {
    auto root = runtime::make<Sprite>();
    for (int g = 0; g < 100; ++g) {
        auto group = runtime::make<Sprite>();
        group->set_x((g % 10) * 100.0);
        group->set_y((g / 10) * 100.0);
        group->set_rotation(g * 0.5);
        root->addChild(group.get());
        for (int i = 0; i < 99; ++i) {
            auto shape = runtime::make<Shape>();
            shape->get_graphics().__inflateBounds(0, 0);
            shape->get_graphics().__inflateBounds(10, 10);
            shape->set_x((i % 10) * 10.0);
            shape->set_y((i / 10) * 10.0);
            shape->set_scaleX(0.9);
            group->addChild(shape.get());
        }
    }
    root->__update(false, true);
    return root;
}

// The stage's per-frame pass with nothing changed since the last frame, as in a still scene.
void BM_DisplayListUpdate(benchmark::State& state) {
    auto root = makeTree();
    bench::AllocScope allocs;
    for (auto _ : state) {
        root->__update(false, true);
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] = static_cast<double>(allocs.count());
    state.counters["nodes"] = 10000;
}
BENCHMARK(BM_DisplayListUpdate)->Unit(benchmark::kMicrosecond);

// Every object moved since the last frame: the transform marks spread and the pass recomputes.
void BM_DisplayListUpdateAfterMoves(benchmark::State& state) {
    auto root = makeTree();
    std::vector<DisplayObject*> all;
    for (const auto& group : *root->__children) {
        all.push_back(group.get());
        for (const auto& shape : *group->__children) all.push_back(shape.get());
    }
    double x = 0;
    bench::AllocScope allocs;
    for (auto _ : state) {
        x += 0.25;
        for (DisplayObject* o : all) o->set_y(x);
        root->__update(false, true);
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] = static_cast<double>(allocs.count());
}
BENCHMARK(BM_DisplayListUpdateAfterMoves)->Unit(benchmark::kMicrosecond);

// The stage's pointer query: interactive objects only, collecting the hit chain. The point lies
// on one shape, so every other object is tested and missed.
void BM_DisplayListHitTest(benchmark::State& state) {
    auto root = makeTree();
    std::vector<DisplayObject*> stack;
    stack.reserve(16);
    bool hit = false;
    bench::AllocScope allocs;
    for (auto _ : state) {
        stack.clear();
        hit = root->__hitTest(5, 5, false, &stack, true, root.get());
        benchmark::DoNotOptimize(hit);
    }
    state.counters["allocs"] = static_cast<double>(allocs.count());
    state.counters["hit"] = hit ? 1 : 0;
}
BENCHMARK(BM_DisplayListHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
