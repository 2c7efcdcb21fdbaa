// The game controllers and joysticks that are open, by SDL instance id: the id that every event
// of the device carries and that the program uses to ask for its name and GUID.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace native::gamepad {

// Opens the controller or joystick at a device index; its instance id, or nothing on failure.
[[nodiscard]] std::optional<int32_t> openController(int deviceIndex);
[[nodiscard]] std::optional<int32_t> openJoystick(int deviceIndex);
// Closes the device of an instance id; false when none is open.
bool closeController(int32_t instanceId);
bool closeJoystick(int32_t instanceId);
[[nodiscard]] bool isOpenController(int32_t instanceId);
[[nodiscard]] bool isOpenJoystick(int32_t instanceId);

}  // namespace native::gamepad
