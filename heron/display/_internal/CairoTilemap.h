// The software renderer's tile map routine: each visible tile is one clipped paint of its tile
// set's bitmap, placed by the tile's matrix; tile containers are walked depth first. Consecutive
// tiles of one bitmap share a pattern.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "wren/graphics/cairo/CairoPattern.h"
#include "wren/graphics/cairo/CairoSurface.h"
#include "wren/math/Matrix3.h"

namespace heron::geom {
class Matrix;
class Rectangle;
}  // namespace heron::geom

namespace heron::display {
class BitmapData;
class CairoRenderer;
class TileContainer;
class Tilemap;
class Tileset;
}  // namespace heron::display

namespace heron::display::_internal {

class CairoTilemap : public runtime::Object {
    RUNTIME_CLASS(CairoTilemap);

public:
    CairoTilemap() = delete;
    static void render(Tilemap& tilemap, CairoRenderer& renderer);
    // The bitmap, surface and pattern are passed down by value: a nested container's switch to
    // another bitmap is not seen by its parent.
    static void renderTileContainer(TileContainer& group, CairoRenderer& renderer, const geom::Matrix& parentTransform,
                                    Tileset* defaultTileset, bool smooth, bool alphaEnabled, double worldAlpha,
                                    bool blendModeEnabled, std::optional<int32_t> defaultBlendMode,
                                    BitmapData* cacheBitmapData, wren::graphics::cairo::CairoSurface surface,
                                    wren::graphics::cairo::CairoPattern pattern, geom::Rectangle& rect,
                                    wren::math::Matrix3& matrix);
};

}  // namespace heron::display::_internal
