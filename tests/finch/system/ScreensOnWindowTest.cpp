// What the framework's own screens put on a real 1280 × 720 window of a running game, read back from
// the presented frame: a GL window (tile rendering through the hardware renderer) and a software
// window (blit rendering through cairo). The camera fill at half alpha, the background sprite's
// quad inside a camera's view margins, the intro splash at game scale 1 and 2 and the focus-lost
// overlay.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FinInputs.h"
#include "FinTextFixture.h"
#include "GLReadBack.h"
#include "NativeEntryCall.h"
#include "ScopedAssign.h"
#include "StageFixture.h"
#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/FinObject.h"
#include "finch/FinState.h"
#include "finch/system/FinBGSprite.h"
#include "finch/system/FinSplash.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "heron/Lib.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/display/MovieClip.h"
#include "heron/display/NativeWindow.h"
#include "heron/display/NativeWindowInitOptions.h"
#include "heron/display/Sprite.h"
#include "heron/text/TextField.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/DataPointer.h"

using finch::FinCamera;
using finch::FinG;
using finch::FinGame;
using finch::FinState;
using runtime::make;
using runtime::Ref;

namespace {

using CFFI = wren::_internal::backend::native::NativeCFFI;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;

// A state that lets the test add members once it exists.
struct ScreenState : FinState {
    void create() override {
        if (onCreate) onCreate(*this);
    }
    std::function<void(ScreenState&)> onCreate;
};

// The parameter says whether the window is a GL one; the stage's own colour is black.
class ScreensOnWindow : public testsupport::StageFixture, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        testsupport::registerFrameworkFonts();
        app->removeModule(stage.get());
        runtime::Value context = runtime::Value::object();
        context.setField("hardware", GetParam());
        runtime::Value attributes = runtime::Value::object();
        attributes.setField("width", kWidth);
        attributes.setField("height", kHeight);
        attributes.setField("context", context);
        window = make<wren::ui::Window>(app.get(), attributes);
        app->addWindow_(window);
        ASSERT_TRUE(window->context);
        ASSERT_EQ(window->__backend->useHardware, GetParam());
        stage = attachStage(window);
        stage->set_color(0x000000);
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        stage->addChild(heron::Lib::get_current());
        auto options = make<heron::display::NativeWindowInitOptions>();
        options->__window = window;
        nativeWindow = make<heron::display::NativeWindow>(options);
        shown.assign(static_cast<size_t>(kWidth * kHeight), 0);
        glWindow = GetParam() ? window->__backend->handle : runtime::Value();
        savedFlip = CFFI::wren_window_context_flip;
        CFFI::wren_window_context_flip = &readBack;
    }
    void TearDown() override {
        CFFI::wren_window_context_flip = savedFlip;
        glWindow = runtime::Value();
        if (game && game->parent) game->parent->removeChild(game.get());
        game = nullptr;
        nativeWindow = nullptr;
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        FinG::updateFramerate = 0;
        FinG::drawFramerate = 0;
        FinG::reset();
        finch::FinObject::defaultPixelPerfectPosition = false;
        while (!FinG::cameras->list.empty()) FinG::cameras->remove(FinG::cameras->list.front());
        FinG::camera = nullptr;
        FinG::bitmap->reset();
        testsupport::dropInputManagers();
        StageFixture::TearDown();
    }

    // A GL frame is read from the back buffer just before its flip.
    static void readBack(const runtime::Value& handle) {
        if (!glWindow.isNull() && handle == glWindow) {
            testsupport::readBackRGB(kWidth, kHeight, shown.data());
            ++presented;
        }
        savedFlip(handle);
    }
    // A software frame stays in the window's surface after it was presented.
    void readSoftwareFrame() {
        const runtime::Value lock = CFFI::wren_window_context_lock(window->__backend->handle);
        ASSERT_FALSE(lock.isNull());
        const auto* pixels = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(lock.field("pixels").toFloat()));
        const int32_t pitch = lock.field("pitch").toInt32();
        ASSERT_EQ(lock.field("width").toInt32(), kWidth);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, pixels + y * pitch + x * 4, 4);
                shown[static_cast<size_t>(y * kWidth + x)] = static_cast<int32_t>(pixel & 0xFFFFFF);
            }
        }
        ++presented;
        CFFI::wren_window_context_unlock(window->__backend->handle);
    }

    void startGame(bool skipSplash = true) {
        clock = 0;
        game = make<FinGame>(0, 0, runtime::Value(runtime::DynamicFunction([this](runtime::Args) {
                                 state = make<ScreenState>();
                                 state->onCreate = onCreate;
                                 return runtime::Value(state);
                             })),
                             60, 60, skipSplash);
        game->getTimer = [this] { return clock; };
        heron::Lib::get_current()->addChild(game.get());
        ASSERT_EQ(FinG::renderTile, GetParam());
    }
    // Stage frames of one step each; the last one is read back.
    void frames(int count) {
        const int before = presented;
        for (int i = 0; i < count; ++i) {
            clock += 17;
            frame(17);
        }
        if (!GetParam()) readSoftwareFrame();
        ASSERT_GT(presented, before) << "a frame was presented";
    }
    static int32_t at(int32_t x, int32_t y) { return shown[static_cast<size_t>(y * kWidth + x)]; }
    static bool near(int32_t got, uint32_t want, int tolerance = 3) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > tolerance) return false;
        }
        return true;
    }

    static inline std::vector<int32_t> shown;
    static inline int presented = 0;
    static inline runtime::Value glWindow;
    static inline decltype(CFFI::wren_window_context_flip) savedFlip = nullptr;
    int32_t clock = 0;
    Ref<FinGame> game;
    Ref<ScreenState> state;
    std::function<void(ScreenState&)> onCreate;
    Ref<heron::display::NativeWindow> nativeWindow;
};

