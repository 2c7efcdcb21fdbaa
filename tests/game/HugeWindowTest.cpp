// The running game's window stretched far past what its GL context can draw, as a window system
// reports a user's resize: the window is held to the context's limits before anything draws at
// the size asked, the game goes on letterboxed, and a later ordinary size draws as before.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "finch/FinG.h"
#include "finch/math/FinBasePoint.h"
#include "finch/system/scaleModes/BaseScaleMode.h"
#include "game/GameHarness.h"
#include "heron/display/Stage.h"
#include "native/window/NativeWindow.h"
#include "source/Main.h"
#include "source/menu/MapSelectState.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/app/Event.h"
#include "wren/ui/Window.h"

namespace {

using finch::FinG;
using testsupport::GameHarness;

SDL_Window* sdlWindowOf(GameHarness& game) {
    auto* native = dynamic_cast<native::window::NativeWindow*>(game.window().__backend->handle.asObject().get());
    return native ? native->sdlWindow() : nullptr;
}

void resizeFromOutside(SDL_Window* window, int32_t width, int32_t height) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = width;
    event.window.data2 = height;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

}  // namespace

TEST(HugeWindow, IsHeldToWhatTheContextDrawsAndTheGameLetterboxes) {
    // Outlives the game, whose window may still report a size as it closes.
    std::vector<std::pair<int32_t, int32_t>> seen;
    GameHarness game;
    ASSERT_TRUE(game.start());
    SDL_Window* window = sdlWindowOf(game);
    ASSERT_NE(window, nullptr);
    GLint renderbuffer = 0;
    std::array<GLint, 2> viewport{};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport.data());
    const int32_t widthCap = std::min(renderbuffer, viewport[0]);
    const int32_t heightCap = std::min(renderbuffer, viewport[1]);
    ASSERT_LT(widthCap, 32767);
    ASSERT_LT(heightCap, 32767);
    // A still screen, so that the pictures before and after can be compared.
    game.switchTo(runtime::Value(runtime::make<menu::MapSelectState>(false)));
    game.frames(2);
    const std::vector<uint32_t> before = {game.pixel(100, 100), game.pixel(640, 360), game.pixel(1200, 700)};

    game.window().onResize->add([&seen](int32_t width, int32_t height) { seen.emplace_back(width, height); });
    resizeFromOutside(window, 32767, 32767);
    const int presented = game.presented();
    game.frames(1);
    // Held before the frame drew: SDL's window is the drawing surface's size.
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, widthCap);
    EXPECT_EQ(height, heightCap);
    game.frames(4);
    EXPECT_GT(game.presented(), presented);
    ASSERT_FALSE(seen.empty());
    for (const auto& [w, h] : seen) {
        EXPECT_LE(w, widthCap);
        EXPECT_LE(h, heightCap);
    }
    EXPECT_EQ(game.window().__width, widthCap);
    EXPECT_EQ(game.window().__height, heightCap);
    EXPECT_EQ(game.stage()->stageWidth, widthCap);
    EXPECT_EQ(game.stage()->stageHeight, heightCap);
    // Letterboxed as at any size: the whole game at the largest scale that fits, centred.
    const auto& mode = *FinG::scaleMode;
    const double scale = std::min(widthCap / double(Main::WIDTH), heightCap / double(Main::HEIGHT));
    EXPECT_NEAR(mode.gameSize->x, Main::WIDTH * scale, 1);
    EXPECT_NEAR(mode.gameSize->y, Main::HEIGHT * scale, 1);
    EXPECT_NEAR(mode.offset->x, (widthCap - mode.gameSize->x) / 2, 1);
    EXPECT_NEAR(mode.offset->y, (heightCap - mode.gameSize->y) / 2, 1);

    // Back at the usual size the picture is the one it was.
    SDL_SetWindowSize(window, GameHarness::kWidth, GameHarness::kHeight);
    game.frames(3);
    EXPECT_EQ(game.window().__width, GameHarness::kWidth);
    EXPECT_EQ(game.window().__height, GameHarness::kHeight);
    const std::vector<uint32_t> after = {game.pixel(100, 100), game.pixel(640, 360), game.pixel(1200, 700)};
    EXPECT_EQ(after, before);
}
