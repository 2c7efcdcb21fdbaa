// A disc of radius 50 drawn into a 1280×720 sprite beside the same disc drawn into a 128×128 one,
// alternating in one run. Drawing should cost what the circle covers, not what the bitmap holds:
// the goal is at most twice the small sprite's time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Goal.h"
#include "Rounds.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/util/FinSpriteUtil.h"

namespace {

using finch::FinG;
using finch::FinSprite;
using finch::util::FinSpriteUtil;

runtime::Ref<FinSprite> spriteOf(int32_t width, int32_t height) {
    auto sprite = runtime::make<FinSprite>(0, 0);
    sprite->makeGraphic(width, height, 0xFF000000u, true);
    return sprite;
}

const bench::Goal circleRatioGoal("DrawCircleLargeBesideSmallBitmap/ratio", 2);

void BM_DrawCircleLargeBesideSmallBitmap(benchmark::State& state) {
    circleRatioGoal.begin();
    FinG::bitmap->reset();
    {
        const runtime::Ref<FinSprite> large = spriteOf(1280, 720);
        const runtime::Ref<FinSprite> small = spriteOf(128, 128);
        using Clock = std::chrono::steady_clock;
        // Each side's mean disc on the wall clock: the ratio of their sums.
        bench::Rounds largeTime(bench::wallClock()), smallTime(bench::wallClock());
        uint32_t color = 0xFFFFFFFFu;
        for (auto _ : state) {
            color ^= 0x00FFFFFFu;
            const auto t0 = Clock::now();
            FinSpriteUtil::drawCircle(*large, 640, 360, 50, color);
            const auto t1 = Clock::now();
            FinSpriteUtil::drawCircle(*small, 64, 64, 50, color);
            const auto t2 = Clock::now();
            largeTime.add(t1 - t0);
            smallTime.add(t2 - t1);
        }
        const double largeUs = largeTime.meanMs() * 1000;
        const double smallUs = smallTime.meanMs() * 1000;
        const double ratio = bench::ratioOf(largeUs, smallUs);
        state.counters["1280x720_us"] = largeUs;
        state.counters["128x128_us"] = smallUs;
        state.counters["ratio(goal<=2)"] = ratio;
        circleRatioGoal.record(ratio);
    }
    FinG::bitmap->reset();
}
BENCHMARK(BM_DrawCircleLargeBesideSmallBitmap)->Unit(benchmark::kMicrosecond);

}  // namespace
