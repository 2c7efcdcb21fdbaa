// One input step of four connected gamepads of 21 controls each, with their sticks moving across
// the direction thresholds and buttons going down and up between steps, then an action manager
// with 20 gamepad inputs (ten actions of two, on the first active pad, any pad and each pad by
// position) evaluating them, each step a new tick. It should allocate nothing once every button
// exists and stay within 20 µs of the benchmark thread's processor time in the least round of 200
// steps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "AllocCounter.h"
#include "FinInputs.h"
#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/input/FinInputState.h"
#include "finch/input/actions/FinAction.h"
#include "finch/input/actions/FinActionManager.h"
#include "finch/input/gamepad/FinGamepadManager.h"
#include "heron/ui/GameInput.h"
#include "heron/ui/GameInputDevice.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/ui/Gamepad.h"

namespace {

using finch::FinG;
using finch::input::actions::FinActionDigital;
using finch::input::actions::FinActionManager;
using heron::ui::GameInput;
using S = finch::input::FinInputState;

constexpr double kLimitUs = 20.0;

const bench::Goal gamepadsGoal("FourGamepadsStep/us", kLimitUs);
const bench::Goal gamepadsAllocsGoal("FourGamepadsStep/allocs_per_step", 0);

void BM_FourGamepadsStep(benchmark::State& state) {
    gamepadsGoal.begin();
    gamepadsAllocsGoal.begin();
    wren::_internal::backend::native::NativeCFFI::__init();
    // The game object makes the framework's gamepad manager and gives the actions their ticks.
    auto game = runtime::make<finch::FinGame>(640, 360, runtime::Value(), 60, 60, true);
    std::vector<runtime::Ref<wren::ui::Gamepad>> pads;
    for (int i = 0; i < 4; ++i) {
        pads.push_back(runtime::make<wren::ui::Gamepad>(700 + i));
        GameInput::__getDevice(pads.back())->name = "XInput Controller";
        GameInput::__onGamepadConnect(pads.back());
    }
    const runtime::Ref<finch::input::gamepad::FinGamepadManager> manager = FinG::gamepads;
    auto actions = runtime::make<FinActionManager>();
    const int32_t triggers[] = {S::PRESSED, S::JUST_PRESSED, S::JUST_RELEASED};
    const int32_t devices[] = {-2, -1, 0, 1, 2, 3};
    int inputs = 0;
    for (int i = 0; i < 10; ++i) {
        auto action = runtime::make<FinActionDigital>();
        for (int j = 0; j < 2; ++j, ++inputs) {
            // Face buttons, shoulders and the stick directions (logical ids 0-3, 9-10, 34-37).
            const int32_t ids[] = {0, 1, 2, 3, 9, 10, 34, 35, 36, 37};
            action->addGamepad(ids[(i + j * 3) % 10], triggers[(i + j) % 3], devices[(i * 2 + j) % 6]);
        }
        actions->addAction(action);
    }
    // Every axis moves between two sides of the threshold; every button toggles.
    auto feed = [&](int64_t step) {
        const double v = step % 2 == 0 ? 0.8 : -0.8;
        for (const auto& pad : pads) {
            for (int a = 0; a < 6; ++a) GameInput::__onGamepadAxisMove(pad, a, a % 2 == 0 ? v : -v);
            for (int b = 0; b < 15; ++b)
                if ((b + step) % 2 == 0) GameInput::__onGamepadButtonDown(pad, b);
                else GameInput::__onGamepadButtonUp(pad, b);
        }
        game->ticks += 16;
    };
    const auto step = [&] {
        manager->update();
        actions->update();
    };
    for (int64_t i = 0; i < 4; ++i) {  // warm: every button and direction button made
        feed(i);
        step();
    }
    using Clock = bench::ThreadClock;
    // A step lasts a few readings of the clock: a round is kStepsPerRound steps, each after its
    // pads' changes (the display layer's handlers of the pads' events, as the window's events call
    // them before a step), whose time counts in with it and their allocations do not. Every round
    // repeats the same work: the goal reads the least (see Rounds.h).
    constexpr int kStepsPerRound = 200;
    bench::Rounds rounds;
    uint64_t allocations = 0;
    int64_t stepNumber = 0;
    int64_t fired = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kStepsPerRound; ++i) {
            feed(stepNumber++);
            const bench::AllocScope allocs;
            step();
            allocations += allocs.count();
        }
        rounds.add(Clock::now() - t0);
        for (const auto& set : *actions->sets) {
            for (const auto& action : *set->digitalActions) fired += action->triggered ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(fired);
    const auto steps = static_cast<double>(state.iterations()) * kStepsPerRound;
    const double us = rounds.leastMs() * 1000 / kStepsPerRound;
    state.counters["step_us"] = us;
    state.counters["limit_us"] = kLimitUs;
    state.counters["ratio"] = us / kLimitUs;
    state.counters["allocs/step"] = static_cast<double>(allocations) / steps;
    gamepadsGoal.record(us);
    gamepadsAllocsGoal.record(state.counters["allocs/step"]);
    state.counters["action_inputs"] = inputs;
    state.counters["fired/round_end"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
    actions->destroy();
    for (const auto& pad : pads) GameInput::__onGamepadDisconnect(pad);
    // Google Benchmark runs this function more than once: each run starts from the framework's
    // managers of its own game only.
    testsupport::dropInputManagers();
}
BENCHMARK(BM_FourGamepadsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
