// One physical input bound to an input action with a trigger: the input state in which the
// binding fires. The owning action calls `update` and then `check` on each of its inputs when it
// evaluates; `destroy` only marks the input, and the action drops it at its next evaluation.
#pragma once

#include <cstdint>

#include "finch/input/actions/FinInputDevice.h"
#include "finch/input/actions/FinInputType.h"
#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace finch::input::actions {

class FinAction;

class FinActionInput : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinActionInput);

    FinActionInput(FinInputType type, FinInputDevice device, int32_t inputID, int32_t trigger, int32_t deviceID = -2)
        : type(type), device(device), deviceID(deviceID), inputID(inputID), trigger(trigger) {}

    virtual void update() {}
    [[nodiscard]] virtual bool check(FinAction* action) { return false; }
    void destroy() override { destroyed = true; }

    FinInputType type;
    FinInputDevice device;
    // −1 every device of the kind, −2 the first active one, 0 and above one device.
    int32_t deviceID;
    bool destroyed = false;
    // A key code or a logical gamepad id.
    int32_t inputID;
    int32_t trigger;
};

class FinActionInputDigital : public FinActionInput {
    RUNTIME_CLASS(FinActionInputDigital);

    FinActionInputDigital(FinInputDevice device, int32_t inputID, int32_t trigger, int32_t deviceID = -2)
        : FinActionInput(FinInputType::DIGITAL, device, inputID, trigger, deviceID) {}
};

}  // namespace finch::input::actions
