// The kind of device an action input watches, or that an action set is activated for. Inputs
// only ever name the keyboard or the gamepads; the action-set register also knows the mouse, the
// controller handles, every kind at once and none.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace finch::input::actions {

enum class FinInputDevice : uint8_t {
    UNKNOWN = 0,
    MOUSE = 1,
    MOUSE_WHEEL = 2,
    KEYBOARD = 3,
    GAMEPAD = 4,
    STEAM_CONTROLLER = 5,
    IFININPUT_OBJECT = 6,
    OTHER = 7,
    ANDROID = 8,
    ALL = 9,
    NONE = 10,
};

// "finch.input.actions.FinInputDevice", for creation and reading by name.
const runtime::EnumInfo& finInputDeviceEnum();
RUNTIME_ENUM_OF(FinInputDevice, finInputDeviceEnum)

[[nodiscard]] inline runtime::Value toValue(FinInputDevice device) {
    return runtime::Value(finInputDeviceEnum().singleton(static_cast<int32_t>(device)));
}

}  // namespace finch::input::actions
