// 10,000 property tweens (x and alpha, written through setters) advanced by their manager, beside
// a plain loop that advances the same timing and calls the same setters directly, in one run. The
// goal is at most twice the plain loop, and no allocation in a warm frame.
// Every frame of either side repeats the same work, so the ratio is that of each side's least round
// of four frames on this thread's processor clock (see Rounds.h). The sides take turns at going first: whichever
// ran second found the caches as the first left them, and under load the wall-time sums swung the
// ratio from 2 to 0.3. The sums' ratios are printed beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "AllocCounter.h"
#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "finch/tweens/FinTweenManager.h"
#include "finch/tweens/misc/VarTween.h"
#include "heron/geom/ColorTransform.h"
#include "runtime/ClassInfo.h"

namespace tween_bench {

// What a sprite does on these two properties: x marks the object for a new position, alpha is
// clamped and refreshes the colour transform when it changes.
class Mover : public runtime::Object {
    RUNTIME_CLASS(Mover);

    [[nodiscard]] double get_x() const { return x; }
    double set_x(double value) {
        if (value != x) dirty = true;
        return x = value;
    }
    [[nodiscard]] double get_alpha() const { return alpha; }
    double set_alpha(double value) {
        value = std::clamp(value, 0.0, 1.0);
        if (value == alpha) return alpha;
        alpha = value;
        colorTransform->alphaMultiplier = alpha;
        return alpha;
    }

    double x = 0;
    double alpha = 1;
    bool dirty = false;
    runtime::Ref<heron::geom::ColorTransform> colorTransform = runtime::make<heron::geom::ColorTransform>();
};

}  // namespace tween_bench

RUNTIME_REGISTER_CLASS(tween_bench::Mover, "bench.finch.Mover", runtime::Object) {
    using tween_bench::Mover;
    c.field("x", &Mover::x).field("alpha", &Mover::alpha);
    c.property("x", &Mover::get_x, &Mover::set_x).property("alpha", &Mover::get_alpha, &Mover::set_alpha);
}

