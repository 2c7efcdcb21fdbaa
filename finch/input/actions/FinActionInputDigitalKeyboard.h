// A key bound to an action: it keeps no state and asks the framework keyboard, whose records
// advance at the start of every update step.
#pragma once

#include <cstdint>

#include "finch/input/actions/FinActionInput.h"

namespace finch::input::actions {

class FinActionInputDigitalKeyboard : public FinActionInputDigital {
    RUNTIME_CLASS(FinActionInputDigitalKeyboard);

    FinActionInputDigitalKeyboard(int32_t key, int32_t trigger) : FinActionInputDigital(FinInputDevice::KEYBOARD, key, trigger) {}

    [[nodiscard]] bool check(FinAction* action) override;
};

}  // namespace finch::input::actions
