// The kind of a camera draw item: quads or triangles.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace finch::graphics::tile {

enum class FinDrawItemType : int32_t { TILES, TRIANGLES };

[[nodiscard]] const runtime::EnumInfo& finDrawItemTypeEnum();
RUNTIME_ENUM_OF(FinDrawItemType, finDrawItemTypeEnum)

}  // namespace finch::graphics::tile
