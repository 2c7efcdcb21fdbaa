// Widgets frame by frame, as the game runs them: four text-label buttons and four bars seen by one
// camera in tile mode, the pointer sweeping over the buttons (over and out every few frames) with
// a click every 24 frames, each bar following the angle of its own actor; then the mouse update,
// the widgets' updates and their drawing into the camera's draw stack. Once warm a frame must allocate nothing
// (the limit: 0 allocations per frame). The mouse's own step is counted apart: each release
// records a swipe, a new object, as the input layer does for every click.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "FrameworkImages.h"
#include "Goal.h"
#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/FinObject.h"
#include "finch/input/FinSwipe.h"
#include "finch/input/mouse/FinMouse.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/scaleModes/BaseScaleMode.h"
#include "finch/ui/FinBar.h"
#include "finch/ui/FinButton.h"
#include "heron/text/Font.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/utils/Resource.h"

namespace {

using finch::FinG;
using finch::ui::FinButton;

constexpr int kWarmFrames = 48;
constexpr double kLimitAllocs = 0;

void registerFonts() {
    for (const char* resource : {"WREN_font___ASSET__finch_fonts_cellpix8_ttf", "WREN_font___ASSET__finch_fonts_debugsans_ttf"}) {
        runtime::Ref<heron::text::Font> font = heron::text::Font::fromBytes(wren::utils::Resource::getBytes(resource));
        if (font) heron::text::Font::registerFont(font);
    }
}

const bench::Goal buttonsAllocsGoal("FourLabelledButtonsAndFourBars/allocs_per_frame", kLimitAllocs);

void BM_FourLabelledButtonsAndFourBars(benchmark::State& state) {
    buttonsAllocsGoal.begin();
    wren::_internal::backend::native::NativeCFFI::__init();
    registerFonts();
    const testsupport::FrameworkImages images;
    auto game = runtime::make<finch::FinGame>(640, 360, runtime::Value(), 60, 60, true);
    FinG::renderTile = true;
    FinG::renderBlit = false;
    auto camera = runtime::make<finch::FinCamera>(0, 0, 640, 360, 1);
    const runtime::Ref<finch::FinCamera> mainCamera = FinG::camera;
    FinG::camera = camera;
    // Game pixels are window pixels: without a stage the scale mode has measured nothing.
    FinG::scaleMode->scale->set(1, 1);
    auto cameras = runtime::make<finch::CameraList>();
    cameras->items.push_back(camera);

    int64_t events = 0;
    std::vector<runtime::Ref<FinButton>> buttons;
    for (const char* text : {"Play", "Options", "Maps", "Quit"}) {
        auto b = runtime::make<FinButton>(280, 100 + 30 * static_cast<double>(buttons.size()), std::string(text),
                                          [&events] { ++events; });
        b->onDown->callback = [&events] { ++events; };
        b->onOver->callback = [&events] { ++events; };
        b->onOut->callback = [&events] { ++events; };
        b->set_cameras(cameras);
        buttons.push_back(b);
    }
    std::vector<runtime::Ref<finch::FinObject>> actors;
    std::vector<runtime::Ref<finch::ui::FinBar>> bars;
    for (int i = 0; i < 4; ++i) {
        actors.push_back(runtime::make<finch::FinObject>(20, 40.0 * i + 20, 10, 10));
        auto bar = runtime::make<finch::ui::FinBar>(20, 40.0 * i + 20, nullptr, 100, 10, runtime::Value(actors.back()), "angle");
        bar->set_cameras(cameras);
        bar->fixedPosition = false;
        bar->positionOffset = finch::math::FinPoint::fromPool(0, -12);
        bars.push_back(bar);
    }
    finch::input::mouse::FinMouse& mouse = *FinG::mouse;

    int64_t frame = 0;
    double pointerY = 0;
    const auto feed = [&] {
        // Down the column of buttons and back, 5 pixels a frame, with a click on the way.
        const int64_t t = frame % 48;
        pointerY = 90 + 5.0 * static_cast<double>(t < 24 ? t : 48 - t);
        if (frame % 24 == 3) mouse._leftButton->press();
        if (frame % 24 == 6) mouse._leftButton->release();
        game->ticks += 16;
        ++frame;
    };
    const auto input = [&] {
        // The swipes of the last step end with it, as the game's step lets them go.
        while (!FinG::swipes.empty()) {
            const runtime::Ref<finch::input::FinSwipe> swipe = FinG::swipes.back();
            FinG::swipes.pop_back();
            swipe->destroy();
        }
        mouse.update();
        // Where the display layer would have put the pointer: there is no stage here.
        mouse.setRawPositionUnsafe(300, pointerY);
    };
    const auto step = [&] {
        for (const auto& b : buttons) b->update(1.0 / 60);
        for (size_t i = 0; i < bars.size(); ++i) {
            actors[i]->set_angle(static_cast<double>((frame * 7 + static_cast<int64_t>(i) * 13) % 100));
            bars[i]->update(1.0 / 60);
        }
        camera->clearDrawStack();
        for (const auto& b : buttons) b->draw();
        for (const auto& bar : bars) bar->draw();
    };
    for (int i = 0; i < kWarmFrames; ++i) {
        feed();
        input();
        step();
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    uint64_t allocations = 0;
    uint64_t inputAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        feed();
        const bench::AllocScope inputAllocs;
        input();
        inputAllocations += inputAllocs.count();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        bench::AllocScope allocs;
        step();
        allocations += allocs.count();
        spent += Clock::now() - t0;
    }
    benchmark::DoNotOptimize(events);
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(spent).count() / frames;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["limit_allocs"] = kLimitAllocs;
    buttonsAllocsGoal.record(state.counters["allocs/frame"]);
    state.counters["mouse_allocs/click"] = static_cast<double>(inputAllocations) / (frames / 24);
    state.counters["events/frame"] = static_cast<double>(events) / static_cast<double>(frame);
    for (const auto& b : buttons) b->destroy();
    for (const auto& bar : bars) bar->destroy();
    camera->destroy();
    FinG::camera = mainCamera;
    FinG::bitmap->reset();
}
BENCHMARK(BM_FourLabelledButtonsAndFourBars);

}  // namespace
