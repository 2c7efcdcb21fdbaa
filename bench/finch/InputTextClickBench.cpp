// A click into a framework input text, as the game's step runs it: the press (the framework mouse,
// then the text's update, which focuses it and finds the character under the pointer, then its
// draw, which regenerates the graphic with the new caret) and the release in the next step. The
// same click, at the same pixel of a 200-pixel field, on a line of 100 characters and on one of
// 1,000: the longer line may cost at most 12 times the shorter (limit_ratio), printed as ratio.
// Clicks are timed eight at a time on the main thread's processor clock and the median round counts:
// the machine's other work then neither adds to a click nor lets one stray click swing the ratio.
#include <benchmark/benchmark.h>

#include <string>

#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/input/FinSwipe.h"
#include "finch/input/mouse/FinMouse.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/scaleModes/BaseScaleMode.h"
#include "finch/text/FinInputText.h"
#include "finch/text/FinInputTextManager.h"
#include "heron/text/Font.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/utils/Resource.h"

namespace {

using finch::FinG;
using finch::text::FinInputText;

constexpr double kLimitRatio = 12;

struct ClickScene {
    ClickScene() {
        wren::_internal::backend::native::NativeCFFI::__init();
        for (const char* resource : {"WREN_font___ASSET__finch_fonts_cellpix8_ttf"}) {
            runtime::Ref<heron::text::Font> font = heron::text::Font::fromBytes(wren::utils::Resource::getBytes(resource));
            if (font) heron::text::Font::registerFont(font);
        }
        game = runtime::make<finch::FinGame>(640, 360, runtime::Value(), 60, 60, true);
        FinG::renderTile = true;
        FinG::renderBlit = false;
        camera = runtime::make<finch::FinCamera>(0, 0, 640, 360, 1);
        mainCamera = FinG::camera;
        FinG::camera = camera;
        FinG::scaleMode->scale->set(1, 1);
        cameras = runtime::make<finch::CameraList>();
        cameras->items.push_back(camera);
    }
    ~ClickScene() {
        camera->destroy();
        FinG::camera = mainCamera;
        FinG::bitmap->reset();
    }
    // One step: the pointer where the display layer would have put it, the mouse, the text.
    void step(FinInputText& text) {
        while (!FinG::swipes.empty()) {
            const runtime::Ref<finch::input::FinSwipe> swipe = FinG::swipes.back();
            FinG::swipes.pop_back();
            swipe->destroy();
        }
        FinG::mouse->update();
        FinG::mouse->setRawPositionUnsafe(170, 25);
        game->ticks += 700;  // never a double click
        text.update(1.0 / 60);
        camera->clearDrawStack();
        text.draw();
    }
    // The median microseconds of a click on a line of `length` characters, from rounds of
    // kClicksPerRound clicks: a click on the short line lasts little more than the shortest round
    // the thread clock reads (Rounds.h).
    static constexpr int kClicksPerRound = 8;
    double clickTime(int length, int rounds) {
        std::string line;
        for (int i = 0; line.size() < static_cast<size_t>(length); ++i) line += "word" + std::to_string(i % 10) + " ";
        line.resize(static_cast<size_t>(length));
        auto text = runtime::make<FinInputText>(20, 20, 200, line);
        text->set_cameras(cameras);
        step(*text);
        const auto click = [&] {
            FinG::mouse->_leftButton->press();
            step(*text);
            FinG::mouse->_leftButton->release();
            step(*text);
        };
        // The first clicks warm the caches.
        click();
        click();
        bench::Rounds times;
        for (int i = 0; i < rounds; ++i) {
            const auto t0 = bench::ThreadClock::now();
            for (int c = 0; c < kClicksPerRound; ++c) click();
            times.add(bench::ThreadClock::now() - t0);
        }
        benchmark::DoNotOptimize(text->_caretIndex);
        text->destroy();
        return times.medianMs() * 1000 / kClicksPerRound;
    }

    runtime::Ref<finch::FinGame> game;
    runtime::Ref<finch::FinCamera> camera;
    runtime::Ref<finch::FinCamera> mainCamera;
    runtime::Ref<finch::CameraList> cameras;
};

const bench::Goal clickRatioGoal("InputTextClickLongLineAgainstShort/ratio", kLimitRatio);

void BM_InputTextClickLongLineAgainstShort(benchmark::State& state) {
    clickRatioGoal.begin();
    ClickScene scene;
    double shortLine = 0, longLine = 0;
    int rounds = 0;
    for (auto _ : state) {
        shortLine += scene.clickTime(100, 21);
        longLine += scene.clickTime(1000, 21);
        ++rounds;
    }
    const double ratio = bench::ratioOf(longLine, shortLine);
    state.counters["click100_us"] = shortLine / rounds;
    state.counters["click1000_us"] = longLine / rounds;
    state.counters["ratio"] = ratio;
    state.counters["limit_ratio"] = kLimitRatio;
    clickRatioGoal.record(ratio);
}
BENCHMARK(BM_InputTextClickLongLineAgainstShort)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
