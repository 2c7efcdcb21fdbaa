#include "heron/display/_internal/Context3DTilemap.h"

#include <algorithm>
#include <cmath>

#include "heron/display/BitmapData.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Shader.h"
#include "heron/display/Tile.h"
#include "heron/display/TileContainer.h"
#include "heron/display/TileData.h"
#include "heron/display/Tilemap.h"
#include "heron/display/Tileset.h"
#include "heron/display/_internal/Context3DBuffer.h"
#include "heron/display/_internal/Context3DDisplayObject.h"
#include "heron/display/_internal/Context3DShape.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Matrix.h"
#include "heron/geom/Rectangle.h"

namespace heron::display::_internal {

using geom::ColorTransform;
using geom::Matrix;
using geom::Rectangle;

namespace {

// Container depth of the build walk, indexing the per-level combined colour transforms.
int32_t tilemapBuildDepth = 0;

// The tile's rectangle and texture edges when it is a drawable leaf of `tileset`.
struct TilemapLeaf {
    BitmapData* bitmapData = nullptr;
    double x = 0, y = 0, width = 0, height = 0;
    double uLeft = 0, vTop = 0, uRight = 0, vBottom = 0;
};

[[nodiscard]] bool tilemapLeaf(const Tile& tile, Tileset* tileset, TilemapLeaf& leaf) {
    if (!tileset || !tileset->__bitmapData) return false;
    BitmapData& bd = *tileset->__bitmapData;
    leaf.bitmapData = &bd;
    if (tile.__id == -1) {
        const Rectangle* r = tile.__rect.get();
        if (!r || !(r->width > 0) || !(r->height > 0)) return false;
        leaf.x = r->x;
        leaf.y = r->y;
        leaf.width = r->width;
        leaf.height = r->height;
        leaf.uLeft = r->x / bd.width;
        leaf.vTop = r->y / bd.height;
        leaf.uRight = (r->x + r->width) / bd.width;
        leaf.vBottom = (r->y + r->height) / bd.height;
        return true;
    }
    const auto id = static_cast<uint32_t>(tile.__id);
    if (id >= tileset->__data.size() || !tileset->__data[id]) return false;
    const TileData& td = *tileset->__data[id];
    leaf.x = td.x;
    leaf.y = td.y;
    leaf.width = td.width;
    leaf.height = td.height;
    leaf.uLeft = td.__uvX;
    leaf.vTop = td.__uvY;
    leaf.uRight = td.__uvWidth;
    leaf.vBottom = td.__uvHeight;
    return true;
}

[[nodiscard]] TileContainer* tilemapContainerOf(Tile& tile) {
    return tile.__length > 0 ? dynamic_cast<TileContainer*>(&tile) : nullptr;
}

}  // namespace

std::vector<runtime::Ref<ColorTransform>>& Context3DTilemap::cacheColorTransforms() {
    static std::vector<runtime::Ref<ColorTransform>> transforms;
    return transforms;
}

void Context3DTilemap::renderDrawable(Tilemap& tilemap, OpenGLRenderer& renderer) {
    Context3DDisplayObject::renderDrawableFrame(tilemap, renderer, [](DisplayObject& object, OpenGLRenderer& r) {
        Context3DDisplayObject::renderBackgroundAndGraphics(object, r);
        render(static_cast<Tilemap&>(object), r);
    });
}

void Context3DTilemap::renderDrawableMask(Tilemap& tilemap, OpenGLRenderer& renderer) {
    if (tilemap.__graphics) Context3DShape::renderMask(tilemap, renderer);
}

void Context3DTilemap::renderMask(Tilemap& tilemap, OpenGLRenderer& renderer) {
    (void)tilemap;
    (void)renderer;
}

int32_t Context3DTilemap::getRecursiveLength(TileContainer& group) {
    int32_t length = 0;
    for (const auto& tile : group.__tiles) {
        if (!tile) continue;
        if (TileContainer* container = tilemapContainerOf(*tile)) {
            length += getRecursiveLength(*container);
        } else {
            ++length;
        }
    }
    return length;
}

void Context3DTilemap::resizeBuffer(Tilemap& tilemap, int32_t length) {
    numTiles = length;
    Context3DBuffer* store = tilemap.__buffer.get();
    if (!store) {
        tilemap.__buffer = runtime::make<Context3DBuffer>(context, Context3DElementType::QUADS, length, dataPerVertex);
        store = tilemap.__buffer.get();
    } else {
        store->resize(length, dataPerVertex);
    }
    vertexBufferData = store->floats();
}

void Context3DTilemap::buildBuffer(Tilemap& tilemap, OpenGLRenderer& renderer) {
    if (!tilemap.__renderable || !tilemap.__group || tilemap.__group->__tiles.empty() || tilemap.__worldAlpha <= 0) {
        if (tilemap.__group) tilemap.__group->__dirty = false;
        return;
    }
    numTiles = 0;
    auto* store = static_cast<Context3DBuffer*>(tilemap.__buffer.get());
    vertexBufferData = store ? store->floats() : nullptr;
    vertexDataPosition = 0;
    dataPerVertex = 4 + (tilemap.tileAlphaEnabled ? 1 : 0) + (tilemap.tileColorTransformEnabled ? 8 : 0);
    runtime::Ref<Rectangle> rect = Rectangle::__pool->get();
    runtime::Ref<Matrix> identity = Matrix::__pool->get();
    tilemapBuildDepth = 0;
    buildBufferTileContainer(tilemap, *tilemap.__group, renderer, *identity, tilemap.__tileset.get(),
                             tilemap.tileAlphaEnabled, tilemap.__worldAlpha, tilemap.tileColorTransformEnabled,
                             tilemap.__worldColorTransform.get(), *rect, true);
    static_cast<Context3DBuffer*>(tilemap.__buffer.get())->flushVertexBufferData();
    Rectangle::__pool->release(rect);
    Matrix::__pool->release(identity);
}

void Context3DTilemap::buildBufferTileContainer(Tilemap& tilemap, TileContainer& group, OpenGLRenderer& renderer,
                                                const Matrix& parentTransform, Tileset* defaultTileset,
                                                bool alphaEnabled, double worldAlpha, bool colorTransformEnabled,
                                                const ColorTransform* defaultColorTransform, Rectangle& rect,
                                                bool isTopLevel) {
    runtime::Ref<Matrix> tileTransform = Matrix::__pool->get();
    if (isTopLevel) resizeBuffer(tilemap, getRecursiveLength(group));
    const int32_t a = alphaEnabled ? 1 : 0;
    const int32_t stride = dataPerVertex;
    // This level's combined colour transform.
    auto& combined = cacheColorTransforms();
    const auto depth = static_cast<size_t>(tilemapBuildDepth);
    if (colorTransformEnabled && combined.size() <= depth) combined.resize(depth + 1);
    if (colorTransformEnabled && !combined[depth]) combined[depth] = runtime::make<ColorTransform>();

    for (const auto& held : group.__tiles) {
        if (!held) continue;
        Tile& tile = *held;
        Matrix& m = *tileTransform;
        m.setTo(1, 0, 0, 1, -tile.__originX, -tile.__originY);
        m.concat(*tile.__matrix);
        m.concat(parentTransform);
        if (renderer.__roundPixels) {
            m.tx = std::floor(m.tx + 0.5);
            m.ty = std::floor(m.ty + 0.5);
        }
        Tileset* tileset = tile.__tileset ? tile.__tileset.get() : defaultTileset;
        double alpha = tile.__alpha * worldAlpha;
        tile.__dirty = false;
        if (!tile.__visible || alpha <= 0) continue;

        const ColorTransform* colorTransform = nullptr;
        if (colorTransformEnabled) {
            if (!tile.__colorTransform) {
                colorTransform = defaultColorTransform;
            } else if (!defaultColorTransform) {
                colorTransform = tile.__colorTransform.get();
            } else {
                ColorTransform& c = *combined[depth];
                const ColorTransform& d = *defaultColorTransform;
                const ColorTransform& t = *tile.__colorTransform;
                c.redMultiplier = d.redMultiplier * t.redMultiplier;
                c.greenMultiplier = d.greenMultiplier * t.greenMultiplier;
                c.blueMultiplier = d.blueMultiplier * t.blueMultiplier;
                c.alphaMultiplier = d.alphaMultiplier * t.alphaMultiplier;
                c.redOffset = d.redOffset + t.redOffset;
                c.greenOffset = d.greenOffset + t.greenOffset;
                c.blueOffset = d.blueOffset + t.blueOffset;
                c.alphaOffset = d.alphaOffset + t.alphaOffset;
                colorTransform = &c;
            }
        }
        if (!alphaEnabled) alpha = 1;

        if (TileContainer* container = tilemapContainerOf(tile)) {
            ++tilemapBuildDepth;
            buildBufferTileContainer(tilemap, *container, renderer, m, tileset, alphaEnabled, alpha,
                                     colorTransformEnabled, colorTransform, rect, false);
            --tilemapBuildDepth;
            continue;
        }
        TilemapLeaf leaf;
        if (!tilemapLeaf(tile, tileset, leaf)) continue;
        rect.setTo(leaf.x, leaf.y, leaf.width, leaf.height);
        const double w = rect.width;
        const double h = rect.height;
        float* p = vertexBufferData + vertexDataPosition;
        const auto vertex = [](float* at, double x, double y, double u, double v) {
            at[0] = static_cast<float>(x);
            at[1] = static_cast<float>(y);
            at[2] = static_cast<float>(u);
            at[3] = static_cast<float>(v);
        };
        vertex(p, m.tx, m.ty, leaf.uLeft, leaf.vTop);
        vertex(p + stride, m.a * w + m.tx, m.b * w + m.ty, leaf.uRight, leaf.vTop);
        vertex(p + 2 * stride, m.c * h + m.tx, m.d * h + m.ty, leaf.uLeft, leaf.vBottom);
        vertex(p + 3 * stride, m.a * w + m.c * h + m.tx, m.b * w + m.d * h + m.ty, leaf.uRight, leaf.vBottom);
        for (int32_t v = 0; v < 4; ++v) {
            float* at = p + v * stride;
            if (alphaEnabled) at[4] = static_cast<float>(alpha);
            if (colorTransformEnabled) {
                float* c = at + 4 + a;
                if (colorTransform) {
                    const ColorTransform& ct = *colorTransform;
                    const double values[8] = {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier,
                                              ct.alphaMultiplier, ct.redOffset, ct.greenOffset,
                                              ct.blueOffset, ct.alphaOffset};
                    for (int32_t k = 0; k < 8; ++k) c[k] = static_cast<float>(values[k]);
                } else {
                    const float identity[8] = {1, 1, 1, 1, 0, 0, 0, 0};
                    std::copy(identity, identity + 8, c);
                }
            }
        }
        vertexDataPosition += 4 * dataPerVertex;
    }
    group.__dirty = false;
    Matrix::__pool->release(tileTransform);
}

void Context3DTilemap::render(Tilemap& tilemap, OpenGLRenderer& renderer) {
    if (!tilemap.__renderable || tilemap.__worldAlpha <= 0) return;
    context = renderer.__context3D.get();
    buildBuffer(tilemap, renderer);
    if (numTiles == 0) return;
    bufferPosition = 0;
    lastFlushedPosition = 0;
    lastUsedBitmapData = nullptr;
    lastUsedShader = nullptr;
    currentBitmapData = nullptr;
    currentShader = nullptr;
    currentBlendMode = tilemap.__worldBlendMode;
    if (!tilemap.tileBlendModeEnabled) renderer.__setBlendMode(currentBlendMode);
    renderer.__pushMaskObject(tilemap);
    runtime::Ref<Rectangle> rect = Rectangle::__pool->get();
    rect->setTo(0, 0, tilemap.__width, tilemap.__height);
    renderer.__pushMaskRect(*rect, *tilemap.__renderTransform);
    if (tilemap.__group) {
        renderTileContainer(tilemap, renderer, *tilemap.__group, tilemap.__worldShader.get(),
                            tilemap.__tileset.get(), tilemap.__worldAlpha, tilemap.tileBlendModeEnabled,
                            currentBlendMode);
    }
    flush(tilemap, renderer, currentBlendMode);
    renderer.__popMaskRect();
    renderer.__popMaskObject(tilemap);
    Rectangle::__pool->release(rect);
}

void Context3DTilemap::renderTileContainer(Tilemap& tilemap, OpenGLRenderer& renderer, TileContainer& group,
                                           Shader* defaultShader, Tileset* defaultTileset, double worldAlpha,
                                           bool blendModeEnabled, std::optional<int32_t> defaultBlendMode) {
    std::optional<int32_t> blendMode;
    for (const auto& held : group.__tiles) {
        if (!held) continue;
        Tile& tile = *held;
        Tileset* tileset = tile.__tileset ? tile.__tileset.get() : defaultTileset;
        const double alpha = tile.__alpha * worldAlpha;
        if (!tile.__visible || alpha <= 0) continue;
        Shader* shader = tile.__shader ? tile.__shader.get() : defaultShader;
        if (blendModeEnabled) blendMode = tile.__blendMode ? tile.__blendMode : defaultBlendMode;
        if (TileContainer* container = tilemapContainerOf(tile)) {
            renderTileContainer(tilemap, renderer, *container, shader, tileset, alpha, blendModeEnabled, blendMode);
            continue;
        }
        TilemapLeaf leaf;
        if (!tilemapLeaf(tile, tileset, leaf)) continue;
        BitmapData* bitmapData = leaf.bitmapData;
        if (shader != currentShader || (currentBitmapData && bitmapData != currentBitmapData) ||
            blendMode != currentBlendMode)
            flush(tilemap, renderer, currentBlendMode);
        ++bufferPosition;
        currentBitmapData = bitmapData;
        currentShader = shader;
        currentBlendMode = blendMode;
    }
}

void Context3DTilemap::flush(Tilemap& tilemap, OpenGLRenderer& renderer, std::optional<int32_t> blendMode) {
    if (!currentShader) currentShader = renderer.__defaultDisplayShader.get();
    if (bufferPosition > lastFlushedPosition && currentBitmapData && currentShader) {
        Shader* shader = renderer.__initDisplayShader(currentShader);
        renderer.setShader(shader);
        renderer.applyBitmapData(currentBitmapData, tilemap.smoothing);
        renderer.applyMatrix(renderer.__getMatrix(*tilemap.__renderTransform, 1));
        if (tilemap.tileAlphaEnabled) {
            renderer.useAlphaArray();
        } else {
            renderer.applyAlpha(tilemap.__worldAlpha);
        }
        if (tilemap.tileBlendModeEnabled) renderer.__setBlendMode(blendMode);
        if (tilemap.tileColorTransformEnabled) {
            renderer.applyHasColorTransform(true);
            renderer.useColorTransformArray();
        } else {
            renderer.applyColorTransform(tilemap.__worldColorTransform.get());
        }
        renderer.updateShader();
        auto* store = static_cast<Context3DBuffer*>(tilemap.__buffer.get());
        display3D::VertexBuffer3D* vertexBuffer = store ? store->vertexBuffer.get() : nullptr;
        const int32_t a = tilemap.tileAlphaEnabled ? 1 : 0;
        // Ends: each pass draws one quad at least, out of those written since the last flush.
        while (lastFlushedPosition < bufferPosition) {
            const int32_t length = std::min(bufferPosition - lastFlushedPosition, context->__quadIndexBufferElements);
            if (length <= 0) break;
            const int32_t base = lastFlushedPosition * dataPerVertex * 4;
            if (shader->__position) context->setVertexBufferAt(shader->__position->index, vertexBuffer, base, 2);
            if (shader->__textureCoord)
                context->setVertexBufferAt(shader->__textureCoord->index, vertexBuffer, base + 2, 2);
            if (tilemap.tileAlphaEnabled && shader->__alpha)
                context->setVertexBufferAt(shader->__alpha->index, vertexBuffer, base + 4, 1);
            if (tilemap.tileColorTransformEnabled) {
                if (shader->__colorMultiplier)
                    context->setVertexBufferAt(shader->__colorMultiplier->index, vertexBuffer, base + 4 + a, 4);
                if (shader->__colorOffset)
                    context->setVertexBufferAt(shader->__colorOffset->index, vertexBuffer, base + 8 + a, 4);
            }
            context->drawTriangles(*context->__quadIndexBuffer, 0, length * 2);
            lastFlushedPosition += length;
        }
        renderer.__clearShader();
    }
    lastUsedBitmapData = currentBitmapData;
    lastUsedShader = currentShader;
}

}  // namespace heron::display::_internal
