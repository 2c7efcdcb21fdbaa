// The game's normal drawing path on a real GL window: a framework game on the stage, its state
// holding sprites, drawn through the default camera and rendered by the stage, read back from
// the context at every presented frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "FinInputs.h"
#include "GLReadBack.h"
#include "NativeEntryCall.h"
#include "StageFixture.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/FinObject.h"
#include "finch/FinSprite.h"
#include "finch/FinState.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "heron/Lib.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/display/MovieClip.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/graphics/RenderContext.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/DataPointer.h"

using finch::FinG;
using finch::FinGame;
using finch::FinSprite;
using finch::FinState;
using runtime::make;
using runtime::Ref;

namespace {

using CFFI = wren::_internal::backend::native::NativeCFFI;

// A red 16 × 16 sprite at (100, 50) and a green one at (200, 120), scaled 2 about its centre.
struct SpriteState : FinState {
    void create() override {
        red = make<FinSprite>(100, 50);
        red->makeGraphic(16, 16, 0xFFFF0000u);
        add(red);
        green = make<FinSprite>(200, 120);
        green->makeGraphic(16, 16, 0xFF00FF00u);
        green->scale->set(2, 2);
        add(green);
    }
    Ref<FinSprite> red;
    Ref<FinSprite> green;
};

class GameOnGL : public testsupport::StageFixture {
protected:
    static constexpr int32_t kWidth = 320;
    static constexpr int32_t kHeight = 240;

    void SetUp() override {
        StageFixture::SetUp();
        app->removeModule(stage.get());
        runtime::Value context = runtime::Value::object();
        context.setField("hardware", true);
        runtime::Value attributes = runtime::Value::object();
        attributes.setField("width", kWidth);
        attributes.setField("height", kHeight);
        attributes.setField("context", context);
        window = make<wren::ui::Window>(app.get(), attributes);
        app->addWindow_(window);
        ASSERT_TRUE(window->context && window->context->gl);
        stage = attachStage(window);
        ASSERT_TRUE(stage->context3D);
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        stage->addChild(heron::Lib::get_current());
        shown.fill(0);
        presented = 0;
        glWindow = window->__backend->handle;
        savedFlip = CFFI::wren_window_context_flip;
        CFFI::wren_window_context_flip = &readBack;
    }
    void TearDown() override {
        CFFI::wren_window_context_flip = savedFlip;
        glWindow = runtime::Value();
        if (game && game->parent) game->parent->removeChild(game.get());
        game = nullptr;
        FinG::reset();
        finch::FinObject::defaultPixelPerfectPosition = false;
        while (!FinG::cameras->list.empty()) FinG::cameras->remove(FinG::cameras->list.front());
        FinG::camera = nullptr;
        FinG::bitmap->reset();
        testsupport::dropInputManagers();
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        StageFixture::TearDown();
    }

    // Every frame the GL window presents is read back whole before the flip.
    static void readBack(const runtime::Value& handle) {
        if (!(handle == glWindow)) {
            savedFlip(handle);
            return;
        }
        testsupport::readBackRGB(kWidth, kHeight, shown.data());
        ++presented;
        savedFlip(handle);
    }
    static int32_t at(int32_t x, int32_t y) { return shown[static_cast<size_t>(y * kWidth + x)]; }

    // The game runs one step of 1/60 s per stage frame.
    void startGame() {
        clock = 0;
        game = make<FinGame>(0, 0, runtime::Value(runtime::DynamicFunction([this](runtime::Args) {
                                 state = make<SpriteState>();
                                 return runtime::Value(state);
                             })),
                             60, 60, true);
        game->getTimer = [this] { return clock; };
        heron::Lib::get_current()->addChild(game.get());
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock += 17;
            frame(17);
        }
    }

    static inline std::array<int32_t, kWidth * kHeight> shown{};
    static inline int presented = 0;
    static inline runtime::Value glWindow;
    static inline decltype(CFFI::wren_window_context_flip) savedFlip = nullptr;
    int32_t clock = 0;
    Ref<FinGame> game;
    Ref<SpriteState> state;
};

TEST_F(GameOnGL, SpritesDrawnThroughTheDefaultCameraReachTheScreen) {
    startGame();
    ASSERT_TRUE(FinG::renderTile);
    ASSERT_TRUE(FinG::camera && FinG::camera->canvas);
    FinG::camera->bgColor = static_cast<int32_t>(0xFF202040u);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int before = presented;
        frames(2);
        ASSERT_GT(presented, before);
        const int32_t dx = 10 * round;
        EXPECT_EQ(at(100 + dx, 50), 0xFF0000);
        EXPECT_EQ(at(108 + dx, 58), 0xFF0000);
        EXPECT_EQ(at(115 + dx, 65), 0xFF0000);
        EXPECT_EQ(at(99 + dx, 58), 0x202040);  // beside the red sprite: the background
        EXPECT_EQ(at(116 + dx, 58), 0x202040);
        // Scaled about its centre (208, 128): 32 × 32 from (192, 112).
        EXPECT_EQ(at(193, 113), 0x00FF00);
        EXPECT_EQ(at(222, 142), 0x00FF00);
        EXPECT_EQ(at(190, 128), 0x202040);
        EXPECT_EQ(at(5, 230), 0x202040);
        state->red->x += 10;
    }
}

}  // namespace
