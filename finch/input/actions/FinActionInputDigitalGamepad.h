// A gamepad button bound to an action. It keeps a state record of its own that only its own
// evaluations press or release, so a just-pressed or just-released state lasts one evaluation,
// which the owning action's per-frame cache makes one frame.
#pragma once

#include <cstdint>

#include "finch/input/FinInput.h"
#include "finch/input/actions/FinActionInput.h"
#include "runtime/Ref.h"

namespace finch::input::actions {

class FinActionInputDigitalGamepad : public FinActionInputDigital {
    RUNTIME_CLASS(FinActionInputDigitalGamepad);

    FinActionInputDigitalGamepad(int32_t inputID, int32_t trigger, int32_t gamepadID = -2);

    void update() override;
    [[nodiscard]] bool check(FinAction* action) override;

    runtime::Ref<FinInput> input;
};

}  // namespace finch::input::actions
