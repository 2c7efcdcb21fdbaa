// The state of one digital input: keys, mouse buttons, gamepad buttons and action triggers all
// answer in these four values.
#pragma once

#include <cstdint>

namespace finch::input {

struct FinInputState {
    static constexpr int32_t JUST_RELEASED = -1;
    static constexpr int32_t RELEASED = 0;
    static constexpr int32_t PRESSED = 1;
    static constexpr int32_t JUST_PRESSED = 2;
};

}  // namespace finch::input
