// A menu's buttons frame by frame, as the game runs them: four text-label buttons seen by one
// camera in tile mode, the pointer sweeping over them (over and out every few frames) and a click
// every 24 frames, then the mouse update, the buttons' updates and their drawing to the camera.
// Once warm a frame must allocate nothing (the limit: 0 allocations per frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "FrameworkImages.h"
#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/input/mouse/FinMouse.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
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

void BM_FourLabelledButtons(benchmark::State& state) {
    wren::_internal::backend::native::NativeCFFI::__init();
    registerFonts();
    const testsupport::FrameworkImages images;
    auto game = runtime::make<finch::FinGame>(640, 360, runtime::Value(), 60, 60, true);
    FinG::renderTile = true;
    FinG::renderBlit = false;
    auto camera = runtime::make<finch::FinCamera>(0, 0, 640, 360, 1);
    FinG::cameras->reset(camera);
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
    finch::input::mouse::FinMouse& mouse = *FinG::mouse;

    int64_t frame = 0;
    const auto feed = [&] {
        // Down the column of buttons and back, 4 pixels a frame, with a click on the way.
        const int64_t t = frame % 48;
        const double y = 90 + 5.0 * static_cast<double>(t < 24 ? t : 48 - t);
        mouse.setRawPositionUnsafe(300, y);
        if (frame % 24 == 3) mouse._leftButton->press();
        if (frame % 24 == 6) mouse._leftButton->release();
        game->ticks += 16;
        ++frame;
    };
    const auto step = [&] {
        mouse.update();
        for (const auto& b : buttons) b->update(1.0 / 60);
        FinG::cameras->lock();
        for (const auto& b : buttons) b->draw();
        FinG::cameras->render();
        FinG::cameras->unlock();
    };
    for (int i = 0; i < kWarmFrames; ++i) {
        feed();
        step();
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        feed();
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
    state.counters["events/frame"] = static_cast<double>(events) / static_cast<double>(frame);
    for (const auto& b : buttons) b->destroy();
    FinG::cameras->reset();
    FinG::bitmap->reset();
}
BENCHMARK(BM_FourLabelledButtons);

}  // namespace
