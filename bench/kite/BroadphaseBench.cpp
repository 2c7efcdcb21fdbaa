// Broad phase on a game-like terrain: 4,000 static boxes packed in a grid, 100 moving bodies among
// them. Inserting the terrain, one step's pair update, and a terrain re-carve (200 boxes out and
// back in), for the tree and the sweep phase; allocations per iteration are counted.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "AllocCounter.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "kite/space/Broadphase.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Polygon.h"
#include "kite_impl/space/KI_Broadphase.h"
#include "kite_impl/space/KI_DynAABBPhase.h"
#include "kite_impl/space/KI_Space.h"
#include "kite_impl/space/KI_SweepPhase.h"

namespace {

using runtime::Ref;
using kite_impl::shape::KI_Shape;

Ref<kite::shape::Polygon> boxShape(double h) {
    std::vector<Ref<kite::geom::Vec2>> vs{runtime::make<kite::geom::Vec2>(-h, -h), runtime::make<kite::geom::Vec2>(h, -h),
                                          runtime::make<kite::geom::Vec2>(h, h), runtime::make<kite::geom::Vec2>(-h, h)};
    return runtime::make<kite::shape::Polygon>(vs);
}

kite_impl::dynamics::KI_Arbiter* noArbiter(KI_Shape*, KI_Shape*, bool, kite_impl::dynamics::KI_Arbiter*) { return nullptr; }

struct Terrain {
    std::unique_ptr<kite_impl::space::KI_Space> space;
    std::vector<Ref<kite::phys::Body>> statics, movers;
    std::vector<double> vx, vy;
    int steps = 0;

    explicit Terrain(bool sweep, int moving)
        : space(std::make_unique<kite_impl::space::KI_Space>(
              sweep ? kite::space::Broadphase::get_SWEEP_AND_PRUNE().get() : nullptr)) {
        for (int row = 0; row < 40; ++row)
            for (int col = 0; col < 100; ++col) statics.push_back(add(col * 10.0, 300 + row * 10.0, 5, true));
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> x(0, 1000), y(250, 330), v(-2, 2);
        for (int i = 0; i < moving; ++i) {
            movers.push_back(add(x(rng), y(rng), 4, false));
            vx.push_back(v(rng));
            vy.push_back(v(rng));
        }
        pairs();
    }

    Ref<kite::phys::Body> add(double x, double y, double h, bool isStatic) {
        auto p = runtime::make<kite::geom::Vec2>(x, y);
        auto b = runtime::make<kite::phys::Body>(isStatic ? kite::phys::BodyType::get_STATIC() : nullptr, p.get());
        (void)b->get_shapes()->push(boxShape(h).get());
        (void)space->wrap_bodies->push(b.get());
        return b;
    }

    kite_impl::space::KI_Broadphase* bp() const { return space->bphase.get(); }

    void pairs() const {
        space->validation();
        kite_impl::space::KI_PairHandler h = &noArbiter;
        if (bp()->is_sweep)
            bp()->sweep->findPairs(h);
        else
            bp()->dynab->findPairs(h);
    }

    // Every 100 steps the movers turn back, so the pair counts repeat and the pools warm up.
    void moveAll() {
        if (++steps % 100 == 0)
            for (size_t i = 0; i < movers.size(); ++i) {
                vx[i] = -vx[i];
                vy[i] = -vy[i];
            }
        for (size_t i = 0; i < movers.size(); ++i) {
            auto* z = movers[i]->ki_inner;
            z->posx += vx[i];
            z->posy += vy[i];
            KI_Shape* s = z->shapes.head->elt;
            s->polygon->invalidate_gverts();
        }
    }

    static KI_Shape* shapeOf(const Ref<kite::phys::Body>& b) { return b->ki_inner->shapes.head->elt; }
};

void report(benchmark::State& state, uint64_t allocs, uint64_t warmRuns) {
    state.counters["allocs/iter (warm)"] =
        benchmark::Counter(double(allocs) / double(std::max<uint64_t>(1, state.iterations() - warmRuns)));
}

// The terrain's shapes go in and are placed; between iterations they are taken out again.
void BM_InsertStaticBoxes(benchmark::State& state) {
    Terrain t(state.range(0) != 0, 0);
    uint64_t allocs = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& b : t.statics) t.bp()->remove(Terrain::shapeOf(b));
        state.ResumeTiming();
        bench::AllocScope scope;
        for (auto& b : t.statics) t.bp()->insert(Terrain::shapeOf(b));
        t.pairs();
        if (runs++ > 0) allocs += scope.count();
    }
    report(state, allocs, 1);
    state.SetItemsProcessed(state.iterations() * int64_t(t.statics.size()));
}
BENCHMARK(BM_InsertStaticBoxes)->Arg(0)->Arg(1)->ArgName("sweep")->Unit(benchmark::kMicrosecond);

void BM_StepPairUpdate(benchmark::State& state) {
    Terrain t(state.range(0) != 0, 100);
    for (int i = 0; i < 200; ++i) {
        t.moveAll();
        t.pairs();
    }
    uint64_t allocs = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        t.moveAll();
        t.pairs();
        allocs += scope.count();
    }
    report(state, allocs, 0);
}
BENCHMARK(BM_StepPairUpdate)->Arg(0)->Arg(1)->ArgName("sweep")->Unit(benchmark::kMicrosecond);

// 200 terrain boxes next to each other (a crater) leave and come back, then one pair update.
void BM_TerrainRecarve(benchmark::State& state) {
    Terrain t(state.range(0) != 0, int(state.range(1)));
    uint64_t allocs = 0, runs = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        for (int i = 0; i < 200; ++i) t.bp()->remove(Terrain::shapeOf(t.statics[size_t(i / 20 * 100 + 40 + i % 20)]));
        for (int i = 0; i < 200; ++i) t.bp()->insert(Terrain::shapeOf(t.statics[size_t(i / 20 * 100 + 40 + i % 20)]));
        t.pairs();
        if (runs++ > 1) allocs += scope.count();
    }
    report(state, allocs, 2);
}
BENCHMARK(BM_TerrainRecarve)->Args({0, 100})->Args({1, 100})->Args({0, 0})->ArgNames({"sweep", "moving"})->Unit(benchmark::kMicrosecond);

}  // namespace