std::string hex(int32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(c));
    return text;
}

// White at alpha byte 0x80 over the black stage shows as 128 in every channel, in both paths.
TEST_P(ScreensOnWindow, ACameraFillAtAlpha0x80ShowsAt128Of255) {
    startGame();
    FinG::cameras->set_bgColor(static_cast<int32_t>(0x80FFFFFFu));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        frames(2);
        // Every corner but the top-left one, where the framework's mouse cursor sits.
        for (const auto& [x, y] : {std::pair{kWidth - 1, 0}, std::pair{0, kHeight - 1}, std::pair{640, 360},
                                   std::pair{kWidth - 1, kHeight - 1}}) {
            EXPECT_TRUE(near(at(x, y), 0x808080u, 1)) << x << "," << y << " " << hex(at(x, y));
        }
    }
}

// A 640 × 480 camera at (100, 50) zoomed by (16/15, 24/23) has view margins (20, 10): the
// background sprite's white pixel is stretched over its view, 600 × 460 from (20, 10) of the
// camera's own drawing (the tile canvas; the blit buffer holds only the view, from its corner), and
// the zoom makes that cover the camera's whole picture on the window, edge to edge.
TEST_P(ScreensOnWindow, TheBackgroundQuadFillsTheViewInsideTheMargins) {
    Ref<FinCamera> camera;
    onCreate = [&camera](ScreenState& s) {
        camera = make<FinCamera>(100, 50, 640, 480, 1);
        camera->bgColor = static_cast<int32_t>(0xFF203040u);
        FinG::cameras->add(camera, false);
        camera->setScale(16.0 / 15, 24.0 / 23);
        auto background = make<finch::system::FinBGSprite>();
        auto list = make<finch::CameraList>();
        list->items.push_back(camera);
        background->set_cameras(list);
        s.add(background);
    };
    startGame();
    FinG::camera->bgColor = static_cast<int32_t>(0xFF000000u);
    frames(2);
    EXPECT_NEAR(camera->viewMarginX, 20, 1e-9);
    EXPECT_NEAR(camera->viewMarginY, 10, 1e-9);

    // The camera's own pixels: its canvas in tile rendering, its buffer in blit rendering. The
    // canvas's quad is smoothed by a fraction of a pixel at its edges; the buffer's draw rounds its
    // far edges outward, and the margins come out a hair under 20 and 10.
    Ref<heron::display::BitmapData> own;
    int32_t left = 0, top = 0;
    std::vector<std::pair<int32_t, int32_t>> outside;
    if (GetParam()) {
        own = make<heron::display::BitmapData>(640, 480, true, 0u);
        own->draw(camera->canvas.get());
        left = 20;
        top = 10;
        outside = {{-1, 0}, {0, -1}, {600, 459}, {599, 460}, {600, 460}, {-1, 459}};
    } else {
        own = camera->buffer;
        outside = {{601, 459}, {599, 461}, {601, 461}, {601, 0}, {0, 461}};
    }
    auto channels = [](uint32_t c, auto test) { return test(c >> 16 & 0xFF) && test(c >> 8 & 0xFF) && test(c & 0xFF); };
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{599, 459}, std::pair{300, 230}, std::pair{599, 0}, std::pair{0, 459}}) {
        const uint32_t c = own->getPixel32(left + x, top + y);
        EXPECT_TRUE(channels(c, [](uint32_t v) { return v >= 0xE0; })) << "quad " << x << "," << y << " " << hex(static_cast<int32_t>(c));
    }
    for (const auto& [x, y] : outside) {
        const uint32_t c = own->getPixel32(left + x, top + y);
        EXPECT_TRUE(channels(c, [](uint32_t v) { return v <= 0x50; })) << "beside " << x << "," << y << " " << hex(static_cast<int32_t>(c));
        EXPECT_GE(c >> 24, 0xE0u) << "the camera's background";
    }

    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 0}, std::pair{0, 479}, std::pair{639, 479}, std::pair{320, 240}}) {
        EXPECT_EQ(at(100 + x, 50 + y), 0xFFFFFF) << x << "," << y << " " << hex(at(100 + x, 50 + y));
    }
    EXPECT_EQ(at(99, 50), 0);
    EXPECT_EQ(at(100, 49), 0);
    EXPECT_EQ(at(740, 300), 0);
    EXPECT_EQ(at(300, 530), 0);
}

