// The gamepads' argument-less enumerations: the controller model recognised from a device name,
// which face button accepts, how the dead zone treats a stick, the Wii remote's extension and
// whether a stick drives digital direction buttons.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace finch::input::gamepad {

enum class FinGamepadModel : uint8_t {
    LOGITECH = 0,
    OUYA = 1,
    PS4 = 2,
    PSVITA = 3,
    XINPUT = 4,
    MAYFLASH_WII_REMOTE = 5,
    WII_REMOTE = 6,
    MFI = 7,
    SWITCH_PRO = 8,
    SWITCH_JOYCON_LEFT = 9,
    SWITCH_JOYCON_RIGHT = 10,
    UNKNOWN = 11,
};
enum class FinGamepadAcceptMode : uint8_t { BOTTOM = 0, RIGHT = 1, USE_MAPPING = 2 };
enum class FinGamepadDeadZoneMode : uint8_t { INDEPENDENT_AXES = 0, CIRCULAR = 1 };
enum class FinGamepadAttachment : uint8_t { WII_NUNCHUCK = 0, WII_CLASSIC_CONTROLLER = 1, NONE = 2 };
enum class FinAnalogToDigitalMode : uint8_t { BOTH = 0, ONLY_DIGITAL = 1, ONLY_ANALOG = 2 };

// The enumerations as they are reached by name ("finch.input.gamepad.<Name>").
const runtime::EnumInfo& finGamepadModelEnum();
RUNTIME_ENUM_OF(FinGamepadModel, finGamepadModelEnum)
const runtime::EnumInfo& finGamepadAcceptModeEnum();
RUNTIME_ENUM_OF(FinGamepadAcceptMode, finGamepadAcceptModeEnum)
const runtime::EnumInfo& finGamepadDeadZoneModeEnum();
RUNTIME_ENUM_OF(FinGamepadDeadZoneMode, finGamepadDeadZoneModeEnum)
const runtime::EnumInfo& finGamepadAttachmentEnum();
RUNTIME_ENUM_OF(FinGamepadAttachment, finGamepadAttachmentEnum)
const runtime::EnumInfo& finAnalogToDigitalModeEnum();
RUNTIME_ENUM_OF(FinAnalogToDigitalMode, finAnalogToDigitalModeEnum)

}  // namespace finch::input::gamepad
