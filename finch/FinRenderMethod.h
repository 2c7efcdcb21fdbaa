// How cameras draw: DRAW_TILES queues textured quads per camera (GL contexts), BLITTING copies
// pixels into a bitmap per camera. Chosen once at start-up (FinG::initRenderMethod).
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace finch {

enum class FinRenderMethod : int32_t { DRAW_TILES, BLITTING };

[[nodiscard]] const runtime::EnumInfo& finRenderMethodEnum();
RUNTIME_ENUM_OF(FinRenderMethod, finRenderMethodEnum)

}  // namespace finch