// The finished logo and the word under it, at game scale 1 and then 2 after a resize: the pieces
// around the logo's centre, and the word's lit box, twice as large at scale 2.
TEST_P(ScreensOnWindow, TheSplashsLogoAndWordAtScaleOneAndTwo) {
    ScopedAssign<bool> muted(finch::system::FinSplash::muted, true);
    startGame(false);
    auto* splash = dynamic_cast<finch::system::FinSplash*>(FinG::get_state());
    ASSERT_NE(splash, nullptr);
    // Every piece by 0.64 s; the fade has just begun.
    frames(39);
    ASSERT_EQ(splash->_curPart, 5);
    struct Box {
        int32_t left = kWidth, top = kHeight, right = -1, bottom = -1;
    };
    auto wordBox = [](int32_t fromY, uint32_t color) {
        Box box;
        for (int32_t y = fromY; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                if (!near(at(x, y), color, 8)) continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    };
    struct Probe {
        int32_t dx, dy;  // from the logo's centre, in logo pixels
        uint32_t color;
    };
    const Probe pieces[] = {{0, 0, 0x00B922},   {-30, 0, 0x00B922},  {-45, -45, 0xFFC132}, {45, -45, 0xF5274E},
                            {-45, 45, 0x3641FF}, {45, 45, 0x04CDFB}, {-60, 0, 0x000000},   {0, -48, 0x000000}};

    // The fade has begun: the colours are seen at the logo's alpha over black.
    auto faded = [&splash](uint32_t color) {
        const double alpha = splash->_sprite->get_alpha();
        uint32_t out = 0;
        for (int shift : {0, 8, 16}) out |= static_cast<uint32_t>(((color >> shift) & 0xFF) * alpha + 0.5) << shift;
        return out;
    };
    EXPECT_GT(splash->_sprite->get_alpha(), 0.9);

    // Scale 1: the logo's centre at (640, 340), the word's field from y = 420.
    for (const Probe& p : pieces) {
        SCOPED_TRACE(testing::Message() << "scale 1 " << p.dx << "," << p.dy);
        EXPECT_TRUE(near(at(640 + p.dx, 340 + p.dy), faded(p.color), 3)) << hex(at(640 + p.dx, 340 + p.dy));
    }
    const Box one = wordBox(400, faded(0x04CDFB));  // below the light-blue piece, which has the word's colour
    ASSERT_GE(one.right, 0) << "the word is shown in the last piece's colour";
    EXPECT_GE(one.top, 420);
    EXPECT_LE(one.bottom, 460);
    EXPECT_NEAR((one.left + one.right) / 2.0, 640, 4) << "centred";

    // Scale 2: the centre at (640, 320), the pieces twice as far out, the word from y = 480.
    game->set_scaleX(2);
    game->set_scaleY(2);
    splash->onResize(kWidth, kHeight);
    frames(1);
    for (const Probe& p : pieces) {
        SCOPED_TRACE(testing::Message() << "scale 2 " << p.dx << "," << p.dy);
        EXPECT_TRUE(near(at(640 + 2 * p.dx, 320 + 2 * p.dy), faded(p.color), 3)) << hex(at(640 + 2 * p.dx, 320 + 2 * p.dy));
    }
    // Sixty pixels left of the centre: beside the logo at scale 1, inside its green middle at 2.
    EXPECT_TRUE(near(at(580, 320), faded(0x00B922), 3)) << hex(at(580, 320));
    const Box two = wordBox(430, faded(0x04CDFB));
    ASSERT_GE(two.right, 0);
    EXPECT_GE(two.top, 480);
    EXPECT_NEAR((two.left + two.right) / 2.0, 640, 6);
    EXPECT_NEAR(two.right - two.left + 1, 2 * (one.right - one.left + 1), 4) << "twice as wide";
    EXPECT_NEAR(two.bottom - two.top + 1, 2 * (one.bottom - one.top + 1), 4) << "twice as tall";
}

// Losing the focus with auto-pause on shows the overlay over the running game: the half-black
// sheet over the camera's picture and the play triangle (520, 240), (760, 360), (520, 480).
TEST_P(ScreensOnWindow, TheFocusLostOverlayCoversTheRunningGame) {
    startGame();
    FinG::autoPause = true;
    FinG::cameras->set_bgColor(static_cast<int32_t>(0xFF4080C0u));
    window->onActivate->dispatch();
    frames(2);
    EXPECT_EQ(at(1000, 600), 0x4080C0);
    window->onDeactivate->dispatch();
    frames(2);
    const int32_t sheet = at(1000, 600);
    EXPECT_TRUE(near(sheet, 0x204060, 2)) << hex(sheet);
    struct Probe {
        int32_t x, y;
        bool inTriangle;
    };
    const Probe probes[] = {{515, 360, false}, {525, 360, true}, {640, 360, true}, {750, 360, true}, {765, 360, false},
                            {525, 245, true},  {525, 235, false}, {525, 475, true}, {525, 485, false}, {700, 300, false}};
    // White at 0.65 over the sheet.
    const int32_t lit = (static_cast<int32_t>(0.65 * 255 + 0.35 * 0x20 + 0.5) << 16) |
                        (static_cast<int32_t>(0.65 * 255 + 0.35 * 0x40 + 0.5) << 8) |
                        static_cast<int32_t>(0.65 * 255 + 0.35 * 0x60 + 0.5);
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        if (p.inTriangle) {
            EXPECT_TRUE(near(at(p.x, p.y), static_cast<uint32_t>(lit), 4)) << hex(at(p.x, p.y)) << " want " << hex(lit);
        } else {
            EXPECT_EQ(at(p.x, p.y), sheet) << hex(at(p.x, p.y));
        }
    }
    window->onActivate->dispatch();
    frames(1);
    EXPECT_EQ(at(640, 360), 0x4080C0) << "gone with the focus back";
}

INSTANTIATE_TEST_SUITE_P(Paths, ScreensOnWindow, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "GL" : "Cairo"; });

}  // namespace
