#include "finch/input/gamepad/FinGamepadEnums.h"

namespace finch::input::gamepad {

RUNTIME_REGISTER_ENUM(finGamepadModelEnum, "finch.input.gamepad.FinGamepadModel",
                      {{"LOGITECH", 0},
                       {"OUYA", 0},
                       {"PS4", 0},
                       {"PSVITA", 0},
                       {"XINPUT", 0},
                       {"MAYFLASH_WII_REMOTE", 0},
                       {"WII_REMOTE", 0},
                       {"MFI", 0},
                       {"SWITCH_PRO", 0},
                       {"SWITCH_JOYCON_LEFT", 0},
                       {"SWITCH_JOYCON_RIGHT", 0},
                       {"UNKNOWN", 0}});
RUNTIME_REGISTER_ENUM(finGamepadAcceptModeEnum, "finch.input.gamepad.FinGamepadAcceptMode",
                      {{"BOTTOM", 0}, {"RIGHT", 0}, {"USE_MAPPING", 0}});
RUNTIME_REGISTER_ENUM(finGamepadDeadZoneModeEnum, "finch.input.gamepad.FinGamepadDeadZoneMode",
                      {{"INDEPENDENT_AXES", 0}, {"CIRCULAR", 0}});
RUNTIME_REGISTER_ENUM(finGamepadAttachmentEnum, "finch.input.gamepad.FinGamepadAttachment",
                      {{"WII_NUNCHUCK", 0}, {"WII_CLASSIC_CONTROLLER", 0}, {"NONE", 0}});
RUNTIME_REGISTER_ENUM(finAnalogToDigitalModeEnum, "finch.input.gamepad.FinAnalogToDigitalMode",
                      {{"BOTH", 0}, {"ONLY_DIGITAL", 0}, {"ONLY_ANALOG", 0}});

}  // namespace finch::input::gamepad