namespace {

using finch::tweens::FinTweenManager;
using runtime::Ref;
using runtime::Value;
using tween_bench::Mover;

constexpr int kTweens = 10000;
constexpr double kStep = 1.0 / 60;
// Long enough that no tween finishes while the benchmark runs.
constexpr double kDuration = 1e6;

// The plain loop's own record of one run: the same timing fields a tween advances.
struct PlainRun {
    double secondsSinceStart = 0;
    double startX = 0, rangeX = 0, startAlpha = 0, rangeAlpha = 0;
    bool started = false;
};

const bench::Goal tweenRatioGoal("VarTweensBesidePlainLoop/ratio", 2);
const bench::Goal tweenAllocsGoal("VarTweensBesidePlainLoop/allocs_per_frame", 0);

void BM_VarTweensBesidePlainLoop(benchmark::State& state) {
    tweenRatioGoal.begin();
    tweenAllocsGoal.begin();
    auto manager = runtime::make<FinTweenManager>();
    std::vector<Ref<Mover>> tweened, plain;
    std::vector<PlainRun> runs(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        tweened.push_back(runtime::make<Mover>());
        plain.push_back(runtime::make<Mover>());
        Value values = Value::object();
        values.setField("x", Value(100.0 + i));
        values.setField("alpha", Value(0.0));
        manager->tween(Value(tweened.back()), values, kDuration);
        runs[i].rangeX = 100.0 + i;
        runs[i].rangeAlpha = 0;
    }
    // Warm: the start values are read in the first frame.
    manager->update(kStep);

    // The plain loop's side of a frame.
    const auto plainFrame = [&] {
        for (int i = 0; i < kTweens; ++i) {
            PlainRun& run = runs[i];
            Mover& m = *plain[i];
            run.secondsSinceStart += kStep;
            if (!run.started) {
                run.started = true;
                run.startX = m.get_x();
                run.rangeX -= run.startX;
                run.startAlpha = m.get_alpha();
                run.rangeAlpha -= run.startAlpha;
            }
            const double scale = std::max(run.secondsSinceStart, 0.0) / kDuration;
            m.set_x(run.startX + run.rangeX * scale);
            m.set_alpha(run.startAlpha + run.rangeAlpha * scale);
        }
        benchmark::ClobberMemory();
    };
    using Clock = std::chrono::steady_clock;
    Clock::duration tweenTime{}, plainTime{};
    bench::ThreadClock::duration tweenCpu{}, plainCpu{};
    bench::Rounds tweenFrames, plainFrames;
    uint64_t tweenAllocs = 0;
    int64_t pair = 0;
    // Each side's turn on the thread clock and the wall clock: kFramesPerRound frames, as the plain
    // loop's frame lasts little more than the shortest round the thread clock reads (Rounds.h).
    constexpr int kFramesPerRound = 4;
    for (auto _ : state) {
        const bool plainFirst = (pair++ & 1) != 0;
        for (const bool plainTurn : {plainFirst, !plainFirst}) {
            const auto c0 = bench::ThreadClock::now();
            const auto t0 = Clock::now();
            if (plainTurn) {
                for (int i = 0; i < kFramesPerRound; ++i) plainFrame();
            } else {
                bench::AllocScope allocs;
                for (int i = 0; i < kFramesPerRound; ++i) manager->update(kStep);
                tweenAllocs += allocs.count();
            }
            const auto t1 = Clock::now();
            const auto c1 = bench::ThreadClock::now();
            (plainTurn ? plainCpu : tweenCpu) += c1 - c0;
            (plainTurn ? plainTime : tweenTime) += t1 - t0;
            (plainTurn ? plainFrames : tweenFrames).add(c1 - c0);
        }
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerRound;
    const double tweenUs = std::chrono::duration<double, std::micro>(tweenTime).count() / frames;
    const double plainUs = std::chrono::duration<double, std::micro>(plainTime).count() / frames;
    state.counters["tweens_us/frame"] = tweenUs;
    state.counters["plain_us/frame"] = plainUs;
    state.counters["ratio_of_sums"] = tweenUs / plainUs;
    const double tweenCpuUs = std::chrono::duration<double, std::micro>(tweenCpu).count() / frames;
    const double plainCpuUs = std::chrono::duration<double, std::micro>(plainCpu).count() / frames;
    state.counters["ratio_cpu_of_sums"] = tweenCpuUs / plainCpuUs;
    state.counters["tweens_least_us"] = tweenFrames.leastMs() * 1e3 / kFramesPerRound;
    state.counters["plain_least_us"] = plainFrames.leastMs() * 1e3 / kFramesPerRound;
    const double ratio = bench::ratioOf(tweenFrames.leastMs(), plainFrames.leastMs());
    state.counters["ratio(goal<=2)"] = ratio;
    state.counters["allocs/frame"] = static_cast<double>(tweenAllocs) / frames;
    tweenRatioGoal.record(ratio);
    tweenAllocsGoal.record(state.counters["allocs/frame"]);
    manager->clear();
}
BENCHMARK(BM_VarTweensBesidePlainLoop)->Unit(benchmark::kMillisecond);

// Where the tweens' time goes: the same two writes per object through the class registry's
// setters (what a tween does by name) beside direct calls, in one run.
void BM_RegistryWritesBesideDirectCalls(benchmark::State& state) {
    std::vector<Ref<Mover>> movers;
    for (int i = 0; i < kTweens; ++i) movers.push_back(runtime::make<Mover>());
    const runtime::FieldInfo* x = Mover::classInfo().findField("x");
    const runtime::FieldInfo* alpha = Mover::classInfo().findField("alpha");
    using Clock = std::chrono::steady_clock;
    Clock::duration registryTime{}, directTime{};
    double v = 0;
    for (auto _ : state) {
        v += 1e-6;
        auto t0 = Clock::now();
        for (const Ref<Mover>& m : movers) {
            x->setter(*m, Value(v));
            alpha->setter(*m, Value(v));
        }
        auto t1 = Clock::now();
        for (const Ref<Mover>& m : movers) {
            m->set_x(v + 1);
            m->set_alpha(v + 1e-3);
        }
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        registryTime += t1 - t0;
        directTime += t2 - t1;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["registry_ns/object"] = std::chrono::duration<double, std::nano>(registryTime).count() / frames / kTweens;
    state.counters["direct_ns/object"] = std::chrono::duration<double, std::nano>(directTime).count() / frames / kTweens;
}
BENCHMARK(BM_RegistryWritesBesideDirectCalls)->Unit(benchmark::kMillisecond);

}  // namespace
