// The abstract base of tile maps: the map's size in tiles, its tile objects and data, and the
// queries a concrete tile map answers (the base throws). Immovable and motionless scenery.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "finch/FinObject.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"

namespace finch::tile {

class FinBaseTilemap : public FinObject {
    RUNTIME_CLASS(FinBaseTilemap);

    FinBaseTilemap();

    void destroy() override;
    // Whether the tile under the point collides: the concrete map's answer. In screen space the
    // point is first moved into the world by the camera's scroll (null: the default camera).
    bool overlapsPoint(math::FinPoint& point, bool inScreenSpace = false, FinCamera* camera = nullptr) override;
    virtual int32_t getColumnAt(double worldX, bool bind = false);
    virtual int32_t getRowAt(double worldY, bool bind = false);
    virtual bool tileAtPointAllowsCollisions(math::FinPoint& point);

    int32_t widthInTiles = 0;
    int32_t heightInTiles = 0;
    std::vector<runtime::Ref<runtime::Object>> _tileObjects;
    runtime::Nullable<std::vector<int32_t>> _data;
};

}  // namespace finch::tile
