// The kinds of vector drawing command a recording holds. The index is what the command readers
// switch on, so the order is fixed: alphabetical, except UNKNOWN, which comes last.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace heron::display::_internal {

enum class DrawCommandType : uint8_t {
    BEGIN_BITMAP_FILL = 0,
    BEGIN_FILL = 1,
    BEGIN_GRADIENT_FILL = 2,
    BEGIN_SHADER_FILL = 3,
    CUBIC_CURVE_TO = 4,
    CURVE_TO = 5,
    DRAW_CIRCLE = 6,
    DRAW_ELLIPSE = 7,
    DRAW_QUADS = 8,
    DRAW_RECT = 9,
    DRAW_ROUND_RECT = 10,
    DRAW_TILES = 11,
    DRAW_TRIANGLES = 12,
    END_FILL = 13,
    LINE_BITMAP_STYLE = 14,
    LINE_GRADIENT_STYLE = 15,
    LINE_STYLE = 16,
    LINE_TO = 17,
    MOVE_TO = 18,
    OVERRIDE_BLEND_MODE = 19,
    OVERRIDE_MATRIX = 20,
    WINDING_EVEN_ODD = 21,
    WINDING_NON_ZERO = 22,
    UNKNOWN = 23,
};

// The enumeration as it is reached by name ("heron.display._internal.DrawCommandType").
const runtime::EnumInfo& drawCommandTypeEnum();
RUNTIME_ENUM_OF(DrawCommandType, drawCommandTypeEnum)

}  // namespace heron::display::_internal
