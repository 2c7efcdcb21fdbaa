// Framework text and bars. An outlined text (size 1: eight copies of the field) regenerates its
// graphic against a plain one in the same run, interleaved, and may cost at most 10 times as
// much. Four bars that follow a changing value, updated and drawn to a camera in tile mode, must
// allocate nothing once warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "Goal.h"
#include "Rounds.h"
#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinObject.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/text/FinText.h"
#include "finch/text/FinTextBorderStyle.h"
#include "finch/ui/FinBar.h"
#include "heron/text/Font.h"
#include "runtime/Value.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/utils/Resource.h"

namespace {

using finch::FinG;
using Clock = std::chrono::steady_clock;

constexpr double kOutlineLimit = 10;

void registerDefaultFont() {
    static const bool done = [] {
        wren::_internal::backend::native::NativeCFFI::__init();
        auto font = heron::text::Font::fromBytes(wren::utils::Resource::getBytes("WREN_font___ASSET__finch_fonts_cellpix8_ttf"));
        if (font) heron::text::Font::registerFont(font);
        return true;
    }();
    (void)done;
}

// Render mode for one benchmark, put back after it.
struct RenderMode {
    explicit RenderMode(bool tile) : tile(FinG::renderTile), blit(FinG::renderBlit) {
        FinG::renderTile = tile;
        FinG::renderBlit = !tile;
    }
    ~RenderMode() {
        FinG::renderTile = tile;
        FinG::renderBlit = blit;
    }
    bool tile, blit;
};

const bench::Goal outlineRatioGoal("OutlineRegenerationAgainstNone/ratio", kOutlineLimit);

void BM_OutlineRegenerationAgainstNone(benchmark::State& state) {
    outlineRatioGoal.begin();
    registerDefaultFont();
    RenderMode mode(true);
    const std::string line = "Health 100 / 100";
    auto plain = runtime::make<finch::text::FinText>(0, 0, 0, line, 8);
    auto outlined = runtime::make<finch::text::FinText>(0, 0, 0, line, 8);
    outlined->setFormat(std::nullopt, 8, 0xFFFFFFFFu, std::nullopt,
                        finch::text::borderStyle(finch::text::FinTextBorderStyleIndex::OUTLINE), 0xFF000000u);
    auto regen = [](finch::text::FinText& t) {
        t._regen = true;
        t.regenGraphic();
    };
    regen(*plain);
    regen(*outlined);
    // Each side's mean regeneration on the wall clock: the ratio of their sums.
    bench::Rounds nonePart(bench::wallClock()), outlinePart(bench::wallClock());
    for (auto _ : state) {
        const auto t0 = Clock::now();
        regen(*plain);
        const auto t1 = Clock::now();
        regen(*outlined);
        const auto t2 = Clock::now();
        nonePart.add(t1 - t0);
        outlinePart.add(t2 - t1);
    }
    const double noneUs = nonePart.meanMs() * 1000;
    const double outlineUs = outlinePart.meanMs() * 1000;
    const double ratio = bench::ratioOf(outlineUs, noneUs);
    state.counters["none_us"] = noneUs;
    state.counters["outline_us"] = outlineUs;
    state.counters["ratio"] = ratio;
    state.counters["limit"] = kOutlineLimit;
    state.counters["ratio/limit"] = ratio / kOutlineLimit;
    outlineRatioGoal.record(ratio);
    plain->destroy();
    outlined->destroy();
    FinG::bitmap->reset();
}
BENCHMARK(BM_OutlineRegenerationAgainstNone);

const bench::Goal barsAllocsGoal("FourBarsWarmFrame/allocs_per_frame", 0);

void BM_FourBarsWarmFrame(benchmark::State& state) {
    barsAllocsGoal.begin();
    RenderMode mode(true);
    auto camera = runtime::make<finch::FinCamera>(0, 0, 320, 240, 1);
    auto cameras = runtime::make<finch::CameraList>();
    cameras->items.push_back(camera);
    // Each bar follows the angle of its own actor, read by name every update.
    std::vector<runtime::Ref<finch::FinObject>> actors;
    std::vector<runtime::Ref<finch::ui::FinBar>> bars;
    for (int i = 0; i < 4; ++i) {
        actors.push_back(runtime::make<finch::FinObject>(10, 20.0 * i, 10, 10));
        auto bar = runtime::make<finch::ui::FinBar>(10, 20.0 * i, nullptr, 100, 10, runtime::Value(actors.back()), "angle");
        bar->set_cameras(cameras);
        bar->fixedPosition = false;
        bar->positionOffset = finch::math::FinPoint::fromPool(0, -12);
        bars.push_back(bar);
    }
    int step = 0;
    auto frame = [&] {
        camera->clearDrawStack();
        ++step;
        for (size_t i = 0; i < bars.size(); ++i) {
            actors[i]->set_angle(static_cast<double>((step * 7 + static_cast<int>(i) * 13) % 100));
            bars[i]->update(1 / 60.0);
        }
        for (auto& bar : bars) bar->draw();
    };
    for (int i = 0; i < 8; ++i) frame();  // warm: pools and draw items in place
    Clock::duration spent{};
    uint64_t allocs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bench::AllocScope scope;
        frame();
        allocs += scope.count();
        spent += Clock::now() - t0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(spent).count() / n;
    state.counters["allocs/frame"] = static_cast<double>(allocs) / n;
    barsAllocsGoal.record(state.counters["allocs/frame"]);
    for (auto& bar : bars) bar->destroy();
    camera->destroy();
    FinG::bitmap->reset();
}
BENCHMARK(BM_FourBarsWarmFrame);

}  // namespace
