// One raw control of a gamepad as an input state record, plus the control's value as last read
// (unflipped), which the stick's analog-to-digital step compares the next value against.
#pragma once

#include <cstdint>

#include "finch/input/FinInput.h"
#include "runtime/ClassDecl.h"

namespace finch::input::gamepad {

class FinGamepadButton : public FinInput {
    RUNTIME_CLASS(FinGamepadButton);

    explicit FinGamepadButton(int32_t RawID) : FinInput(runtime::Value(RawID)) {}

    double value = 0;
};

}  // namespace finch::input::gamepad
