#include <SDL.h>
#include <gtest/gtest.h>

#include "native/events/SdlEvents.h"
#include "native/window/NativeWindow.h"

// The program's numbers for keys, modifiers and controller inputs are SDL's own; these tables pin
// the values the program names so that an SDL change cannot shift them silently.
TEST(SdlMapping, ModifierBitsAreTheProgramsPairs) {
    const struct {
        int sdl;
        int program;
    } cases[] = {
        {KMOD_LSHIFT, 0x0001}, {KMOD_RSHIFT, 0x0002}, {KMOD_LCTRL, 0x0040}, {KMOD_RCTRL, 0x0080},
        {KMOD_LALT, 0x0100},   {KMOD_RALT, 0x0200},   {KMOD_LGUI, 0x0400},  {KMOD_RGUI, 0x0800},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sdl, c.program);
}

TEST(SdlMapping, KeyCodesControllerAxesAndButtons) {
    EXPECT_EQ(SDLK_RETURN, 13);
    EXPECT_EQ(SDLK_UP, 1073741906);
    const int axes[] = {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX,
                        SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(axes[i], i);
    const int buttons[] = {SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
                           SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
                           SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_GUIDE,
                           SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,
                           SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                           SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP,
                           SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                           SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(buttons[i], i);
}

TEST(SdlMapping, MouseButtonsAxisPositionsAndCursors) {
    EXPECT_EQ(native::events::mouseButton(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(native::events::mouseButton(SDL_BUTTON_MIDDLE), 1);
    EXPECT_EQ(native::events::mouseButton(SDL_BUTTON_RIGHT), 2);
    EXPECT_EQ(native::events::axisPosition(32767), 1.0);
    EXPECT_EQ(native::events::axisPosition(-32768), -1.0);
    EXPECT_EQ(native::events::axisPosition(0), 0.0);

    const SDL_SystemCursor cursors[] = {
        SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_ARROW,
        SDL_SYSTEM_CURSOR_SIZEALL,  SDL_SYSTEM_CURSOR_HAND,     SDL_SYSTEM_CURSOR_SIZENESW,  SDL_SYSTEM_CURSOR_SIZENS,
        SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZEWE,   SDL_SYSTEM_CURSOR_IBEAM,     SDL_SYSTEM_CURSOR_WAIT,
        SDL_SYSTEM_CURSOR_WAITARROW};
    for (int id = 1; id <= 12; ++id) EXPECT_EQ(native::window::systemCursorFor(id), cursors[id]) << id;
    EXPECT_TRUE(native::window::cursorHidden(0));
    EXPECT_FALSE(native::window::cursorHidden(3));
}
