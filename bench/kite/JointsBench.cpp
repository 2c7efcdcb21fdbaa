// The world step with joints: a chain of 100 boxes hanging from a fixed pin by pivot joints,
// swinging under gravity (1/60 s steps, 10 and 10 iterations). Reports heap allocations per step
// once the pools are warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "kite/constraint/ConstraintList.h"
#include "kite/constraint/PivotJoint.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "kite_impl/space/KI_Space.h"

namespace {

using runtime::Ref;

struct ChainScene {
    std::unique_ptr<kite_impl::space::KI_Space> space = std::make_unique<kite_impl::space::KI_Space>();

    explicit ChainScene(int links) {
        space->gravityy = 600;
        Ref<kite::phys::Body> prev = body(kite::phys::BodyType::get_STATIC(), 0, 0);
        double prevHalf = 0;
        for (int i = 0; i < links; ++i) {
            // Laid out sideways so the chain falls and swings rather than hanging still.
            auto link = body(kite::phys::BodyType::get_DYNAMIC(), 10 + 20.0 * i, 0);
            std::vector<Ref<kite::geom::Vec2>> vs;
            for (auto [x, y] : {std::pair{-9.0, -2.0}, {9.0, -2.0}, {9.0, 2.0}, {-9.0, 2.0}})
                vs.push_back(runtime::make<kite::geom::Vec2>(x, y));
            (void)link->get_shapes()->push(runtime::make<kite::shape::Polygon>(vs).get());
            auto a1 = kite::geom::Vec2::get(prevHalf, 0, true);
            auto a2 = kite::geom::Vec2::get(-10, 0, true);
            auto j = runtime::make<kite::constraint::PivotJoint>(prev.get(), link.get(), a1.get(), a2.get());
            (void)space->wrap_constraints->push(j.get());
            prev = link;
            prevHalf = 10;
        }
    }

    Ref<kite::phys::Body> body(const Ref<kite::phys::BodyType>& type, double x, double y) {
        auto pos = runtime::make<kite::geom::Vec2>(x, y);
        auto b = runtime::make<kite::phys::Body>(type, pos.get());
        (void)space->wrap_bodies->push(b.get());
        return b;
    }
};

void BM_Chain100Step(benchmark::State& state) {
    ChainScene scene(100);
    for (int i = 0; i < 1200; ++i) scene.space->step(1.0 / 60, 10, 10);  // pools warm
    uint64_t allocs = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        scene.space->step(1.0 / 60, 10, 10);
        allocs += scope.count();
        ++steps;
    }
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(steps));
}
BENCHMARK(BM_Chain100Step)->Unit(benchmark::kMicrosecond);

}  // namespace
