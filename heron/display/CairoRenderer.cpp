#include "heron/display/CairoRenderer.h"

#include <algorithm>
#include <cmath>

#include "heron/_Vector/FloatVector.h"
#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Graphics.h"
#include "heron/display/Stage.h"
#include "heron/display/Tilemap.h"
#include "heron/display/_internal/CairoDisplayObject.h"
#include "heron/display/_internal/CairoGraphics.h"
#include "heron/display/_internal/CairoTilemap.h"
#include "wren/graphics/cairo/CairoPattern.h"
#include "wren/math/Matrix3.h"

namespace heron::display {

using _internal::DrawCommandType;
using geom::Matrix;
using geom::Rectangle;
using wren::graphics::cairo::Cairo;
using wren::graphics::cairo::CairoPattern;

namespace {

constexpr int32_t kCairoOperatorClear = 0;
constexpr int32_t kCairoOperatorSource = 1;
constexpr int32_t kCairoOperatorOver = 2;
constexpr int32_t kCairoFilterGood = 1;
constexpr int32_t kCairoFilterNearest = 3;

}  // namespace

CairoRenderer::CairoRenderer(runtime::Ref<Cairo> context) : cairo(std::move(context)) { __type = "cairo"; }

void CairoRenderer::__clear() {
    if (!cairo) return;
    // The whole target, whatever clip, matrix or operator the last frame left in force.
    cairo->save();
    cairo->resetClip();
    cairo->identityMatrix();
    if (__stage && !__stage->__transparent && __stage->__colorSplit.size() >= 3) {
        const auto& c = __stage->__colorSplit;
        // Fractions 0 to 1; the stage's initial [255, 255, 255] stands for white.
        cairo->setOperator(kCairoOperatorSource);
        cairo->setSourceRGB(std::clamp(c[0], 0.0, 1.0), std::clamp(c[1], 0.0, 1.0), std::clamp(c[2], 0.0, 1.0));
    } else {
        cairo->setOperator(kCairoOperatorClear);
    }
    cairo->paint();
    cairo->restore();
    __cleared = true;
}

void CairoRenderer::__render(IBitmapDrawable* object) {
    // The window may have handed over a new context since the last frame, which starts with the
    // normal operator whatever blend mode was last set on the old one.
    __blendMode = std::nullopt;
    if (cairo) __setBlendMode(BLEND_MODE_NORMAL);
    DisplayObjectRenderer::__render(object);
}

void CairoRenderer::applyMatrix(const Matrix& transform, Cairo* target) {
    Matrix& m = *tempMatrix_;
    m.copyFrom(transform);
    if (!target || target == cairo.get()) {
        if (__worldTransform) m.concat(*__worldTransform);
        target = cairo.get();
    }
    // The context takes single-precision values.
    double tx = static_cast<float>(m.tx);
    double ty = static_cast<float>(m.ty);
    if (__roundPixels) {
        tx = std::floor(tx + 0.5);
        ty = std::floor(ty + 0.5);
    }
    matrix3_.set_a(m.a);
    matrix3_.set_b(m.b);
    matrix3_.set_c(m.c);
    matrix3_.set_d(m.d);
    matrix3_.set_tx(tx);
    matrix3_.set_ty(ty);
    target->set_matrix(matrix3_);
}

void CairoRenderer::__setBlendMode(std::optional<int32_t> blendMode) {
    if (__overrideBlendMode) blendMode = __overrideBlendMode;
    if (blendMode == __blendMode) return;
    __blendMode = blendMode;
    __setBlendModeCairo(*cairo, blendMode);
}

void CairoRenderer::__setBlendModeCairo(Cairo& target, std::optional<int32_t> blendMode) {
    int32_t op = kCairoOperatorOver;
    switch (blendMode.value_or(BLEND_MODE_NORMAL)) {
        case 0: op = 12; break;   // add
        case 2: op = 17; break;   // darken
        case 3: op = 23; break;   // difference
        case 5: op = 21; break;   // hard light
        case 8: op = 18; break;   // lighten
        case 9: op = 14; break;   // multiply
        case 11: op = 16; break;  // overlay
        case 12: op = 15; break;  // screen
        default: break;
    }
    target.setOperator(op);
}

void CairoRenderer::__pushMaskObject(DisplayObject& object, bool handleScrollRect) {
    // The walk has already clipped to this object when its own drawing routine asks again; a second
    // clip to the same path would darken the antialiased edge.
    if (!maskObjects_.empty() && maskObjects_.back().first == &object) {
        ++maskObjects_.back().second;
        return;
    }
    maskObjects_.emplace_back(&object, 0);
    if (handleScrollRect && object.__scrollRect) __pushMaskRect(*object.__scrollRect, *object.__renderTransform);
    if (!object.__isCacheBitmapRender && object.__mask) __pushMask(*object.__mask);
}

void CairoRenderer::__popMaskObject(DisplayObject& object, bool handleScrollRect) {
    if (!maskObjects_.empty() && maskObjects_.back().first == &object) {
        if (maskObjects_.back().second > 0) {
            --maskObjects_.back().second;
            return;
        }
        maskObjects_.pop_back();
    }
    if (!object.__isCacheBitmapRender && object.__mask) __popMask();
    if (handleScrollRect && object.__scrollRect) __popMaskRect();
}

void CairoRenderer::renderDisplayObject_(DisplayObject& object) {
    if (cairo) _internal::CairoDisplayObject::render(object, *this);
}

void CairoRenderer::renderTilemap_(Tilemap& tilemap) {
    if (cairo) _internal::CairoTilemap::render(tilemap, *this);
}

void CairoRenderer::appendMaskPath(DisplayObject& mask) {
    applyMatrix(*mask.__renderTransform);
    if (const auto* bitmap = mask.__drawableType == DrawableType::BITMAP ? drawableAs<Bitmap>(&mask) : nullptr) {
        if (bitmap->__bitmapData) cairo->rectangle(0, 0, bitmap->__bitmapData->width, bitmap->__bitmapData->height);
    } else if (mask.__graphics) {
        // The path is kept in device space, so each shape may come under its own matrix.
        _internal::CairoGraphics::renderMask(*mask.__graphics, *this);
    }
    if (mask.__children)
        for (const auto& child : *mask.__children)
            if (child) appendMaskPath(*child);
}

void CairoRenderer::__pushMask(DisplayObject& mask) {
    cairo->save();
    cairo->newPath();
    appendMaskPath(mask);
    cairo->clip();
}

void CairoRenderer::__popMask() { cairo->restore(); }

void CairoRenderer::__pushMaskRect(const Rectangle& rect, const Matrix& transform) {
    cairo->save();
    applyMatrix(transform);
    cairo->newPath();
    cairo->rectangle(rect.x, rect.y, rect.width, rect.height);
    cairo->clip();
}

void CairoRenderer::__popMaskRect() { cairo->restore(); }

void CairoRenderer::drawBitmapData_(BitmapData& bitmapData, const Matrix& transform, double alpha,
                                     const geom::ColorTransform& objectColorTransform,
                                     std::optional<int32_t> blendMode, bool smoothing, int32_t,
                                     const Rectangle* sourceRect) {
    const double worldAlpha = __getAlpha(alpha);
    if (worldAlpha <= 0 || !bitmapData.drawable_(BitmapData::DrawnFrom::Surface)) return;
    BitmapData* source = &bitmapData;
    runtime::Ref<BitmapData> transformed;
    const auto& colorTransform = colorTransformOf_(objectColorTransform);
    // The alpha multiplier travels with the alpha; a copy carries the colour change.
    if (!colorTransform.__isDefault(true)) {
        transformed = bitmapData.clone();
        auto ct = colorTransform.__clone();
        ct->alphaMultiplier = 1;
        transformed->colorTransform(*transformed->rect, *ct);
        source = transformed.get();
    }
    if (!source->drawable_(BitmapData::DrawnFrom::Surface)) return;
    auto& surface = source->surface_();
    wren::graphics::cairo::CairoSurface::flush(surface);
    __setBlendMode(blendMode);
    cairo->save();
    applyMatrix(transform);
    auto pattern = CairoPattern::createForSurface(surface);
    CairoPattern::set_filter(pattern, smoothing && __allowSmoothing ? kCairoFilterGood : kCairoFilterNearest);
    if (sourceRect) {
        CairoPattern::set_matrix(pattern, wren::math::Matrix3(1, 0, 0, 1, sourceRect->x, sourceRect->y));
        cairo->newPath();
        cairo->rectangle(0, 0, sourceRect->width, sourceRect->height);
        cairo->clip();
    }
    cairo->set_source(pattern);
    if (worldAlpha >= 1) {
        cairo->paint();
    } else {
        cairo->paintWithAlpha(worldAlpha);
    }
    cairo->restore();
}

}  // namespace heron::display
