// How a camera follows its target: SCREEN_BY_SCREEN moves a whole view at a time; every other
// style (and none) moves the scroll through the dead zone.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace finch {

enum class FinCameraFollowStyle : int32_t { LOCKON, PLATFORMER, TOPDOWN, TOPDOWN_TIGHT, SCREEN_BY_SCREEN, NO_DEAD_ZONE };

[[nodiscard]] const runtime::EnumInfo& finCameraFollowStyleEnum();
RUNTIME_ENUM_OF(FinCameraFollowStyle, finCameraFollowStyleEnum)

}  // namespace finch
