// The steps of the soak (the computer against the key bot, stage after stage through the panels
// by mouse), each timed whole: input, update and draw, without the read-back of the picture. The
// 99th percentile of the stepping thread's processor time (a busy machine still lengthens it) is
// reported against its limit of 8 ms as `of_limit`, beside the wall time's (`wall_p99_ms`);
// two minutes of game time by default, QUOBBLER_SOAK_SECONDS for another span.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Goal.h"
#include "Rounds.h"
#include "game/GameHarness.h"
#include "game/Soak.h"

namespace {

constexpr double kLimitMs = 8.0;

const bench::Goal p99Goal("SoakStep/p99_ms", kLimitMs);

void BM_SoakStep(benchmark::State& state) {
    p99Goal.begin();
    const char* asked = std::getenv("QUOBBLER_SOAK_SECONDS");
    const double seconds = asked ? std::atof(asked) : 120;
    testsupport::GameHarness game;
    if (!game.start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    game.readBack(false);
    testsupport::SoakReport report;
    for (auto _ : state) report = testsupport::Soak(game).run(seconds);
    if (!report.stuck.empty() || !report.nonFinite.empty()) {
        state.SkipWithError((report.stuck + report.nonFinite).c_str());
        return;
    }
    // Each step is a round on the stepping thread's processor clock (see Rounds.h).
    bench::Rounds steps(bench::threadClock(), report.stepMs.size());
    for (const double ms : report.stepMs) steps.addSeconds(ms / 1000);
    const double p99 = steps.percentileMs(99);
    state.counters["steps"] = static_cast<double>(report.stepMs.size());
    state.counters["stages"] = report.stages;
    state.counters["p50_ms"] = steps.percentileMs(50);
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = steps.percentileMs(100);
    state.counters["steps left out"] = static_cast<double>(steps.leftOut());
    state.counters["wall_p99_ms"] = testsupport::SoakReport::percentile(report.stepWallMs, 99);
    state.counters["of_limit"] = p99 / kLimitMs;
    p99Goal.record(p99);
}
BENCHMARK(BM_SoakStep)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
