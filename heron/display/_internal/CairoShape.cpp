#include "heron/display/_internal/CairoShape.h"

#include <cmath>

#include "heron/display/BitmapData.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Graphics.h"
#include "heron/display/_internal/CairoGraphics.h"
#include "heron/geom/Matrix.h"
#include "runtime/ClassInfo.h"
#include "wren/graphics/cairo/CairoPattern.h"

namespace heron::display::_internal {

using geom::Matrix;
using wren::graphics::cairo::CairoPattern;

namespace {

constexpr int32_t kShapeFilterNearest = 3;

double roundHalfUp(double v) { return std::floor(v + 0.5); }

void drawNineSlices(DisplayObject& object, CairoRenderer& renderer, Graphics& graphics, double alpha) {
    const Matrix& t = *graphics.__worldTransform;
    const geom::Rectangle& g = *object.__worldScale9Grid;
    const geom::Rectangle& b = *graphics.__bounds;
    const Matrix& r = *graphics.__renderTransform;
    auto& cairo = *renderer.cairo;
    const double s = graphics.__bitmapScale;
    const double p = renderer.__pixelRatio;
    const double sx = r.a / s;
    const double sy = r.d / s;

    {
        runtime::Ref<Matrix> place = Matrix::__pool->get();
        place->translate(t.tx, t.ty);
        renderer.applyMatrix(*place, &cairo);
        Matrix::__pool->release(place);
    }
    const double left = std::max(1.0, roundHalfUp(sx * g.x));
    const double top = roundHalfUp(sy * g.y);
    const double right = std::max(1.0, roundHalfUp((b.get_right() - g.get_right()) * sx));
    const double bottom = roundHalfUp((b.get_bottom() - g.get_bottom()) * sy);
    const double centreWidth = roundHalfUp(sx * g.width);
    const double centreHeight = roundHalfUp(sy * g.height);

    const double renderedLeft = roundHalfUp(left / p);
    const double renderedTop = roundHalfUp(top / p);
    const double renderedRight = roundHalfUp(right / p);
    const double renderedBottom = roundHalfUp(bottom / p);
    const double renderedCentreWidth = sx * t.a * b.width - renderedLeft - renderedRight;
    const double renderedCentreHeight = sy * t.d * b.height - renderedTop - renderedBottom;

    auto* bitmap = graphics.__bitmap.get();
    if (!bitmap || !bitmap->drawable_(BitmapData::DrawnFrom::Surface)) return;
    CairoPattern pattern = CairoPattern::createForSurface(bitmap->surface_());
    CairoPattern::set_filter(pattern, kShapeFilterNearest);
    runtime::Ref<Matrix> slice = Matrix::__pool->get();
    const auto draw = [&](double sourceX, double sourceY, double sourceWidth, double sourceHeight, double destX,
                          double destY, double destWidth, double destHeight) {
        slice->setTo(destWidth / sourceWidth, 0, 0, destHeight / sourceHeight, t.tx + destX, t.ty + destY);
        renderer.applyMatrix(*slice, &cairo);
        CairoShape::sourceTransform.set_tx(sourceX);
        CairoShape::sourceTransform.set_ty(sourceY);
        CairoPattern::set_matrix(pattern, CairoShape::sourceTransform);
        cairo.set_source(pattern);
        cairo.save();
        cairo.newPath();
        cairo.rectangle(0, 0, sourceWidth, sourceHeight);
        cairo.clip();
        if (alpha == 1) {
            cairo.paint();
        } else {
            cairo.paintWithAlpha(alpha);
        }
        cairo.restore();
    };
    const double w = graphics.__width;
    const double h = graphics.__height;
    if (centreWidth != 0 && centreHeight != 0) {
        draw(0, 0, left, top, 0, 0, renderedLeft, renderedTop);
        draw(left, 0, centreWidth, top, renderedLeft, 0, renderedCentreWidth, renderedTop);
        draw(left + centreWidth, 0, right, top, renderedLeft + renderedCentreWidth, 0, renderedRight, renderedTop);
        draw(0, top, left, centreHeight, 0, renderedTop, renderedLeft, renderedCentreHeight);
        draw(left, top, centreWidth, centreHeight, renderedLeft, renderedTop, renderedCentreWidth,
             renderedCentreHeight);
        draw(left + centreWidth, top, right, centreHeight, renderedLeft + renderedCentreWidth, renderedTop,
             renderedRight, renderedCentreHeight);
        draw(0, top + centreHeight, left, bottom, 0, renderedTop + renderedCentreHeight, renderedLeft, renderedBottom);
        draw(left, top + centreHeight, centreWidth, bottom, renderedLeft, renderedTop + renderedCentreHeight,
             renderedCentreWidth, renderedBottom);
        draw(left + centreWidth, top + centreHeight, right, bottom, renderedLeft + renderedCentreWidth,
             renderedTop + renderedCentreHeight, renderedRight, renderedBottom);
    } else if (centreWidth == 0 && centreHeight != 0) {
        const double rw = renderedLeft + renderedCentreWidth + renderedRight;
        draw(0, 0, w, top, 0, 0, rw, renderedTop);
        draw(0, top, w, centreHeight, 0, renderedTop, rw, renderedCentreHeight);
        draw(0, top + centreHeight, w, bottom, 0, renderedTop + renderedCentreHeight, rw, renderedBottom);
    } else if (centreHeight == 0 && centreWidth != 0) {
        const double rh = renderedTop + renderedCentreHeight + renderedBottom;
        draw(0, 0, left, h, 0, 0, renderedLeft, rh);
        draw(left, 0, centreWidth, h, renderedLeft, 0, renderedCentreWidth, rh);
        draw(left + centreWidth, 0, right, h, renderedLeft + renderedCentreWidth, 0, renderedRight, rh);
    }
    Matrix::__pool->release(slice);
}

}  // namespace

void CairoShape::render(DisplayObject& object, CairoRenderer& renderer) {
    if (!object.__renderable) return;
    const double alpha = renderer.__getAlpha(object.__worldAlpha);
    if (alpha <= 0 || !object.__graphics) return;
    Graphics& graphics = *object.__graphics;
    CairoGraphics::render(graphics, renderer);
    if (!renderer.cairo || !graphics.__visible || graphics.__width < 1 || graphics.__height < 1) return;
    auto* bitmap = graphics.__bitmap.get();
    if (!bitmap || !bitmap->drawable_(BitmapData::DrawnFrom::Surface)) return;

    renderer.__setBlendMode(object.__worldBlendMode);
    renderer.__pushMaskObject(object);
    const Matrix& t = *graphics.__worldTransform;
    if (!object.__worldScale9Grid || t.b != 0 || t.c != 0) {
        runtime::Ref<Matrix> matrix = Matrix::__pool->get();
        matrix->scale(1 / graphics.__bitmapScale, 1 / graphics.__bitmapScale);
        matrix->concat(t);
        auto& cairo = *renderer.cairo;
        renderer.applyMatrix(*matrix, &cairo);
        cairo.setSourceSurface(bitmap->surface_(), 0, 0);
        if (alpha >= 1) {
            cairo.paint();
        } else {
            cairo.paintWithAlpha(alpha);
        }
        Matrix::__pool->release(matrix);
    } else {
        drawNineSlices(object, renderer, graphics, alpha);
    }
    renderer.__popMaskObject(object);
}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::CairoShape, "heron.display._internal.CairoShape", runtime::Object) {
    using heron::display::_internal::CairoShape;
    c.staticMethod("render", 2, [](runtime::Args a) {
        auto object = runtime::argOr<runtime::Ref<heron::display::DisplayObject>>(a, 0, nullptr);
        auto renderer = runtime::argOr<runtime::Ref<heron::display::CairoRenderer>>(a, 1, nullptr);
        if (object && renderer) CairoShape::render(*object, *renderer);
        return runtime::Value();
    });
}
