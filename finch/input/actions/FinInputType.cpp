#include "finch/input/actions/FinInputType.h"

namespace finch::input::actions {

RUNTIME_REGISTER_ENUM(finInputTypeEnum, "finch.input.actions.FinInputType", {{"DIGITAL", 0}, {"ANALOG", 0}});

}  // namespace finch::input::actions
