// A steady stage with four actors standing on a floor, the player's turn running and its aim
// marker shown, through the whole program as the game harness runs it:
// - the whole frame: the native loop's pass with the framework's update step and the draw (the
//   harness also reads every frame back from the GL context);
// - the stage's own step: the physics world's step and the play state's update (actors, shots,
//   indicators, turn logic), the part of the frame this game adds, which must not allocate.
// Reported: ms and heap allocations per frame or step.
#include <benchmark/benchmark.h>

#include <chrono>

#include "AllocCounter.h"
#include "game/PlayStageFixture.h"
#include "finch/addons/kite/FinKiteSpace.h"
#include "kite/space/Space.h"
#include "source/play/PlayState.h"

namespace {

void BM_SteadyFourActorFrame(benchmark::State& state) {
    testsupport::PlayStageFixture stage;
    if (!stage.ready()) {
        state.SkipWithError("the game did not start");
        return;
    }
    stage.describe("c", R"({"spawn":[{"x":150,"y":441},{"x":450,"y":441},{"x":750,"y":441},{"x":1050,"y":441}]})");
    play::PlayState* play = stage.start("c");
    if (!play || play->actors.size() != 4) {
        state.SkipWithError("no stage of four actors");
        return;
    }
    stage.flatFloor(500);
    // Settle, and let every pool and cache reach its steady size.
    stage.game.frames(240);
    double seconds = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bench::AllocScope scope;
        stage.game.frames(1);
        allocations += scope.count();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ms"] = seconds * 1000 / n;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
}
BENCHMARK(BM_SteadyFourActorFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_SteadyFourActorStageStep(benchmark::State& state) {
    testsupport::PlayStageFixture stage;
    if (!stage.ready()) {
        state.SkipWithError("the game did not start");
        return;
    }
    stage.describe("c", R"({"spawn":[{"x":150,"y":441},{"x":450,"y":441},{"x":750,"y":441},{"x":1050,"y":441}]})");
    play::PlayState* play = stage.start("c");
    if (!play || play->actors.size() != 4) {
        state.SkipWithError("no stage of four actors");
        return;
    }
    stage.flatFloor(500);
    stage.game.frames(240);
    const double step = 1.0 / 60;
    auto& space = *finch::addons::kite::FinKiteSpace::space;
    uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        space.step(step, finch::addons::kite::FinKiteSpace::velocityIterations,
                   finch::addons::kite::FinKiteSpace::positionIterations);
        play->update(step);
        allocations += scope.count();
    }
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFourActorStageStep)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
