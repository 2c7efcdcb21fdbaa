// How an emitter draws launch velocities: SQUARE draws each component from the velocity boxes,
// CIRCLE draws a direction and a speed.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace finch::effects::particles {

enum class FinEmitterMode : int32_t { SQUARE, CIRCLE };

[[nodiscard]] const runtime::EnumInfo& finEmitterModeEnum();
RUNTIME_ENUM_OF(FinEmitterMode, finEmitterModeEnum)

}  // namespace finch::effects::particles
