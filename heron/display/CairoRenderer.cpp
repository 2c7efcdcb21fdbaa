#include "heron/display/CairoRenderer.h"

#include <cmath>
#include <numbers>

#include "heron/_Vector/FloatVector.h"
#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Graphics.h"
#include "heron/display/_internal/ShaderBuffer.h"
#include "wren/graphics/cairo/CairoPattern.h"
#include "wren/math/Matrix3.h"

namespace heron::display {

using _internal::DrawCommandType;
using geom::Matrix;
using geom::Rectangle;
using wren::graphics::cairo::Cairo;
using wren::graphics::cairo::CairoPattern;

namespace {

constexpr int32_t kCairoOperatorOver = 2;
constexpr int32_t kCairoFilterGood = 1;
constexpr int32_t kCairoFilterNearest = 3;
constexpr int32_t kCairoExtendRepeat = 1;

CairoPattern solidPattern(int32_t color, double alpha) {
    return CairoPattern::createRGBA(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                                    (color & 0xFF) / 255.0, alpha);
}

// An ellipse in the box as four cubic arcs; k places the control points on the tangents.
void cairoEllipse(Cairo& cairo, double x, double y, double width, double height) {
    constexpr double k = 0.5522847498;
    const double rx = width / 2;
    const double ry = height / 2;
    const double cx = x + rx;
    const double cy = y + ry;
    cairo.moveTo(cx + rx, cy);
    cairo.curveTo(cx + rx, cy + ry * k, cx + rx * k, cy + ry, cx, cy + ry);
    cairo.curveTo(cx - rx * k, cy + ry, cx - rx, cy + ry * k, cx - rx, cy);
    cairo.curveTo(cx - rx, cy - ry * k, cx - rx * k, cy - ry, cx, cy - ry);
    cairo.curveTo(cx + rx * k, cy - ry, cx + rx, cy - ry * k, cx + rx, cy);
    cairo.closePath();
}

void cairoRoundRect(Cairo& cairo, double x, double y, double width, double height, double ew, double eh) {
    const double rx = std::min(ew / 2, width / 2);
    const double ry = std::min(eh / 2, height / 2);
    if (rx <= 0 || ry <= 0) {
        cairo.rectangle(x, y, width, height);
        return;
    }
    constexpr double k = 0.5522847498;
    const double r = x + width;
    const double b = y + height;
    cairo.moveTo(x + rx, y);
    cairo.lineTo(r - rx, y);
    cairo.curveTo(r - rx + rx * k, y, r, y + ry - ry * k, r, y + ry);
    cairo.lineTo(r, b - ry);
    cairo.curveTo(r, b - ry + ry * k, r - rx + rx * k, b, r - rx, b);
    cairo.lineTo(x + rx, b);
    cairo.curveTo(x + rx - rx * k, b, x, b - ry + ry * k, x, b - ry);
    cairo.lineTo(x, y + ry);
    cairo.curveTo(x, y + ry - ry * k, x + rx - rx * k, y, x + rx, y);
    cairo.closePath();
}

}  // namespace

CairoRenderer::CairoRenderer(runtime::Ref<Cairo> context) : cairo(std::move(context)) { __type = "cairo"; }

void CairoRenderer::applyMatrix(const Matrix& transform, Cairo* target) {
    Matrix& m = *__tempMatrix;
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
    target->set_matrix(wren::math::Matrix3(static_cast<float>(m.a), static_cast<float>(m.b), static_cast<float>(m.c),
                                           static_cast<float>(m.d), tx, ty));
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
    if (handleScrollRect && object.__scrollRect) __pushMaskRect(*object.__scrollRect, *object.__renderTransform);
    if (!object.__isCacheBitmapRender && object.__mask) __pushMask(*object.__mask);
}

void CairoRenderer::__popMaskObject(DisplayObject& object, bool handleScrollRect) {
    if (!object.__isCacheBitmapRender && object.__mask) __popMask();
    if (handleScrollRect && object.__scrollRect) __popMaskRect();
}

void CairoRenderer::appendMaskPath(DisplayObject& mask) {
    applyMatrix(*mask.__renderTransform);
    if (mask.__drawableType == DrawableType::BITMAP) {
        auto& bitmap = static_cast<Bitmap&>(mask);
        if (bitmap.__bitmapData) cairo->rectangle(0, 0, bitmap.__bitmapData->width, bitmap.__bitmapData->height);
    } else if (mask.__graphics) {
        // The path is kept in device space, so each shape may come under its own matrix.
        cairo->identityMatrix();
        const Matrix& m = *__tempMatrix;
        __renderGraphicsCommands(*mask.__graphics, *cairo, m.a, m.b, m.c, m.d, m.tx, m.ty, true);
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

void CairoRenderer::__drawBitmapData(BitmapData& bitmapData, const Matrix& transform, double alpha,
                                     const geom::ColorTransform& objectColorTransform,
                                     std::optional<int32_t> blendMode, bool smoothing, int32_t,
                                     const Rectangle* sourceRect) {
    const double worldAlpha = __getAlpha(alpha);
    if (worldAlpha <= 0 || !bitmapData.readable) return;
    BitmapData* source = &bitmapData;
    runtime::Ref<BitmapData> transformed;
    const auto& colorTransform = __colorTransformOf(objectColorTransform);
    // The alpha multiplier travels with the alpha; a copy carries the colour change.
    if (!colorTransform.__isDefault(true)) {
        transformed = bitmapData.clone();
        auto ct = colorTransform.__clone();
        ct->alphaMultiplier = 1;
        transformed->colorTransform(*transformed->rect, *ct);
        source = transformed.get();
    }
    auto* surface = source->getSurface();
    if (!surface) return;
    wren::graphics::cairo::CairoSurface::flush(*surface);
    __setBlendMode(blendMode);
    cairo->save();
    applyMatrix(transform);
    auto pattern = CairoPattern::createForSurface(*surface);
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

void CairoRenderer::__renderGraphicsCommands(Graphics& graphics, Cairo& cairo, double a, double b, double c, double d,
                                             double tx, double ty, bool pathOnly) {
    const auto& commands = *graphics.__commands;
    const auto& types = commands.types();
    const auto& fs = commands.f();
    const auto& is = commands.i();
    const auto& os = commands.o();
    const auto& bs = commands.b();
    size_t fi = 0, ii = 0, oi = 0, bi = 0;

    if (!pathOnly) {
        cairo.save();
        cairo.set_matrix(wren::math::Matrix3(a, b, c, d, tx, ty));
    }
    std::optional<CairoPattern> fill;
    std::optional<CairoPattern> stroke;
    double strokeWidth = 0;
    bool hasPath = false;
    double penX = 0, penY = 0;
    const auto toDevice = [&](double x, double y, double& dx, double& dy) {
        dx = a * x + c * y + tx;
        dy = b * x + d * y + ty;
    };
    // In path-only mode the context's matrix is the identity: map each point ourselves.
    const auto moveTo = [&](double x, double y) {
        double dx = x, dy = y;
        if (pathOnly) toDevice(x, y, dx, dy);
        cairo.moveTo(dx, dy);
        penX = x;
        penY = y;
        hasPath = true;
    };
    const auto lineTo = [&](double x, double y) {
        double dx = x, dy = y;
        if (pathOnly) toDevice(x, y, dx, dy);
        if (!cairo.get_hasCurrentPoint()) moveTo(penX, penY);
        cairo.lineTo(dx, dy);
        penX = x;
        penY = y;
        hasPath = true;
    };
    const auto cubicTo = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        if (!cairo.get_hasCurrentPoint()) moveTo(penX, penY);
        if (pathOnly) {
            double ax, ay, bx, by, dx, dy;
            toDevice(x1, y1, ax, ay);
            toDevice(x2, y2, bx, by);
            toDevice(x3, y3, dx, dy);
            cairo.curveTo(ax, ay, bx, by, dx, dy);
        } else {
            cairo.curveTo(x1, y1, x2, y2, x3, y3);
        }
        penX = x3;
        penY = y3;
        hasPath = true;
    };
    const auto ellipse = [&](double x, double y, double w, double h) {
        constexpr double k = 0.5522847498;
        const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
        if (!pathOnly) {
            cairoEllipse(cairo, x, y, w, h);
            hasPath = true;
            return;
        }
        moveTo(cx + rx, cy);
        cubicTo(cx + rx, cy + ry * k, cx + rx * k, cy + ry, cx, cy + ry);
        cubicTo(cx - rx * k, cy + ry, cx - rx, cy + ry * k, cx - rx, cy);
        cubicTo(cx - rx, cy - ry * k, cx - rx * k, cy - ry, cx, cy - ry);
        cubicTo(cx + rx * k, cy - ry, cx + rx, cy - ry * k, cx + rx, cy);
        cairo.closePath();
    };
    const auto flush = [&] {
        if (!hasPath || pathOnly) return;
        if (fill) {
            cairo.set_source(*fill);
            cairo.fillPreserve();
        }
        if (stroke) {
            cairo.set_lineWidth(strokeWidth);
            cairo.set_source(*stroke);
            cairo.strokePreserve();
        }
        cairo.newPath();
        hasPath = false;
    };

    for (const DrawCommandType type : types) {
        switch (type) {
            case DrawCommandType::BEGIN_BITMAP_FILL: {
                flush();
                auto* bitmap = os[oi].isObject() ? dynamic_cast<BitmapData*>(os[oi].asObject().get()) : nullptr;
                auto* matrix = os[oi + 1].isObject() ? dynamic_cast<Matrix*>(os[oi + 1].asObject().get()) : nullptr;
                const bool repeat = bs[bi];
                const bool smooth = bs[bi + 1];
                oi += 2;
                bi += 2;
                fill.reset();
                if (bitmap && bitmap->getSurface()) {
                    auto pattern = CairoPattern::createForSurface(*bitmap->getSurface());
                    if (matrix) {
                        auto inverse = matrix->clone();
                        inverse->invert();
                        CairoPattern::set_matrix(pattern, wren::math::Matrix3(inverse->a, inverse->b, inverse->c,
                                                                              inverse->d, inverse->tx, inverse->ty));
                    }
                    if (repeat) CairoPattern::set_extend(pattern, kCairoExtendRepeat);
                    CairoPattern::set_filter(pattern, smooth ? kCairoFilterGood : kCairoFilterNearest);
                    fill = pattern;
                }
                break;
            }
            case DrawCommandType::BEGIN_FILL: {
                flush();
                const int32_t color = is[ii++];
                const double alpha = fs[fi++];
                if (alpha > 0) {
                    fill = solidPattern(color, std::min(alpha, 1.0));
                } else {
                    fill.reset();
                }
                break;
            }
            case DrawCommandType::BEGIN_GRADIENT_FILL:
            case DrawCommandType::LINE_GRADIENT_STYLE:
                // Gradients are drawn by the full vector playback; here they fill nothing.
                flush();
                if (type == DrawCommandType::BEGIN_GRADIENT_FILL) fill.reset();
                oi += 4;  // type, matrix, spread, interpolation; colours, alphas and ratios are lists
                fi += 1;
                break;
            case DrawCommandType::BEGIN_SHADER_FILL: {
                flush();
                fill.reset();
                auto* buffer = dynamic_cast<_internal::ShaderBuffer*>(os[oi++].asObject().get());
                if (buffer && buffer->inputCount > 0 && buffer->inputs[0] && buffer->inputs[0]->getSurface()) {
                    auto pattern = CairoPattern::createForSurface(*buffer->inputs[0]->getSurface());
                    if (buffer->inputWrap[0].value_or(0) != 0) CairoPattern::set_extend(pattern, kCairoExtendRepeat);
                    CairoPattern::set_filter(pattern, buffer->inputFilter[0].value_or(5) == 5 ? kCairoFilterNearest
                                                                                              : kCairoFilterGood);
                    fill = pattern;
                }
                break;
            }
            case DrawCommandType::CUBIC_CURVE_TO:
                cubicTo(fs[fi], fs[fi + 1], fs[fi + 2], fs[fi + 3], fs[fi + 4], fs[fi + 5]);
                fi += 6;
                break;
            case DrawCommandType::CURVE_TO: {
                // The quadratic segment as the cubic with control points two thirds along.
                const double cx = fs[fi], cy = fs[fi + 1], x = fs[fi + 2], y = fs[fi + 3];
                fi += 4;
                cubicTo(penX + 2.0 / 3 * (cx - penX), penY + 2.0 / 3 * (cy - penY), x + 2.0 / 3 * (cx - x),
                        y + 2.0 / 3 * (cy - y), x, y);
                break;
            }
            case DrawCommandType::DRAW_CIRCLE: {
                const double x = fs[fi], y = fs[fi + 1], r = fs[fi + 2];
                fi += 3;
                ellipse(x - r, y - r, r * 2, r * 2);
                break;
            }
            case DrawCommandType::DRAW_ELLIPSE:
                ellipse(fs[fi], fs[fi + 1], fs[fi + 2], fs[fi + 3]);
                fi += 4;
                break;
            case DrawCommandType::DRAW_RECT: {
                const double x = fs[fi], y = fs[fi + 1], w = fs[fi + 2], h = fs[fi + 3];
                fi += 4;
                moveTo(x, y);
                lineTo(x + w, y);
                lineTo(x + w, y + h);
                lineTo(x, y + h);
                cairo.closePath();
                penX = x;
                penY = y;
                break;
            }
            case DrawCommandType::DRAW_ROUND_RECT: {
                const double x = fs[fi], y = fs[fi + 1], w = fs[fi + 2], h = fs[fi + 3], ew = fs[fi + 4];
                fi += 5;
                const double eh = os[oi].isNull() ? ew : os[oi].toFloat();
                oi += 1;
                if (pathOnly) {
                    // Clips of rounded rectangles use their box.
                    moveTo(x, y);
                    lineTo(x + w, y);
                    lineTo(x + w, y + h);
                    lineTo(x, y + h);
                    cairo.closePath();
                } else {
                    cairoRoundRect(cairo, x, y, w, h, ew, eh);
                    hasPath = true;
                }
                break;
            }
            case DrawCommandType::DRAW_QUADS:
            case DrawCommandType::DRAW_TRIANGLES:
                // Batches belong to the GPU path and the full software playback.
                oi += type == DrawCommandType::DRAW_QUADS ? 3 : 4;
                break;
            case DrawCommandType::DRAW_TILES:
                oi += 3;
                break;
            case DrawCommandType::END_FILL:
                flush();
                fill.reset();
                break;
            case DrawCommandType::LINE_BITMAP_STYLE:
                oi += 2;
                bi += 2;
                break;
            case DrawCommandType::LINE_STYLE: {
                flush();
                const runtime::Value thickness = os[oi];
                const int32_t color = is[ii++];
                const double alpha = fs[fi++];
                bi += 1;
                const runtime::Value caps = os[oi + 2];
                const runtime::Value joints = os[oi + 3];
                oi += 4;
                fi += 1;
                if (thickness.isNull() || alpha <= 0) {
                    stroke.reset();
                } else {
                    stroke = solidPattern(color, std::min(alpha, 1.0));
                    // Hairlines draw one pixel wide.
                    strokeWidth = thickness.toFloat() > 0 ? thickness.toFloat() : 1;
                    if (!pathOnly) {
                        const int32_t cap = caps.isNull() ? 1 : caps.toInt32();
                        cairo.set_lineCap(cap == 0 ? 0 : cap == 2 ? 2 : 1);  // butt, round, square
                        const int32_t joint = joints.isNull() ? 2 : joints.toInt32();
                        cairo.set_lineJoin(joint == 1 ? 0 : joint == 0 ? 2 : 1);  // miter, round, bevel
                    }
                }
                break;
            }
            case DrawCommandType::LINE_TO:
                lineTo(fs[fi], fs[fi + 1]);
                fi += 2;
                break;
            case DrawCommandType::MOVE_TO:
                moveTo(fs[fi], fs[fi + 1]);
                fi += 2;
                break;
            case DrawCommandType::OVERRIDE_BLEND_MODE:
                oi += 1;
                break;
            case DrawCommandType::OVERRIDE_MATRIX:
                oi += 1;
                break;
            case DrawCommandType::WINDING_EVEN_ODD:
                if (!pathOnly) cairo.set_fillRule(1);
                break;
            case DrawCommandType::WINDING_NON_ZERO:
                if (!pathOnly) cairo.set_fillRule(0);
                break;
            case DrawCommandType::UNKNOWN:
                break;
        }
    }
    flush();
    if (!pathOnly) cairo.restore();
}

}  // namespace heron::display
