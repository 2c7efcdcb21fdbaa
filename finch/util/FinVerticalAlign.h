// Where a scale mode places the game vertically in the window.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace finch::util {

enum class FinVerticalAlign : uint8_t { TOP = 0, CENTER = 1, BOTTOM = 2 };

// The enumeration as it is reached by name ("finch.util.FinVerticalAlign").
const runtime::EnumInfo& finVerticalAlignEnum();
RUNTIME_ENUM_OF(FinVerticalAlign, finVerticalAlignEnum)

}  // namespace finch::util
