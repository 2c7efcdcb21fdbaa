// Turns one SDL event into the program's event record of its kind, field by field, and calls the
// registered handler. Mouse buttons are counted from 0 (left, middle, right); key codes, modifier
// bits, controller axes and buttons and hat positions are SDL's own numbers.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace native::events {

void dispatchSdlEvent(const SDL_Event& event);

// SDL's button number (1 left, 2 middle, 3 right, ...) as the program's (0, 1, 2, ...).
[[nodiscard]] constexpr int32_t mouseButton(uint8_t sdlButton) { return static_cast<int32_t>(sdlButton) - 1; }
// An axis position from SDL's 16-bit range to -1..1.
[[nodiscard]] double axisPosition(int16_t value);

}  // namespace native::events
