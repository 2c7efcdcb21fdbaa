// Logical gamepad ids: controls named independently of the controller model. A mapping turns
// each into the raw index of that model's control; ids without a name here translate to -1.
#pragma once

#include <cstdint>

namespace finch::input::gamepad::FinGamepadInputID {

inline constexpr int32_t ANY = -2;
inline constexpr int32_t NONE = -1;
inline constexpr int32_t A = 0;
inline constexpr int32_t B = 1;
inline constexpr int32_t X = 2;
inline constexpr int32_t Y = 3;
inline constexpr int32_t LEFT_SHOULDER = 4;
inline constexpr int32_t RIGHT_SHOULDER = 5;
inline constexpr int32_t BACK = 6;
inline constexpr int32_t START = 7;
inline constexpr int32_t LEFT_STICK_CLICK = 8;
inline constexpr int32_t RIGHT_STICK_CLICK = 9;
inline constexpr int32_t GUIDE = 10;
inline constexpr int32_t DPAD_UP = 11;
inline constexpr int32_t DPAD_DOWN = 12;
inline constexpr int32_t DPAD_LEFT = 13;
inline constexpr int32_t DPAD_RIGHT = 14;
inline constexpr int32_t LEFT_TRIGGER = 17;
inline constexpr int32_t RIGHT_TRIGGER = 18;
inline constexpr int32_t LEFT_ANALOG_STICK = 19;
inline constexpr int32_t RIGHT_ANALOG_STICK = 20;
inline constexpr int32_t TILT_PITCH = 26;
inline constexpr int32_t TILT_ROLL = 27;
inline constexpr int32_t POINTER_X = 28;
inline constexpr int32_t POINTER_Y = 29;
inline constexpr int32_t EXTRA_0 = 30;
inline constexpr int32_t EXTRA_1 = 31;
inline constexpr int32_t LEFT_STICK_DIGITAL_UP = 34;
inline constexpr int32_t LEFT_STICK_DIGITAL_RIGHT = 35;
inline constexpr int32_t LEFT_STICK_DIGITAL_DOWN = 36;
inline constexpr int32_t LEFT_STICK_DIGITAL_LEFT = 37;
inline constexpr int32_t RIGHT_STICK_DIGITAL_UP = 38;
inline constexpr int32_t RIGHT_STICK_DIGITAL_RIGHT = 39;
inline constexpr int32_t RIGHT_STICK_DIGITAL_DOWN = 40;
inline constexpr int32_t RIGHT_STICK_DIGITAL_LEFT = 41;
inline constexpr int32_t ACCEPT = 42;
inline constexpr int32_t CANCEL = 43;

}  // namespace finch::input::gamepad::FinGamepadInputID
