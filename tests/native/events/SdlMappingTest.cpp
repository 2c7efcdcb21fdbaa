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

// Keys that type a character carry its code; every other key is 2^30 plus its scan number, which
// the stage's key tables name.
TEST(SdlMapping, KeyCodesAreCharactersOrScanNumbersWithBit30) {
    const struct {
        SDL_Keycode sdl;
        int32_t program;
    } characters[] = {
        {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},        {SDLK_RETURN, 13},    {SDLK_ESCAPE, 27},  {SDLK_SPACE, 32},
        {SDLK_EXCLAIM, 33},  {SDLK_QUOTEDBL, 34},  {SDLK_QUOTE, 39},     {SDLK_COMMA, 44},   {SDLK_SLASH, 47},
        {SDLK_0, 48},        {SDLK_9, 57},         {SDLK_SEMICOLON, 59}, {SDLK_EQUALS, 61},  {SDLK_AT, 64},
        {SDLK_LEFTBRACKET, 91}, {SDLK_BACKSLASH, 92}, {SDLK_CARET, 94},  {SDLK_BACKQUOTE, 96}, {SDLK_a, 97},
        {SDLK_z, 122},       {SDLK_DELETE, 127},
    };
    for (const auto& c : characters) EXPECT_EQ(c.sdl, c.program) << c.program;

    const struct {
        SDL_Keycode sdl;
        int32_t scan;
    } scanned[] = {
        {SDLK_CAPSLOCK, 57},   {SDLK_F1, 58},          {SDLK_F12, 69},        {SDLK_PRINTSCREEN, 70},
        {SDLK_SCROLLLOCK, 71}, {SDLK_PAUSE, 72},       {SDLK_INSERT, 73},     {SDLK_HOME, 74},
        {SDLK_PAGEUP, 75},     {SDLK_END, 77},         {SDLK_PAGEDOWN, 78},   {SDLK_RIGHT, 79},
        {SDLK_LEFT, 80},       {SDLK_DOWN, 81},        {SDLK_UP, 82},         {SDLK_NUMLOCKCLEAR, 83},
        {SDLK_KP_DIVIDE, 84},  {SDLK_KP_MULTIPLY, 85}, {SDLK_KP_MINUS, 86},   {SDLK_KP_PLUS, 87},
        {SDLK_KP_ENTER, 88},   {SDLK_KP_1, 89},        {SDLK_KP_9, 97},       {SDLK_KP_0, 98},
        {SDLK_KP_PERIOD, 99},  {SDLK_APPLICATION, 101}, {SDLK_F13, 104},      {SDLK_F15, 106},
        {SDLK_RETURN2, 158},   {SDLK_KP_DECIMAL, 220}, {SDLK_LCTRL, 224},     {SDLK_LSHIFT, 225},
        {SDLK_LALT, 226},      {SDLK_LGUI, 227},       {SDLK_RCTRL, 228},     {SDLK_RSHIFT, 229},
        {SDLK_RALT, 230},      {SDLK_RGUI, 231},
    };
    for (const auto& c : scanned) EXPECT_EQ(c.sdl, (1 << 30) + c.scan) << c.scan;
    EXPECT_EQ(SDLK_UP, 1073741906);
}

TEST(SdlMapping, ControllerAxesAndButtons) {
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
