// The names of game-controller axis codes, their text form wherever a code is printed; any
// other code prints as "UNKNOWN (" code ")".
#pragma once

#include <cstdint>
#include <string>

namespace wren::ui {

struct GamepadAxis {
    static constexpr int32_t LEFT_X = 0, LEFT_Y = 1, RIGHT_X = 2, RIGHT_Y = 3, TRIGGER_LEFT = 4, TRIGGER_RIGHT = 5;
    [[nodiscard]] static std::string toString(int32_t code);
};

}  // namespace wren::ui
