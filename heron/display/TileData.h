// One region of a tile set: its pixel rectangle in whole pixels and its texture coordinates,
// derived from the bitmap's size when the region is added. The tile-map renderers read both.
#pragma once

#include <cstdint>

#include "heron/geom/Rectangle.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {

class BitmapData;

class TileData : public runtime::Object {
    RUNTIME_CLASS(TileData);

    // Each value truncated toward zero; texture coordinates stay 0 until `__update`.
    explicit TileData(const geom::Rectangle* rect = nullptr);

    // Texture coordinates from the bitmap's size; nothing for null.
    void __update(const BitmapData* bitmapData);

    int32_t height = 0;
    int32_t width = 0;
    int32_t x = 0;
    int32_t y = 0;
    // Bottom and right edges as fractions (not sizes), then top-left.
    double __uvHeight = 0;
    double __uvWidth = 0;
    double __uvX = 0;
    double __uvY = 0;
};

}  // namespace heron::display
