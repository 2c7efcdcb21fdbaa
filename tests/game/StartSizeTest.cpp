// The game started at a window size no window may have, as a command line asks for it: the window
// opens held to the largest its GL context draws, one line on standard error says so, and the
// game, at its own size, plays its frames in it, fitted whole. A window that cannot be made at all stops start-up
// with the reason instead of leaving the game to draw through nothing.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "NativeEntryCall.h"
#include "finch/FinG.h"
#include "finch/math/FinBasePoint.h"
#include "finch/system/scaleModes/BaseScaleMode.h"
#include "game/GameHarness.h"
#include "heron/display/Stage.h"
#include "native/window/NativeWindow.h"
#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"
#include "source/Main.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/ui/Window.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/DataPointer.h"

namespace {

using finch::FinG;
using testsupport::GameHarness;

// The colour at (x, y), from the top, of the frame just presented, read alone: the harness would
// read the whole of a window this large for it.
uint32_t framePixel(GameHarness& game, int32_t x, int32_t y) {
    auto rgba = wren::utils::ArrayBufferView::_new(4, wren::utils::ArrayBufferView::UInt8);
    testsupport::nativeEntry<"iiiiiidv">("wren_gl_read_pixels")(x, game.window().__height - 1 - y, 1, 1, GL_RGBA,
                                                                GL_UNSIGNED_BYTE,
                                                                wren::utils::DataPointer::fromArrayBufferView(rgba).toFloat());
    const uint8_t* b = rgba->bytes();
    return (uint32_t{b[0]} << 16) | (uint32_t{b[1]} << 8) | b[2];
}

}  // namespace

TEST(StartSize, ASideTooLongForAWindowOpensHeldAndTheGamePlaysInIt) {
    struct Case {
        const char* argument;
        int64_t width, height;  // as asked
    };
    // Each side, just past the limit, at the X protocol's largest and at the largest number taken
    // (both sides at once, and every pairing, are the native window's own tests: a window of
    // 16384 x 16384 weighs a gigabyte a buffer).
    const Case cases[] = {
        {"--window-width=16385", 16385, Main::HEIGHT},
        {"--window-height=32767", Main::WIDTH, 32767},
        {"--window-width=2147483647", 2147483647, Main::HEIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        GameHarness game;
        testing::internal::CaptureStderr();
        // A tall window takes a while to clear on a software rasteriser, longer on a busy machine.
        const bool started = game.start(180, {c.argument});
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(started) << said;
        GLint renderbuffer = 0;
        std::array<GLint, 2> viewport{};
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport.data());
        const auto width = static_cast<int32_t>(std::min<int64_t>({c.width, 16384, renderbuffer, viewport[0]}));
        const auto height = static_cast<int32_t>(std::min<int64_t>({c.height, 16384, renderbuffer, viewport[1]}));
        ASSERT_TRUE(width < c.width || height < c.height);

        EXPECT_EQ(said, "[wren._internal.backend.native.NativeWindow] WARNING: A window of " + std::to_string(c.width) +
                            "x" + std::to_string(c.height) + " is larger than can be drawn; it is held to " +
                            std::to_string(width) + "x" + std::to_string(height) + "\n");
        int sdlWidth = 0, sdlHeight = 0;
        auto* native = dynamic_cast<native::window::NativeWindow*>(game.window().__backend->handle.asObject().get());
        ASSERT_NE(native, nullptr);
        SDL_GetWindowSize(native->sdlWindow(), &sdlWidth, &sdlHeight);
        EXPECT_EQ(sdlWidth, width);
        EXPECT_EQ(sdlHeight, height);

        const int presented = game.presented();
        game.frames(5);
        EXPECT_GE(game.presented(), presented + 1) << "frames are drawn";
        EXPECT_EQ(game.window().__width, width);
        EXPECT_EQ(game.window().__height, height);
        EXPECT_EQ(game.stage()->stageWidth, width);
        EXPECT_EQ(game.stage()->stageHeight, height);
        // The game keeps its own size and is drawn whole at the largest scale the window holds,
        // centred.
        EXPECT_EQ(FinG::width, Main::WIDTH);
        EXPECT_EQ(FinG::height, Main::HEIGHT);
        const double scale = std::min(width / double(Main::WIDTH), height / double(Main::HEIGHT));
        const double shownWidth = FinG::scaleMode->gameSize->x, shownHeight = FinG::scaleMode->gameSize->y;
        EXPECT_NEAR(shownWidth, Main::WIDTH * scale, 1);
        EXPECT_NEAR(shownHeight, Main::HEIGHT * scale, 1);
        const double left = FinG::scaleMode->offset->x, top = FinG::scaleMode->offset->y;
        EXPECT_NEAR(left, (width - shownWidth) / 2, 1);
        EXPECT_NEAR(top, (height - shownHeight) / 2, 1);
        std::vector<uint32_t> colours;
        for (int32_t i = 0; i < 16; ++i) {
            for (int32_t j = 0; j < 16; ++j) {
                const uint32_t c = framePixel(game, static_cast<int32_t>(left + shownWidth * (2 * i + 1) / 32),
                                              static_cast<int32_t>(top + shownHeight * (2 * j + 1) / 32));
                if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
            }
        }
        EXPECT_GE(colours.size(), 2u) << "the title menu is drawn over the game's place in the window";
    }
}

// Where no window can be made, start-up stops with the reason on standard error; the program's
// top-level handler then ends it with a non-zero code, as it does without a display.
TEST(StartSize, AWindowThatCannotBeMadeStopsStartUpWithItsReason) {
    using CFFI = wren::_internal::backend::native::NativeCFFI;
    GameHarness game;
    const auto saved = CFFI::wren_window_create;
    CFFI::wren_window_create = [](const runtime::Value&, int32_t, int32_t, int32_t, const std::string&) -> runtime::Value {
        return runtime::native::failed("no window for this test");
    };
    testing::internal::CaptureStderr();
    std::string thrown;
    try {
        (void)game.start(60, {"--window-width=800"});
    } catch (const runtime::Exception& e) {
        thrown = e.message();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    CFFI::wren_window_create = saved;
    EXPECT_EQ(thrown, "The game cannot start without its window.");
    EXPECT_EQ(said, "[wren._internal.backend.native.NativeWindow] WARNING: Could not create a window of 800x" +
                        std::to_string(Main::HEIGHT) + ": no window for this test\n");
}
