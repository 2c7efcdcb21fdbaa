// One input step as the game runs it: the framework's keyboard, mouse and gamepad manager, then
// the game's action manager with nine actions of two or three inputs (keys and a gamepad button),
// each frame a new tick so every action evaluates. Keys go down and up between steps. A warm step
// should allocate nothing and stay within 20 µs of the benchmark thread's processor time in the
// least round of 500 steps.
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
#include "finch/input/gamepad/FinGamepadInputID.h"
#include "finch/input/keyboard/FinKey.h"
#include "finch/input/keyboard/FinKeyboard.h"
#include "wren/_internal/backend/native/NativeCFFI.h"

namespace {

using finch::FinG;
using finch::input::actions::FinActionDigital;
using finch::input::actions::FinActionManager;
using finch::input::keyboard::FinKey;
using S = finch::input::FinInputState;

constexpr double kLimitUs = 20.0;

const bench::Goal inputStepGoal("InputStepWithNineActions/us", kLimitUs);
const bench::Goal inputStepAllocsGoal("InputStepWithNineActions/allocs_per_step", 0);

void BM_InputStepWithNineActions(benchmark::State& state) {
    inputStepGoal.begin();
    inputStepAllocsGoal.begin();
    wren::_internal::backend::native::NativeCFFI::__init();
    auto game = runtime::make<finch::FinGame>(640, 360, runtime::Value(), 60, 60, true);
    auto manager = runtime::make<FinActionManager>();
    FinG::inputs->addInput(manager);
    manager->resetOnStateSwitch = finch::input::actions::ResetPolicy::NONE;
    const int32_t bound[9][2] = {{FinKey::LEFT, FinKey::A},  {FinKey::RIGHT, FinKey::D}, {FinKey::UP, FinKey::W},
                                 {FinKey::DOWN, FinKey::S},  {FinKey::SPACE, -1},       {FinKey::ENTER, FinKey::X},
                                 {FinKey::Q, FinKey::E},     {FinKey::R, -1},           {FinKey::ESCAPE, FinKey::P}};
    const int32_t triggers[] = {S::PRESSED, S::JUST_PRESSED, S::JUST_RELEASED};
    std::vector<runtime::Ref<FinActionDigital>> actions;
    for (int i = 0; i < 9; ++i) {
        auto action = runtime::make<FinActionDigital>();
        for (int32_t key : bound[i]) {
            if (key != -1) action->addKey(key, triggers[i % 3]);
        }
        action->addGamepad(finch::input::gamepad::FinGamepadInputID::A, triggers[i % 3]);
        manager->addAction(action);
        actions.push_back(action);
    }
    auto& keys = *FinG::keys->_keyListMap;
    int64_t frame = 0;
    const auto feed = [&] {
        for (int i = 0; i < 9; ++i) {
            auto& record = *keys.at(bound[i][0]);
            if ((frame + i) % 3 == 0) record.press();
            else if ((frame + i) % 3 == 1) record.release();
        }
        game->ticks += 16;
        ++frame;
    };
    for (int i = 0; i < 4; ++i) {  // warm
        feed();
        FinG::inputs->update();
    }
    using Clock = bench::ThreadClock;
    // A step lasts about as long as one reading of the clock: a round is kStepsPerRound steps,
    // each after its key changes (a few writes to the key records, as the window's key events make
    // before a step), whose time counts in with it and their allocations do not. Every round
    // repeats the same work: the goal reads the least (see Rounds.h).
    constexpr int kStepsPerRound = 500;
    bench::Rounds rounds;
    uint64_t allocations = 0;
    int64_t fired = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kStepsPerRound; ++i) {
            feed();
            const bench::AllocScope allocs;
            FinG::inputs->update();
            allocations += allocs.count();
        }
        rounds.add(Clock::now() - t0);
        for (const auto& action : actions) fired += action->triggered ? 1 : 0;
    }
    benchmark::DoNotOptimize(fired);
    const auto steps = static_cast<double>(state.iterations()) * kStepsPerRound;
    const double us = rounds.leastMs() * 1000 / kStepsPerRound;
    state.counters["step_us"] = us;
    state.counters["limit_us"] = kLimitUs;
    state.counters["ratio"] = us / kLimitUs;
    state.counters["allocs/step"] = static_cast<double>(allocations) / steps;
    inputStepGoal.record(us);
    inputStepAllocsGoal.record(state.counters["allocs/step"]);
    state.counters["managers"] = static_cast<double>(FinG::inputs->list.size());
    manager->destroy();
    // Google Benchmark runs this function more than once: each run starts from the framework's
    // managers of its own game only.
    testsupport::dropInputManagers();
}
BENCHMARK(BM_InputStepWithNineActions);

}  // namespace
