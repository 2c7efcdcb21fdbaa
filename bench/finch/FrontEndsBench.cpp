// The front ends' share of a steady frame: what the game object asks of them on one update step
// and one draw (the four step and draw signals, each with a listener, and four input managers
// updated), against the 0.2 ms a frame may spend on them; a warm frame allocates nothing.
#include <benchmark/benchmark.h>

#include <chrono>

#include "AllocCounter.h"
#include "finch/FinG.h"
#include "finch/input/IFinInputManager.h"

namespace {

using finch::FinG;

constexpr double kLimitUs = 200;

class QuietInput : public runtime::Object, public finch::input::IFinInputManager {
public:
    void destroy() override {}
    void reset() override {}
    void update() override { ++updates; }
    void onFocus() override {}
    void onFocusLost() override {}
    int64_t updates = 0;
};

void BM_FrontEndsShareOfAFrame(benchmark::State& state) {
    finch::system::frontEnds::InputFrontEnd inputs;
    for (int i = 0; i < 4; ++i) inputs.addInput(runtime::make<QuietInput>());
    int64_t heard = 0;
    const finch::util::_FinSignal::FinSignal0::Listener listener = [&heard] { ++heard; };
    const auto& s = *FinG::signals;
    for (const auto& signal : {s.preUpdate, s.postUpdate, s.preDraw, s.postDraw}) signal->add(listener);
    const auto frame = [&] {
        s.preUpdate->dispatch0();
        inputs.update();
        s.postUpdate->dispatch0();
        s.preDraw->dispatch0();
        s.postDraw->dispatch0();
    };
    frame();  // warm
    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    uint64_t allocs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bench::AllocScope scope;
        frame();
        allocs += scope.count();
        spent += Clock::now() - t0;
        benchmark::DoNotOptimize(heard);
    }
    for (const auto& signal : {s.preUpdate, s.postUpdate, s.preDraw, s.postDraw}) signal->remove(listener);
    const double us = std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());
    state.counters["frame_us"] = us;
    state.counters["limit_us"] = kLimitUs;
    state.counters["ratio"] = us / kLimitUs;
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrontEndsShareOfAFrame);

}  // namespace
