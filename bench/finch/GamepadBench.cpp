// One input step of four connected gamepads of 21 controls each, with their sticks moving across
// the direction thresholds and buttons going down and up between steps: the manager's update
// should allocate nothing once every button exists and stay within 20 µs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "AllocCounter.h"
#include "finch/input/gamepad/FinGamepadManager.h"
#include "heron/ui/GameInput.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/ui/Gamepad.h"

namespace {

using finch::input::gamepad::FinGamepadManager;
using heron::ui::GameInput;

constexpr double kLimitUs = 20.0;

void BM_FourGamepadsStep(benchmark::State& state) {
    wren::_internal::backend::native::NativeCFFI::__init();
    std::vector<runtime::Ref<wren::ui::Gamepad>> pads;
    for (int i = 0; i < 4; ++i) {
        pads.push_back(runtime::make<wren::ui::Gamepad>(700 + i));
        GameInput::__onGamepadConnect(pads.back());
    }
    auto manager = runtime::make<FinGamepadManager>();
    // Every axis moves between two sides of the threshold; every button toggles.
    auto feed = [&](int64_t step) {
        const double v = step % 2 == 0 ? 0.8 : -0.8;
        for (const auto& pad : pads) {
            for (int a = 0; a < 6; ++a) GameInput::__onGamepadAxisMove(pad, a, a % 2 == 0 ? v : -v);
            for (int b = 0; b < 15; ++b)
                if ((b + step) % 2 == 0) GameInput::__onGamepadButtonDown(pad, b);
                else GameInput::__onGamepadButtonUp(pad, b);
        }
    };
    for (int64_t i = 0; i < 4; ++i) {  // warm: every button and direction button made
        feed(i);
        manager->update();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    uint64_t allocations = 0;
    int64_t step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        feed(step++);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        bench::AllocScope allocs;
        manager->update();
        allocations += allocs.count();
        spent += Clock::now() - t0;
        benchmark::DoNotOptimize(manager->firstActive.get());
    }
    const double us = std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());
    state.counters["step_us"] = us;
    state.counters["limit_us"] = kLimitUs;
    state.counters["ratio"] = us / kLimitUs;
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    manager->destroy();
    for (const auto& pad : pads) GameInput::__onGamepadDisconnect(pad);
}
BENCHMARK(BM_FourGamepadsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
