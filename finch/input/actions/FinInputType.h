// Whether an action or an action input is on/off or analog; action sets sort actions by it.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace finch::input::actions {

enum class FinInputType : uint8_t { DIGITAL = 0, ANALOG = 1 };

// "finch.input.actions.FinInputType", for creation and reading by name.
const runtime::EnumInfo& finInputTypeEnum();
RUNTIME_ENUM_OF(FinInputType, finInputTypeEnum)

[[nodiscard]] inline runtime::Value toValue(FinInputType type) {
    return runtime::Value(finInputTypeEnum().singleton(static_cast<int32_t>(type)));
}

}  // namespace finch::input::actions
