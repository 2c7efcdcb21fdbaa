// One analog stick of a controller model: its two raw axes, the raw ids at which its four digital
// directions are reported, the threshold for a direction and whether directions are made at all.
// The raw id tables make one per model and stick at start-up; mappings and gamepads only read it.
#pragma once

#include <cstdint>

#include "finch/input/gamepad/FinGamepadEnums.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace finch::input::gamepad {

class FinTypedGamepadAnalogStick : public runtime::Object {
    RUNTIME_CLASS(FinTypedGamepadAnalogStick);

    // `settings`: an anonymous record with the optional fields "mode", "up", "down", "left",
    // "right" and "threshold"; absent or null fields keep the defaults.
    FinTypedGamepadAnalogStick(int32_t x, int32_t y, const runtime::Value& settings = runtime::Value());

    int32_t x = 0;
    int32_t y = 0;
    int32_t rawUp = -1;
    int32_t rawDown = -1;
    int32_t rawLeft = -1;
    int32_t rawRight = -1;
    double digitalThreshold = 0.5;
    FinAnalogToDigitalMode mode = FinAnalogToDigitalMode::BOTH;
};

}  // namespace finch::input::gamepad
