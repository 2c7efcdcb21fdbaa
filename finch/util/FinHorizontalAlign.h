// Where a scale mode places the game horizontally in the window.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace finch::util {

enum class FinHorizontalAlign : uint8_t { LEFT = 0, CENTER = 1, RIGHT = 2 };

// The enumeration as it is reached by name ("finch.util.FinHorizontalAlign").
const runtime::EnumInfo& finHorizontalAlignEnum();
RUNTIME_ENUM_OF(FinHorizontalAlign, finHorizontalAlignEnum)

}  // namespace finch::util
