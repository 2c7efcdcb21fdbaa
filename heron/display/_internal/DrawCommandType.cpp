#include "heron/display/_internal/DrawCommandType.h"

namespace heron::display::_internal {

RUNTIME_REGISTER_ENUM(drawCommandTypeEnum, "heron.display._internal.DrawCommandType",
                      {{"BEGIN_BITMAP_FILL", 0},   {"BEGIN_FILL", 0},        {"BEGIN_GRADIENT_FILL", 0},
                       {"BEGIN_SHADER_FILL", 0},   {"CUBIC_CURVE_TO", 0},    {"CURVE_TO", 0},
                       {"DRAW_CIRCLE", 0},         {"DRAW_ELLIPSE", 0},      {"DRAW_QUADS", 0},
                       {"DRAW_RECT", 0},           {"DRAW_ROUND_RECT", 0},   {"DRAW_TILES", 0},
                       {"DRAW_TRIANGLES", 0},      {"END_FILL", 0},          {"LINE_BITMAP_STYLE", 0},
                       {"LINE_GRADIENT_STYLE", 0}, {"LINE_STYLE", 0},        {"LINE_TO", 0},
                       {"MOVE_TO", 0},             {"OVERRIDE_BLEND_MODE", 0}, {"OVERRIDE_MATRIX", 0},
                       {"WINDING_EVEN_ODD", 0},    {"WINDING_NON_ZERO", 0},  {"UNKNOWN", 0}});

}  // namespace heron::display::_internal
