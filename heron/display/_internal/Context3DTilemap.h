// A tile map on the GPU path. Each frame the build walk writes every drawable tile as one quad
// into the tile map's vertex store (4, 5, 12 or 13 floats a vertex: position and texture
// coordinates, then per-tile alpha and colour transform when enabled) and uploads it once; the
// render walk then visits the same tiles with the same skipping rules and draws runs of tiles
// sharing bitmap data, shader and blend mode, one draw call per run (split every 16,383 quads).
// Per-tile alpha and colour travel as vertex attributes, so they never end a run.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "wren/utils/ArrayBufferView.h"

namespace heron::display3D {
class Context3D;
}

namespace heron::geom {
class ColorTransform;
class Matrix;
class Rectangle;
}  // namespace heron::geom

namespace heron::display {
class BitmapData;
class OpenGLRenderer;
class Shader;
class TileContainer;
class Tilemap;
class Tileset;
}  // namespace heron::display

namespace heron::display::_internal {

class Context3DTilemap {
public:
    Context3DTilemap() = delete;

    static void renderDrawable(Tilemap& tilemap, OpenGLRenderer& renderer);
    // Tiles never draw into a mask: only the tile map's vector graphics do.
    static void renderDrawableMask(Tilemap& tilemap, OpenGLRenderer& renderer);
    static void renderMask(Tilemap& tilemap, OpenGLRenderer& renderer);
    static void render(Tilemap& tilemap, OpenGLRenderer& renderer);
    static void buildBuffer(Tilemap& tilemap, OpenGLRenderer& renderer);
    static void buildBufferTileContainer(Tilemap& tilemap, TileContainer& group, OpenGLRenderer& renderer,
                                         const geom::Matrix& parentTransform, Tileset* defaultTileset,
                                         bool alphaEnabled, double worldAlpha, bool colorTransformEnabled,
                                         const geom::ColorTransform* defaultColorTransform, geom::Rectangle& rect,
                                         bool isTopLevel = true);
    static void renderTileContainer(Tilemap& tilemap, OpenGLRenderer& renderer, TileContainer& group,
                                    Shader* defaultShader, Tileset* defaultTileset, double worldAlpha,
                                    bool blendModeEnabled, std::optional<int32_t> defaultBlendMode);
    static void flush(Tilemap& tilemap, OpenGLRenderer& renderer, std::optional<int32_t> blendMode);
    static void resizeBuffer(Tilemap& tilemap, int32_t length);
    [[nodiscard]] static int32_t getRecursiveLength(TileContainer& group);

    // One tile map at a time; meaningful only inside one `render`.
    static inline display3D::Context3D* context = nullptr;
    static inline int32_t dataPerVertex = 0;
    static inline int32_t numTiles = 0;
    static inline float* vertexBufferData = nullptr;
    static inline int32_t vertexDataPosition = 0;
    static inline int32_t bufferPosition = 0;
    static inline int32_t lastFlushedPosition = 0;
    static inline BitmapData* currentBitmapData = nullptr;
    static inline Shader* currentShader = nullptr;
    static inline runtime::Nullable<int32_t> currentBlendMode;
    static inline BitmapData* lastUsedBitmapData = nullptr;
    static inline Shader* lastUsedShader = nullptr;
    // One combined colour transform per container depth, reused: a child's combination never
    // becomes the default of the siblings after it.
    static std::vector<runtime::Ref<geom::ColorTransform>>& cacheColorTransforms();
};

}  // namespace heron::display::_internal
