// The framework's per-step member walk beside a plain loop doing the same integration on the same
// objects, in one run: the group update (flags, virtual update, the object's half-step motion
// through its points' setters) should cost at most twice the plain loop and allocate nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "AllocCounter.h"
#include "Goal.h"
#include "Rounds.h"
#include "finch/FinObject.h"
#include "finch/FinState.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/math/FinVelocity.h"

namespace {

using finch::FinObject;
using finch::FinState;
using finch::math::FinVelocity;
using runtime::make;
using runtime::Ref;

constexpr double kStep = 1.0 / 60;

// 10,000 objects in one state: velocity, acceleration on two of three, drag on all, a tenth killed.
Ref<FinState> movingState(std::vector<FinObject*>& objects, int count) {
    auto state = make<FinState>();
    for (int i = 0; i < count; ++i) {
        auto o = make<FinObject>(i % 100, i / 100.0, 8, 8);
        o->velocity->set(30 + i % 7, -20 + i % 5);
        if (i % 3 != 0) o->acceleration->set(5, 9.8);
        o->drag->set(4, 4);
        o->angularVelocity = 10;
        if (i % 10 == 0) o->kill();
        state->add(o);
        objects.push_back(o.get());
    }
    return state;
}

// What the group update does for each member, written out on the fields.
void plainStep(const std::vector<FinObject*>& objects, double dt) {
    for (FinObject* o : objects) {
        if (!o->exists || !o->active) continue;
        o->last->x = o->x;
        o->last->y = o->y;
        double old = o->angularVelocity;
        double h = (FinVelocity::computeVelocity(old, o->angularAcceleration, o->angularDrag, o->maxAngular, dt) - old) * 0.5;
        o->angularVelocity = old + h;
        o->angle += o->angularVelocity * dt;
        o->angularVelocity += h;
        old = o->velocity->x;
        h = (FinVelocity::computeVelocity(old, o->acceleration->x, o->drag->x, o->maxVelocity->x, dt) - old) * 0.5;
        double m = old + h;
        o->velocity->x = m + h;
        o->x += m * dt;
        old = o->velocity->y;
        h = (FinVelocity::computeVelocity(old, o->acceleration->y, o->drag->y, o->maxVelocity->y, dt) - old) * 0.5;
        m = old + h;
        o->velocity->y = m + h;
        o->y += m * dt;
        o->wasTouching = o->touching;
        o->touching = 0;
    }
}

const bench::Goal groupRatioGoal("GroupStepBesidePlainLoop/ratio", 2);
const bench::Goal groupAllocsGoal("GroupStepBesidePlainLoop/allocs_per_step", 0);

void BM_GroupStepBesidePlainLoop(benchmark::State& state) {
    groupRatioGoal.begin();
    groupAllocsGoal.begin();
    std::vector<FinObject*> objects;
    Ref<FinState> moving = movingState(objects, static_cast<int>(state.range(0)));
    moving->tryUpdate(kStep);  // warm
    plainStep(objects, kStep);
    using Clock = std::chrono::steady_clock;
    // Each side's mean step on the wall clock: the ratio of their sums.
    bench::Rounds group(bench::wallClock()), plain(bench::wallClock());
    uint64_t groupAllocs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        bench::AllocScope allocs;
        moving->tryUpdate(kStep);
        groupAllocs += allocs.count();
        auto t1 = Clock::now();
        plainStep(objects, kStep);
        auto t2 = Clock::now();
        group.add(t1 - t0);
        plain.add(t2 - t1);
        benchmark::DoNotOptimize(objects.front()->x);
    }
    const double ratio = bench::ratioOf(group.meanMs(), plain.meanMs());
    state.counters["group_us"] = group.meanMs() * 1000;
    state.counters["plain_us"] = plain.meanMs() * 1000;
    state.counters["ratio"] = ratio;
    state.counters["goal"] = 2.0;
    state.counters["allocs/step"] = static_cast<double>(groupAllocs) / static_cast<double>(state.iterations());
    groupRatioGoal.record(ratio);
    groupAllocsGoal.record(state.counters["allocs/step"]);
}
BENCHMARK(BM_GroupStepBesidePlainLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Adding N fresh objects to a state: the duplicate test and the free-slot search must not walk the
// list, so the time per add stays flat from 1,000 to 10,000.
void BM_StateAdds(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Ref<FinObject>> objects;
    for (int i = 0; i < count; ++i) objects.push_back(make<FinObject>());
    for (auto _ : state) {
        auto target = make<FinState>();
        for (const auto& o : objects) target->add(o);
        benchmark::DoNotOptimize(target->length);
        state.PauseTiming();
        target = nullptr;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StateAdds)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

const bench::Goal ringAllocsGoal("RingRecycle/allocs", 0);

// A full bounded group turning over: each recycle revives the next member, allocating nothing.
void BM_RingRecycle(benchmark::State& state) {
    ringAllocsGoal.begin();
    auto ring = make<finch::group::FinTypedGroup>(static_cast<int32_t>(state.range(0)));
    finch::group::FinTypedGroup::Factory factory = [] { return Ref<finch::FinBasic>(make<FinObject>()); };
    for (int64_t i = 0; i < state.range(0); ++i) ring->recycle(nullptr, factory);
    const bench::AllocScope scope;
    for (auto _ : state) {
        Ref<finch::FinBasic> next = ring->recycle(nullptr, factory);
        next->kill();
        benchmark::DoNotOptimize(next.get());
    }
    // Read once, before the counter's own entry is made.
    const auto allocs = static_cast<double>(scope.count());
    state.counters["allocs"] = benchmark::Counter(allocs, benchmark::Counter::kAvgIterations);
    ringAllocsGoal.record(allocs);
}
BENCHMARK(BM_RingRecycle)->Arg(1000);

}  // namespace
