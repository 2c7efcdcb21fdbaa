// The names of game-controller button codes, their text form wherever a code is printed; any
// other code prints as "UNKNOWN (" code ")".
#pragma once

#include <cstdint>
#include <string>

namespace wren::ui {

struct GamepadButton {
    static constexpr int32_t A = 0, B = 1, X = 2, Y = 3, BACK = 4, GUIDE = 5, START = 6, LEFT_STICK = 7,
                             RIGHT_STICK = 8, LEFT_SHOULDER = 9, RIGHT_SHOULDER = 10, DPAD_UP = 11, DPAD_DOWN = 12,
                             DPAD_LEFT = 13, DPAD_RIGHT = 14;
    [[nodiscard]] static std::string toString(int32_t code);
};

}  // namespace wren::ui
