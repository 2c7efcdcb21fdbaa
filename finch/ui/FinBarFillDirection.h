// The way a bar's filled part grows with its value: from an edge, or centred outwards or inwards.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace finch::ui {

enum class FinBarFillDirectionIndex : int32_t {
    LEFT_TO_RIGHT,
    RIGHT_TO_LEFT,
    TOP_TO_BOTTOM,
    BOTTOM_TO_TOP,
    HORIZONTAL_INSIDE_OUT,
    HORIZONTAL_OUTSIDE_IN,
    VERTICAL_INSIDE_OUT,
    VERTICAL_OUTSIDE_IN
};

[[nodiscard]] const runtime::EnumInfo& finBarFillDirectionEnum();

using FinBarFillDirection = runtime::EnumRef<&finBarFillDirectionEnum>;

[[nodiscard]] FinBarFillDirection fillDirection(FinBarFillDirectionIndex index);

}  // namespace finch::ui
