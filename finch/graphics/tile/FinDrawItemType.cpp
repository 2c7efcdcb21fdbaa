#include "finch/graphics/tile/FinDrawItemType.h"

namespace finch::graphics::tile {

RUNTIME_REGISTER_ENUM(finDrawItemTypeEnum, "finch.graphics.tile.FinDrawItemType", {{"TILES", 0}, {"TRIANGLES", 0}});

}  // namespace finch::graphics::tile
