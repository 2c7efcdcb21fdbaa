// Names rectangular regions of one bitmap data by consecutive identifiers from 0, in the order
// they are added. Tiles name a region by identifier; the tile-map renderers read `rectData` and
// the records in `__data`. Regions are never removed or reordered.
#pragma once

#include <cstdint>
#include <vector>

#include "heron/_Vector/FloatVector.h"
#include "heron/display/BitmapData.h"
#include "heron/display/TileData.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::display {

class Tileset : public runtime::Object {
    RUNTIME_CLASS(Tileset);

    // Made by name without arguments: no construction, every field at its zero value.
    explicit Tileset(runtime::EmptyInit) {}
    // A null entry of `rects` gets no identifier.
    explicit Tileset(runtime::Ref<BitmapData> bitmapData = nullptr,
                     const std::vector<runtime::Ref<geom::Rectangle>>* rects = nullptr);

    // The new region's identifier, or -1 for null.
    int32_t addRect(const geom::Rectangle* rect);
    // A new rectangle in whole pixels, or null for an unknown identifier.
    [[nodiscard]] runtime::Ref<geom::Rectangle> getRect(int32_t id) const;

    runtime::Ref<_Vector::FloatVector> rectData;
    runtime::Ref<BitmapData> __bitmapData;
    std::vector<runtime::Ref<TileData>> __data;
};

}  // namespace heron::display
