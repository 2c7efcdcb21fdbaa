#include "finch/input/actions/FinInputDevice.h"

namespace finch::input::actions {

RUNTIME_REGISTER_ENUM(finInputDeviceEnum, "finch.input.actions.FinInputDevice",
                      {{"UNKNOWN", 0},
                       {"MOUSE", 0},
                       {"MOUSE_WHEEL", 0},
                       {"KEYBOARD", 0},
                       {"GAMEPAD", 0},
                       {"STEAM_CONTROLLER", 0},
                       {"IFININPUT_OBJECT", 0},
                       {"OTHER", 0},
                       {"ANDROID", 0},
                       {"ALL", 0},
                       {"NONE", 0}});

}  // namespace finch::input::actions
