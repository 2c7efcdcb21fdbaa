#include "heron/display/_internal/CairoTilemap.h"

#include "heron/display/BitmapData.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/Tile.h"
#include "heron/display/TileContainer.h"
#include "heron/display/TileData.h"
#include "heron/display/Tilemap.h"
#include "heron/display/Tileset.h"
#include "heron/geom/Matrix.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

using geom::Matrix;
using geom::Rectangle;
using wren::graphics::cairo::CairoPattern;
using wren::graphics::cairo::CairoSurface;

namespace {
constexpr int32_t kTileFilterGood = 1;
constexpr int32_t kTileFilterNearest = 3;
}  // namespace

void CairoTilemap::render(Tilemap& tilemap, CairoRenderer& renderer) {
    if (!tilemap.__renderable || !tilemap.__group || tilemap.__group->__tiles.empty()) return;
    const double alpha = renderer.__getAlpha(tilemap.__worldAlpha);
    if (alpha <= 0 || !renderer.cairo) return;
    renderer.__setBlendMode(tilemap.__worldBlendMode);
    renderer.__pushMaskObject(tilemap);
    runtime::Ref<Rectangle> rect = Rectangle::__pool->get();
    rect->setTo(0, 0, tilemap.__width, tilemap.__height);
    renderer.__pushMaskRect(*rect, *tilemap.__renderTransform);
    wren::math::Matrix3 scratch(1.0, 0.0, 0.0, 1.0, 0.0, 0.0);
    renderTileContainer(*tilemap.__group, renderer, *tilemap.__renderTransform, tilemap.__tileset.get(),
                        renderer.__allowSmoothing && tilemap.smoothing, tilemap.tileAlphaEnabled, alpha,
                        tilemap.tileBlendModeEnabled, tilemap.__worldBlendMode, nullptr, CairoSurface(), CairoPattern(),
                        *rect, scratch);
    renderer.__popMaskRect();
    renderer.__popMaskObject(tilemap);
    Rectangle::__pool->release(rect);
}

void CairoTilemap::renderTileContainer(TileContainer& group, CairoRenderer& renderer, const Matrix& parentTransform,
                                       Tileset* defaultTileset, bool smooth, bool alphaEnabled, double worldAlpha,
                                       bool blendModeEnabled, std::optional<int32_t> defaultBlendMode,
                                       BitmapData* cacheBitmapData, CairoSurface surface, CairoPattern pattern,
                                       Rectangle& rect, wren::math::Matrix3& matrix) {
    auto& cairo = *renderer.cairo;
    runtime::Ref<Matrix> transform = Matrix::__pool->get();
    for (const auto& tile : group.__tiles) {
        if (!tile) continue;
        transform->setTo(1, 0, 0, 1, -tile->__originX, -tile->__originY);
        transform->concat(*tile->__matrix);
        transform->concat(parentTransform);
        Tileset* tileset = tile->__tileset ? tile->__tileset.get() : defaultTileset;
        double alpha = tile->__alpha * worldAlpha;
        if (!tile->__visible || alpha <= 0) continue;
        if (!alphaEnabled) alpha = 1;
        std::optional<int32_t> blendMode;
        if (blendModeEnabled) blendMode = tile->__blendMode ? tile->__blendMode : defaultBlendMode;

        if (tile->__length > 0) {
            if (auto* container = dynamic_cast<TileContainer*>(tile.get()))
                renderTileContainer(*container, renderer, *transform, tileset, smooth, alphaEnabled, alpha,
                                    blendModeEnabled, blendMode, cacheBitmapData, surface, pattern, rect, matrix);
            continue;
        }
        if (!tileset) continue;
        const int32_t id = tile->__id;
        if (id == -1) {
            if (!tile->__rect || tile->__rect->width <= 0 || tile->__rect->height <= 0) continue;
            rect.setTo(tile->__rect->x, tile->__rect->y, tile->__rect->width, tile->__rect->height);
        } else {
            if (id < 0 || static_cast<size_t>(id) >= tileset->__data.size() || !tileset->__data[id]) continue;
            const TileData& data = *tileset->__data[id];
            rect.setTo(data.x, data.y, data.width, data.height);
        }
        BitmapData* bitmap = tileset->__bitmapData.get();
        if (!bitmap || !bitmap->drawable_(BitmapData::DrawnFrom::Surface)) continue;
        if (bitmap != cacheBitmapData) {
            surface = bitmap->surface_();
            pattern = CairoPattern::createForSurface(surface);
            CairoPattern::set_filter(pattern, smooth ? kTileFilterGood : kTileFilterNearest);
            cairo.set_source(pattern);
            cacheBitmapData = bitmap;
        }
        if (blendModeEnabled) renderer.__setBlendMode(blendMode);
        renderer.applyMatrix(*transform, &cairo);
        matrix.set_tx(rect.x);
        matrix.set_ty(rect.y);
        CairoPattern::set_matrix(pattern, matrix);
        cairo.set_source(pattern);
        cairo.save();
        cairo.newPath();
        cairo.rectangle(0, 0, rect.width, rect.height);
        cairo.clip();
        if (alpha == 1) {
            cairo.paint();
        } else {
            cairo.paintWithAlpha(alpha);
        }
        cairo.restore();
    }
    Matrix::__pool->release(transform);
}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::CairoTilemap, "heron.display._internal.CairoTilemap",
                       runtime::Object) {
    using heron::display::_internal::CairoTilemap;
    c.staticMethod("render", 2, [](runtime::Args a) {
        auto tilemap = runtime::argOr<runtime::Ref<heron::display::Tilemap>>(a, 0, nullptr);
        auto renderer = runtime::argOr<runtime::Ref<heron::display::CairoRenderer>>(a, 1, nullptr);
        if (tilemap && renderer) CairoTilemap::render(*tilemap, *renderer);
        return runtime::Value();
    });
    c.staticMethod("renderTileContainer", 14, [](runtime::Args a) {
        // Reached by name with the same arguments as the direct call; pass-down state that is not
        // given starts empty, and scratch objects that are not given are made for the call.
        const auto at = [&](size_t k) { return k < a.size() ? a[k] : runtime::Value(); };
        auto group = at(0).as<heron::display::TileContainer>();
        auto renderer = at(1).as<heron::display::CairoRenderer>();
        auto transform = at(2).as<heron::geom::Matrix>();
        if (!group || !renderer || !transform || !renderer->cairo) return runtime::Value();
        auto rect = at(12).as<heron::geom::Rectangle>();
        if (!rect) rect = runtime::make<heron::geom::Rectangle>();
        auto matrixArray = at(13).as<wren::utils::Float32Array>();
        wren::math::Matrix3 matrix = matrixArray ? wren::math::Matrix3::fromArray(matrixArray)
                                                 : wren::math::Matrix3(1.0, 0.0, 0.0, 1.0, 0.0, 0.0);
        const runtime::Value blend = at(8);
        // The arguments hold the tile set and the cached bitmap data for the whole call.
        CairoTilemap::renderTileContainer(
            *group, *renderer, *transform, at(3).as<heron::display::Tileset>().get(), runtime::argOr(a, 4, true),
            runtime::argOr(a, 5, true), runtime::argOr(a, 6, 1.0), runtime::argOr(a, 7, true),
            blend.isNull() ? std::nullopt : std::optional<int32_t>(blend.toInt32()),
            at(9).as<heron::display::BitmapData>().get(), wren::graphics::cairo::CairoSurface(at(10)),
            wren::graphics::cairo::CairoPattern(at(11)), *rect, matrix);
        return runtime::Value();
    });
}
