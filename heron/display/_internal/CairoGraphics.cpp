#include "heron/display/_internal/CairoGraphics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "heron/_Vector/IntVector.h"
#include "heron/display/BitmapData.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Graphics.h"
#include "heron/display/_internal/ShaderBuffer.h"
#include "heron/geom/Point.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/ImageLimit.h"
#include "wren/graphics/Image.h"
#include "wren/graphics/cairo/CairoImageSurface.h"

namespace heron::display::_internal {

using _Vector::FloatVector;
using _Vector::IntVector;
using geom::Matrix;
using geom::Rectangle;
using runtime::Ref;
using runtime::Value;
using wren::graphics::cairo::Cairo;
using wren::math::Matrix3;
using Pattern = CairoGraphics::Pattern;

namespace {

constexpr int32_t kFillRuleWinding = 0;
constexpr int32_t kFillRuleEvenOdd = 1;
constexpr int32_t kAntialiasNone = 1;
constexpr int32_t kAntialiasSubpixel = 3;
constexpr int32_t kFilterGood = 1;
constexpr int32_t kFilterNearest = 3;
constexpr int32_t kExtendNone = 0;
constexpr int32_t kExtendRepeat = 1;
constexpr int32_t kOperatorClear = 0;
constexpr int32_t kOperatorOver = 2;
constexpr double kPi = 3.141592653589793;
constexpr double kEllipseKappa = 0.5522848;

// An ellipse in the box (x, y, w, h) as four cubic curves, starting at the middle of its left side.
void ellipsePath(Cairo& cr, double x, double y, double w, double h) {
    const double ox = (w * 0.5) * kEllipseKappa, oy = (h * 0.5) * kEllipseKappa;
    const double xe = x + w, ye = y + h, xm = x + w * 0.5, ym = y + h * 0.5;
    cr.moveTo(x, ym);
    cr.curveTo(x, ym - oy, xm - ox, y, xm, y);
    cr.curveTo(xm + ox, y, xe, ym - oy, xe, ym);
    cr.curveTo(xe, ym + oy, xm + ox, ye, xm, ye);
    cr.curveTo(xm - ox, ye, x, ym + oy, x, ym);
}
constexpr double kTwoThirds = 0.6666666666666666;

// One command's arguments, read in the buffer's layout. A read past the end of an argument array
// gives the type's default, so a short buffer plays as zeros instead of failing.
struct CommandArgs {
    DrawCommandType type = DrawCommandType::UNKNOWN;
    double f[6] = {};
    int32_t i = 0;
    Value o[4];
    bool b[2] = {};
    DrawCommandBuffer::IntList ii[2];
    DrawCommandBuffer::FloatList ff;
};

class CommandCursor {
public:
    explicit CommandCursor(const DrawCommandBuffer& buffer) : buffer_(buffer) {}

    [[nodiscard]] bool next(CommandArgs& args) {
        const auto& types = buffer_.types();
        if (index_ >= types.size()) return false;
        args = CommandArgs{};
        args.type = types[index_++];
        switch (args.type) {
            case DrawCommandType::BEGIN_BITMAP_FILL:
            case DrawCommandType::LINE_BITMAP_STYLE:
                readO(args, 2);
                readB(args, 2);
                break;
            case DrawCommandType::BEGIN_FILL:
                args.i = readI();
                readF(args, 1);
                break;
            case DrawCommandType::BEGIN_GRADIENT_FILL:
            case DrawCommandType::LINE_GRADIENT_STYLE:
                readO(args, 1);
                args.ii[0] = readII();
                args.ff = readFF();
                args.ii[1] = readII();
                args.o[1] = readOne();
                args.o[2] = readOne();
                args.o[3] = readOne();
                readF(args, 1);
                break;
            case DrawCommandType::BEGIN_SHADER_FILL:
            case DrawCommandType::OVERRIDE_BLEND_MODE:
            case DrawCommandType::OVERRIDE_MATRIX: readO(args, 1); break;
            case DrawCommandType::CUBIC_CURVE_TO: readF(args, 6); break;
            case DrawCommandType::CURVE_TO:
            case DrawCommandType::DRAW_ELLIPSE:
            case DrawCommandType::DRAW_RECT: readF(args, 4); break;
            case DrawCommandType::DRAW_CIRCLE: readF(args, 3); break;
            case DrawCommandType::LINE_TO:
            case DrawCommandType::MOVE_TO: readF(args, 2); break;
            case DrawCommandType::DRAW_ROUND_RECT:
                readF(args, 5);
                readO(args, 1);
                break;
            case DrawCommandType::DRAW_QUADS:
            case DrawCommandType::DRAW_TILES: readO(args, 3); break;
            case DrawCommandType::DRAW_TRIANGLES: readO(args, 4); break;
            case DrawCommandType::LINE_STYLE:
                args.o[0] = readOne();
                args.i = readI();
                args.f[0] = readOneF();
                args.b[0] = readOneB();
                args.o[1] = readOne();
                args.o[2] = readOne();
                args.o[3] = readOne();
                args.f[1] = readOneF();
                break;
            case DrawCommandType::END_FILL:
            case DrawCommandType::WINDING_EVEN_ODD:
            case DrawCommandType::WINDING_NON_ZERO:
            case DrawCommandType::UNKNOWN: break;
        }
        return true;
    }

private:
    double readOneF() { return fi_ < buffer_.f().size() ? buffer_.f()[fi_++] : (++fi_, 0.0); }
    bool readOneB() { return bi_ < buffer_.b().size() ? buffer_.b()[bi_++] : (++bi_, false); }
    Value readOne() { return oi_ < buffer_.o().size() ? buffer_.o()[oi_++] : (++oi_, Value()); }
    int32_t readI() { return ii_ < buffer_.i().size() ? buffer_.i()[ii_++] : (++ii_, 0); }
    DrawCommandBuffer::IntList readII() {
        return iii_ < buffer_.ii().size() ? buffer_.ii()[iii_++] : (++iii_, nullptr);
    }
    DrawCommandBuffer::FloatList readFF() {
        return ffi_ < buffer_.ff().size() ? buffer_.ff()[ffi_++] : (++ffi_, nullptr);
    }
    void readF(CommandArgs& a, int n) {
        for (int k = 0; k < n; ++k) a.f[k] = readOneF();
    }
    void readO(CommandArgs& a, int n) {
        for (int k = 0; k < n; ++k) a.o[k] = readOne();
    }
    void readB(CommandArgs& a, int n) {
        for (int k = 0; k < n; ++k) a.b[k] = readOneB();
    }

    const DrawCommandBuffer& buffer_;
    size_t index_ = 0, fi_ = 0, bi_ = 0, oi_ = 0, ii_ = 0, iii_ = 0, ffi_ = 0;
};

std::optional<double> optionalFloat(const Value& v) {
    if (v.isNull()) return std::nullopt;
    return v.toFloat();
}

// Appends the command unchanged to another buffer.
void appendCommand(DrawCommandBuffer& to, const CommandArgs& a) {
    switch (a.type) {
        case DrawCommandType::BEGIN_BITMAP_FILL: to.beginBitmapFill(a.o[0], a.o[1], a.b[0], a.b[1]); break;
        case DrawCommandType::BEGIN_FILL: to.beginFill(a.i, a.f[0]); break;
        case DrawCommandType::BEGIN_GRADIENT_FILL:
            to.beginGradientFill(a.o[0], a.ii[0], a.ff, a.ii[1], a.o[1], a.o[2], a.o[3], a.f[0]);
            break;
        case DrawCommandType::BEGIN_SHADER_FILL: to.beginShaderFill(a.o[0].as<ShaderBuffer>()); break;
        case DrawCommandType::CUBIC_CURVE_TO: to.cubicCurveTo(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4], a.f[5]); break;
        case DrawCommandType::CURVE_TO: to.curveTo(a.f[0], a.f[1], a.f[2], a.f[3]); break;
        case DrawCommandType::DRAW_CIRCLE: to.drawCircle(a.f[0], a.f[1], a.f[2]); break;
        case DrawCommandType::DRAW_ELLIPSE: to.drawEllipse(a.f[0], a.f[1], a.f[2], a.f[3]); break;
        case DrawCommandType::DRAW_QUADS:
            to.drawQuads(a.o[0].as<FloatVector>(), a.o[1].as<IntVector>(), a.o[2].as<FloatVector>());
            break;
        case DrawCommandType::DRAW_RECT: to.drawRect(a.f[0], a.f[1], a.f[2], a.f[3]); break;
        case DrawCommandType::DRAW_ROUND_RECT:
            to.drawRoundRect(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4], optionalFloat(a.o[0]));
            break;
        case DrawCommandType::DRAW_TRIANGLES:
            to.drawTriangles(a.o[0].as<FloatVector>(), a.o[1].as<IntVector>(), a.o[2].as<FloatVector>(), a.o[3]);
            break;
        case DrawCommandType::END_FILL: to.endFill(); break;
        case DrawCommandType::LINE_BITMAP_STYLE: to.lineBitmapStyle(a.o[0], a.o[1], a.b[0], a.b[1]); break;
        case DrawCommandType::LINE_GRADIENT_STYLE:
            to.lineGradientStyle(a.o[0], a.ii[0], a.ff, a.ii[1], a.o[1], a.o[2], a.o[3], a.f[0]);
            break;
        case DrawCommandType::LINE_STYLE:
            to.lineStyle(optionalFloat(a.o[0]), a.i, a.f[0], a.b[0], a.o[1], a.o[2], a.o[3], a.f[1]);
            break;
        case DrawCommandType::LINE_TO: to.lineTo(a.f[0], a.f[1]); break;
        case DrawCommandType::MOVE_TO: to.moveTo(a.f[0], a.f[1]); break;
        case DrawCommandType::OVERRIDE_BLEND_MODE: to.overrideBlendMode(a.o[0]); break;
        case DrawCommandType::WINDING_EVEN_ODD: to.windingEvenOdd(); break;
        case DrawCommandType::WINDING_NON_ZERO: to.windingNonZero(); break;
        case DrawCommandType::DRAW_TILES:
        case DrawCommandType::OVERRIDE_MATRIX:
        case DrawCommandType::UNKNOWN: break;
    }
}

// The matrix handed to a context or pattern: one kept for the class, overwritten for every call,
// so replaying a recording does not allocate a matrix per quad.
const Matrix3& toMatrix3(const Matrix& m) {
    static Matrix3 scratch;
    scratch.set_a(m.a);
    scratch.set_b(m.b);
    scratch.set_c(m.c);
    scratch.set_d(m.d);
    scratch.set_tx(m.tx);
    scratch.set_ty(m.ty);
    return scratch;
}

Pattern solidBlack() { return Pattern::createRGB(0, 0, 0); }

// A bitmap's pattern, or solid black where its pixels cannot be read (or there is no bitmap).
Pattern bitmapOrBlack(BitmapData* bitmap, const Ref<Matrix>& matrix, bool repeat, bool smooth) {
    if (!bitmap || !bitmap->drawable_(BitmapData::DrawnFrom::Surface)) return solidBlack();
    return CairoGraphics::createImagePattern(*bitmap, matrix, repeat, smooth);
}

double listAt(const DrawCommandBuffer::FloatList& list, size_t k) {
    return list && k < list->size() ? (*list)[k] : 0.0;
}
int32_t listAt(const DrawCommandBuffer::IntList& list, size_t k) { return list && k < list->size() ? (*list)[k] : 0; }

// The display layer's exact shape test is this rasteriser's; it is installed as the layer loads.
[[maybe_unused]] const bool shapeHitTestInstalled_ = [] {
    Graphics::hitTestShape_ = [](Graphics& graphics, double x, double y) {
        return CairoGraphics::hitTest(graphics, x, y);
    };
    return true;
}();

}  // namespace

void CairoGraphics::closePath(bool closeAfterStroke) {
    if (strokePattern.isNull()) return;
    if (!closeAfterStroke) cairo->closePath();
    cairo->set_source(strokePattern);
    if (!hitTesting) cairo->strokePreserve();
    if (closeAfterStroke) cairo->closePath();
    if (hitTesting && hitPoint_ && cairo->inStroke(hitPoint_->first, hitPoint_->second)) strokeHit_ = true;
    cairo->newPath();
}

Pattern CairoGraphics::createImagePattern(BitmapData& bitmap, const Ref<Matrix>& matrix, bool repeat, bool smooth) {
    Pattern pattern = Pattern::createForSurface(bitmap.surface_());
    Pattern::set_filter(pattern, smooth && allowSmoothing ? kFilterGood : kFilterNearest);
    if (repeat) Pattern::set_extend(pattern, kExtendRepeat);
    fillPatternMatrix = matrix;
    return pattern;
}

Pattern CairoGraphics::createGradientPattern(const Value& type, const DrawCommandBuffer::IntList& colors,
                                             const DrawCommandBuffer::FloatList& alphas,
                                             const DrawCommandBuffer::IntList& ratios, const Value& matrixValue,
                                             const Value&, const Value&, double) {
    Ref<Matrix> matrix = matrixValue.as<Matrix>();
    const bool pooled = !matrix;
    if (pooled) matrix = Matrix::__pool->get();
    const Rectangle* b = graphics && graphics->__bounds ? graphics->__bounds.get() : nullptr;
    const double bx = b ? b->x : 0;
    const double by = b ? b->y : 0;
    const Matrix& m = *matrix;
    const auto mapX = [&](double x, double y) { return m.a * x + m.c * y + m.tx; };
    const auto mapY = [&](double x, double y) { return m.b * x + m.d * y + m.ty; };

    Pattern pattern;
    if (!type.isNull() && type.toInt32() == 1) {
        const double px = mapX(1638.4, 0);
        const double radius = std::fabs((px - m.tx) * 0.5);
        const double cx = m.tx + bx;
        const double cy = m.ty + by;
        pattern = Pattern::createRadial(cx, cy, 0, cx, cy, radius);
    } else {
        // Linear, and the fallback for types the drawing calls never record.
        pattern =
            Pattern::createLinear(mapX(-819.2, 0) + bx, mapY(-819.2, 0) + by, mapX(819.2, 0) + bx, mapY(819.2, 0) + by);
    }
    const size_t count = colors ? colors->size() : 0;
    for (size_t k = 0; k < count; ++k) {
        const int32_t color = (*colors)[k];
        double offset = listAt(ratios, k) / 255.0;
        offset = offset < 0 ? 0 : std::min(1.0, offset);
        Pattern::addColorStopRGBA(pattern, offset, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                                  (color & 0xFF) / 255.0, listAt(alphas, k));
    }
    if (pooled) Matrix::__pool->release(matrix);

    Matrix3 patternMatrix = Pattern::get_matrix(pattern);
    patternMatrix.set_tx(bounds ? bounds->x : 0);
    patternMatrix.set_ty(bounds ? bounds->y : 0);
    Pattern::set_matrix(pattern, patternMatrix);
    return pattern;
}

void CairoGraphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                                  std::optional<double> ellipseHeight) {
    const double eh = ellipseHeight.value_or(ellipseWidth);
    double rx = ellipseWidth * 0.5;
    double ry = eh * 0.5;
    rx = std::min(width * 0.5, rx);
    if (ry > height * 0.5) ry = height * 0.5;
    const double right = x + width;
    const double bottom = y + height;
    const double xs = rx * SIN45 - rx;
    const double xt = rx * TAN22 - rx;
    const double ys = ry * SIN45 - ry;
    const double yt = ry * TAN22 - ry;
    cairo->moveTo(right, bottom - ry);
    quadraticCurveTo(right, bottom + yt, right + xs, bottom + ys);
    quadraticCurveTo(right + xt, bottom, right - rx, bottom);
    cairo->lineTo(x + rx, bottom);
    quadraticCurveTo(x - xt, bottom, x - xs, bottom + ys);
    quadraticCurveTo(x, bottom + yt, x, bottom - ry);
    cairo->lineTo(x, y + ry);
    quadraticCurveTo(x, y - yt, x - xs, y - ys);
    quadraticCurveTo(x - xt, y, x + rx, y);
    cairo->lineTo(right - rx, y);
    quadraticCurveTo(right + xt, y, right + xs, y - ys);
    quadraticCurveTo(right, y - yt, right, y + ry);
    cairo->lineTo(right, bottom - ry);
}

void CairoGraphics::endFill() {
    cairo->newPath();
    playCommands(*fillCommands, false);
    fillCommands->clear();
}

void CairoGraphics::endStroke() {
    cairo->newPath();
    playCommands(*strokeCommands, true);
    cairo->closePath();
    strokeCommands->clear();
}

CairoGraphics::NormalizedUVT CairoGraphics::normalizeUVT(const FloatVector& uvt, bool skipT) {
    NormalizedUVT result;
    const int32_t length = uvt.get_length();
    for (int32_t k = 0; k < length; ++k) {
        if (!skipT || (k + 1) % 3 != 0) {
            const double v = uvt.get(k);
            if (v > result.max) result.max = v;
        }
    }
    if (!skipT) {
        result.uvt = Ref<FloatVector>(const_cast<FloatVector*>(&uvt));
        return result;
    }
    result.uvt = runtime::make<FloatVector>();
    for (int32_t k = 0; k < length; ++k)
        if ((k + 1) % 3 != 0) result.uvt->push(uvt.get(k));
    return result;
}

void CairoGraphics::quadraticCurveTo(double cx, double cy, double x, double y) {
    double px = cx;
    double py = cy;
    if (cairo->get_hasCurrentPoint()) {
        const auto point = cairo->get_currentPoint();
        px = point->x;
        py = point->y;
    } else {
        cairo->moveTo(cx, cy);
    }
    cairo->curveTo(px + kTwoThirds * (cx - px), py + kTwoThirds * (cy - py), x + kTwoThirds * (cx - x),
                   y + kTwoThirds * (cy - y), x, y);
}

// A finished pass lets go of the contexts and patterns it drew with: held by the class they would
// keep a graphics' pixels alive after it is gone, past the end of the program's own memory records.
void CairoGraphics::releasePixels_() {
    cairo = nullptr;
    // A graphics reuses its bounds after a clear only while nobody else holds them.
    bounds = nullptr;
    fillPattern = Pattern();
    strokePattern = Pattern();
    bitmapFill = nullptr;
}

// ---- playback

namespace {

enum class BatchEnd { Continue, EndLoop, EndPass };

BatchEnd playQuads(const CommandArgs& a, double penX, double penY, double offsetX, double offsetY) {
    auto& cairo = *CairoGraphics::cairo;
    Pattern& pattern = CairoGraphics::fillPattern;
    // A quad batch paints with the current fill; without one there is nothing to paint with.
    if (pattern.isNull()) return BatchEnd::Continue;
    const int32_t extend = Pattern::get_extend(pattern);
    Pattern::set_extend(pattern, kExtendNone);
    const auto rects = a.o[0].as<FloatVector>();
    const auto indices = a.o[1].as<IntVector>();
    const auto transforms = a.o[2].as<FloatVector>();
    const int32_t count =
        indices ? indices->get_length() : static_cast<int32_t>(std::floor((rects ? rects->get_length() : 0) * 0.25));
    if (count == 0) return BatchEnd::EndPass;
    int stride = 0;
    if (transforms) {
        const int64_t n = transforms->get_length();
        if (n >= int64_t{count} * 6) {
            stride = 6;
        } else if (n >= int64_t{count} * 4) {
            stride = 4;
        } else if (n >= int64_t{count} * 2) {
            stride = 2;
        }
    }
    const auto rf = [&](int32_t k) { return rects ? rects->get(k) : 0.0; };
    const auto tf = [&](int32_t k) { return transforms->get(k); };
    Ref<Rectangle> rect = Rectangle::__pool->get();
    Ref<Matrix> matrix = Matrix::__pool->get();
    CairoGraphics::tempMatrix3.identity();
    const double alpha = CairoGraphics::worldAlpha;
    const Matrix& t = *CairoGraphics::graphics->__renderTransform;
    for (int32_t q = 0; q < count; ++q) {
        const int32_t r = indices ? indices->get(q) * 4 : q * 4;
        if (r < 0) continue;
        rect->setTo(rf(r), rf(r + 1), rf(r + 2), rf(r + 3));
        if (rect->width <= 0 || rect->height <= 0) continue;
        switch (stride) {
            case 6:
                matrix->setTo(tf(6 * q), tf(6 * q + 1), tf(6 * q + 2), tf(6 * q + 3), tf(6 * q + 4), tf(6 * q + 5));
                break;
            case 4: matrix->setTo(tf(4 * q), tf(4 * q + 1), tf(4 * q + 2), tf(4 * q + 3), rect->x, rect->y); break;
            case 2: matrix->setTo(1, 0, 0, 1, tf(2 * q), tf(2 * q + 1)); break;
            default: matrix->setTo(1, 0, 0, 1, rect->x, rect->y); break;
        }
        matrix->tx += penX - offsetX;
        matrix->ty += penY - offsetY;
        matrix->concat(t);
        cairo.set_matrix(toMatrix3(*matrix));
        CairoGraphics::tempMatrix3.set_tx(rect->x);
        CairoGraphics::tempMatrix3.set_ty(rect->y);
        Pattern::set_matrix(pattern, CairoGraphics::tempMatrix3);
        cairo.set_source(pattern);
        cairo.save();
        cairo.newPath();
        cairo.rectangle(0, 0, rect->width, rect->height);
        cairo.clip();
        if (!CairoGraphics::hitTesting) {
            if (alpha == 1) {
                cairo.paint();
            } else {
                cairo.paintWithAlpha(alpha);
            }
        }
        cairo.restore();
    }
    Rectangle::__pool->release(rect);
    Matrix::__pool->release(matrix);
    cairo.set_matrix(toMatrix3(t));
    Pattern::set_extend(pattern, extend);
    return BatchEnd::Continue;
}

BatchEnd playTriangles(const CommandArgs& a, double offsetX, double offsetY) {
    auto& cairo = *CairoGraphics::cairo;
    const auto vertices = a.o[0].as<FloatVector>();
    const auto indices = a.o[1].as<IntVector>();
    Ref<FloatVector> uvt = a.o[2].as<FloatVector>();
    const int32_t culling = a.o[3].isNull() ? 1 : a.o[3].toInt32();
    BitmapData* bitmap = CairoGraphics::bitmapFill.get();
    const bool colorFill = !bitmap;
    if (colorFill && uvt) return BatchEnd::EndLoop;
    const Pattern& pattern = CairoGraphics::fillPattern;
    if (pattern.isNull()) return BatchEnd::Continue;
    const auto vx = [&](int32_t k) { return vertices ? vertices->get(k) : 0.0; };

    int32_t width = 0;
    int32_t height = 0;
    const Matrix& render = *CairoGraphics::graphics->__renderTransform;
    // The render scale at the single precision the context is given it in.
    const double ma = static_cast<float>(render.a);
    const double md = static_cast<float>(render.d);
    if (!colorFill) {
        if (!uvt) {
            uvt = runtime::make<FloatVector>();
            const int32_t n = static_cast<int32_t>((vertices ? vertices->get_length() : 0) * 0.5);
            for (int32_t k = 0; k < n; ++k) {
                uvt->push(vx(2 * k) - offsetX / bitmap->width);
                uvt->push(vx(2 * k + 1) - offsetY / bitmap->height);
            }
        }
        const bool skipT = uvt->get_length() != (vertices ? vertices->get_length() : 0);
        auto normalized = CairoGraphics::normalizeUVT(*uvt, skipT);
        uvt = normalized.uvt;
        if (normalized.max > 1) {
            width = runtime::native::image_limit::coordinate(CairoGraphics::bounds->width);
            height = runtime::native::image_limit::coordinate(CairoGraphics::bounds->height);
        } else {
            width = bitmap->width;
            height = bitmap->height;
        }
    }
    cairo.set_antialias(kAntialiasNone);
    const int32_t indexCount = indices ? indices->get_length() : 0;
    for (int32_t i = 0; i < indexCount; i += 3) {
        int32_t j[3];
        double x[3];
        double y[3];
        for (int k = 0; k < 3; ++k) {
            j[k] = indices->get(i + k);
            x[k] = vx(2 * j[k]) - offsetX;
            y[k] = vx(2 * j[k] + 1) - offsetY;
        }
        const double s = (y[2] - y[0]) * (x[1] - x[0]) - (y[1] - y[0]) * (x[2] - x[0]);
        if ((culling == 0 && s < 0) || (culling == 2 && s >= 0)) continue;
        if (colorFill) {
            cairo.newPath();
            cairo.moveTo(x[0], y[0]);
            cairo.lineTo(x[1], y[1]);
            cairo.lineTo(x[2], y[2]);
            cairo.closePath();
            cairo.set_source(pattern);
            if (!CairoGraphics::hitTesting) cairo.fillPreserve();
            continue;
        }
        cairo.set_matrix(toMatrix3(render));
        double u[3];
        double v[3];
        for (int k = 0; k < 3; ++k) {
            u[k] = uvt->get(2 * j[k]) * width;
            v[k] = uvt->get(2 * j[k] + 1) * height;
        }
        const double d = u[0] * (v[2] - v[1]) - u[1] * v[2] + u[2] * v[1] + (u[1] - u[2]) * v[0];
        if (d == 0) continue;
        cairo.newPath();
        cairo.moveTo(x[0], y[0]);
        cairo.lineTo(x[1], y[1]);
        cairo.lineTo(x[2], y[2]);
        cairo.closePath();
        double X[3];
        double Y[3];
        for (int k = 0; k < 3; ++k) {
            X[k] = x[k] * ma;
            Y[k] = y[k] * md;
        }
        // The affine map that takes the texture corners onto the drawn corners.
        Matrix3& solved = CairoGraphics::tempMatrix3;
        solved.set_a(-(v[0] * (X[2] - X[1]) - v[1] * X[2] + v[2] * X[1] + (v[1] - v[2]) * X[0]) / d);
        solved.set_b((v[1] * Y[2] + v[0] * (Y[1] - Y[2]) - v[2] * Y[1] + (v[2] - v[1]) * Y[0]) / d);
        solved.set_c((u[0] * (X[2] - X[1]) - u[1] * X[2] + u[2] * X[1] + (u[1] - u[2]) * X[0]) / d);
        solved.set_d(-(u[1] * Y[2] + u[0] * (Y[1] - Y[2]) - u[2] * Y[1] + (u[2] - u[1]) * Y[0]) / d);
        solved.set_tx((u[0] * (v[2] * X[1] - v[1] * X[2]) + v[0] * (u[1] * X[2] - u[2] * X[1]) +
                       (u[2] * v[1] - u[1] * v[2]) * X[0]) /
                      d);
        solved.set_ty((u[0] * (v[2] * Y[1] - v[1] * Y[2]) + v[0] * (u[1] * Y[2] - u[2] * Y[1]) +
                       (u[2] * v[1] - u[1] * v[2]) * Y[0]) /
                      d);
        cairo.set_matrix(solved);
        cairo.set_source(pattern);
        if (!CairoGraphics::hitTesting) cairo.fill();
    }
    cairo.set_matrix(toMatrix3(render));
    return BatchEnd::Continue;
}

// A solid colour's pattern, the last one made serving again for the same colour: nothing changes
// a solid pattern once made, and a shape redrawn in one colour (every crater's disc) makes none.
Pattern solidPattern(double r, double g, double b, double alpha) {
    // Never destroyed: released at exit, it would reach native records that are already gone.
    static Pattern& last = *new Pattern();
    static std::array<double, 4> lastColour{};
    const std::array<double, 4> colour{r, g, b, alpha};
    if (last.isNull() || colour != lastColour) {
        last = Pattern::createRGBA(r, g, b, alpha);
        lastColour = colour;
    }
    return last;
}

}  // namespace

void CairoGraphics::playCommands(DrawCommandBuffer& commands, bool stroke) {
    if (commands.get_length() == 0) return;
    Cairo& cr = *cairo;
    bounds = graphics->__bounds;
    const double offsetX = bounds ? bounds->x : 0;
    const double offsetY = bounds ? bounds->y : 0;
    double penX = 0, penY = 0, startX = 0, startY = 0;
    bool startSet = false, closeGap = false, pathDrawn = false;
    cr.set_fillRule(kFillRuleEvenOdd);
    cr.set_antialias(kAntialiasSubpixel);

    const auto lineStyleStart = [&] {
        if (stroke && hasStroke) closePath(true);
        cr.moveTo(penX - offsetX, penY - offsetY);
    };

    CommandCursor cursor(commands);
    CommandArgs a;
    bool loop = true;
    while (loop && cursor.next(a)) {
        switch (a.type) {
            case DrawCommandType::MOVE_TO: {
                const double x = a.f[0], y = a.f[1];
                cr.moveTo(x - offsetX, y - offsetY);
                penX = x;
                penY = y;
                if (startSet && x != startX && y != startY) closeGap = true;
                startX = x;
                startY = y;
                startSet = true;
                break;
            }
            case DrawCommandType::LINE_TO: {
                const double x = a.f[0], y = a.f[1];
                pathDrawn = true;
                cr.lineTo(x - offsetX, y - offsetY);
                penX = x;
                penY = y;
                if (x == startX && y == startY) closeGap = true;
                break;
            }
            case DrawCommandType::CURVE_TO:
                pathDrawn = true;
                quadraticCurveTo(a.f[0] - offsetX, a.f[1] - offsetY, a.f[2] - offsetX, a.f[3] - offsetY);
                penX = a.f[2];
                penY = a.f[3];
                break;
            case DrawCommandType::CUBIC_CURVE_TO:
                pathDrawn = true;
                cr.curveTo(a.f[0] - offsetX, a.f[1] - offsetY, a.f[2] - offsetX, a.f[3] - offsetY, a.f[4] - offsetX,
                           a.f[5] - offsetY);
                penX = a.f[4];
                penY = a.f[5];
                break;
            case DrawCommandType::DRAW_CIRCLE: {
                pathDrawn = true;
                const double x = a.f[0] - offsetX, y = a.f[1] - offsetY, r = a.f[2];
                cr.moveTo(x + r, y);
                cr.arc(x, y, r, 0, kPi * 2);
                break;
            }
            case DrawCommandType::DRAW_ELLIPSE: {
                pathDrawn = true;
                ellipsePath(cr, a.f[0] - offsetX, a.f[1] - offsetY, a.f[2], a.f[3]);
                break;
            }
            case DrawCommandType::DRAW_RECT:
                pathDrawn = true;
                cr.rectangle(a.f[0] - offsetX, a.f[1] - offsetY, a.f[2], a.f[3]);
                break;
            case DrawCommandType::DRAW_ROUND_RECT:
                pathDrawn = true;
                drawRoundRect(a.f[0] - offsetX, a.f[1] - offsetY, a.f[2], a.f[3], a.f[4], optionalFloat(a.o[0]));
                break;
            case DrawCommandType::WINDING_EVEN_ODD: cr.set_fillRule(kFillRuleEvenOdd); break;
            case DrawCommandType::WINDING_NON_ZERO: cr.set_fillRule(kFillRuleWinding); break;
            case DrawCommandType::BEGIN_FILL: {
                const double alpha = a.f[0];
                if (alpha < 0.005) {
                    hasFill = false;
                } else {
                    if (!fillPattern.isNull()) fillPatternMatrix = nullptr;
                    const int32_t color = a.i;
                    fillPattern = solidPattern(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                                               (color & 0xFF) / 255.0, alpha);
                    hasFill = true;
                }
                bitmapFill = nullptr;
                break;
            }
            case DrawCommandType::BEGIN_BITMAP_FILL: {
                auto bitmap = a.o[0].as<BitmapData>();
                const auto matrix = a.o[1].as<Matrix>();
                fillPattern = bitmapOrBlack(bitmap.get(), matrix, a.b[0], a.b[1]);
                bitmapFill = bitmap;
                bitmapRepeat = a.b[0];
                hasFill = true;
                break;
            }
            case DrawCommandType::BEGIN_GRADIENT_FILL:
                if (!fillPattern.isNull()) fillPatternMatrix = nullptr;
                fillPattern = createGradientPattern(a.o[0], a.ii[0], a.ff, a.ii[1], a.o[1], a.o[2], a.o[3], a.f[0]);
                hasFill = true;
                bitmapFill = nullptr;
                break;
            case DrawCommandType::BEGIN_SHADER_FILL: {
                const auto buffer = a.o[0].as<ShaderBuffer>();
                if (!buffer || buffer->inputCount <= 0) break;
                Ref<BitmapData> bitmap = buffer->inputs.empty() ? nullptr : buffer->inputs[0];
                const bool repeat = !(!buffer->inputWrap.empty() && buffer->inputWrap[0] && *buffer->inputWrap[0] == 0);
                const bool smooth =
                    !(!buffer->inputFilter.empty() && buffer->inputFilter[0] && *buffer->inputFilter[0] == 5);
                fillPattern = bitmapOrBlack(bitmap.get(), nullptr, repeat, smooth);
                bitmapFill = bitmap;
                bitmapRepeat = false;
                hasFill = true;
                break;
            }
            case DrawCommandType::LINE_STYLE: {
                lineStyleStart();
                if (a.o[0].isNull()) {
                    hasStroke = false;
                    break;
                }
                hasStroke = true;
                const double thickness = a.o[0].toFloat();
                cr.set_lineWidth(thickness > 0 ? thickness : 1);
                const Value& joints = a.o[3];
                const Value& caps = a.o[2];
                const int32_t joint = joints.isNull() ? -1 : joints.toInt32();
                cr.set_lineJoin(joint == 0 ? 2 : joint == 1 ? 0 : 1);
                const int32_t cap = caps.isNull() ? -1 : caps.toInt32();
                cr.set_lineCap(cap == 0 ? 0 : cap == 2 ? 2 : 1);
                cr.set_miterLimit(a.f[1]);
                const int32_t color = a.i;
                const double r = ((color >> 16) & 0xFF) / 255.0, g = ((color >> 8) & 0xFF) / 255.0,
                             b = (color & 0xFF) / 255.0;
                strokePattern = solidPattern(r, g, b, a.f[0]);
                break;
            }
            case DrawCommandType::LINE_BITMAP_STYLE: {
                lineStyleStart();
                const auto bitmap = a.o[0].as<BitmapData>();
                strokePattern = bitmapOrBlack(bitmap.get(), a.o[1].as<Matrix>(), a.b[0], a.b[1]);
                hasStroke = true;
                break;
            }
            case DrawCommandType::LINE_GRADIENT_STYLE:
                lineStyleStart();
                strokePattern = createGradientPattern(a.o[0], a.ii[0], a.ff, a.ii[1], a.o[1], a.o[2], a.o[3], a.f[0]);
                hasStroke = true;
                break;
            case DrawCommandType::DRAW_QUADS:
                if (playQuads(a, penX, penY, offsetX, offsetY) == BatchEnd::EndPass) return;
                break;
            case DrawCommandType::DRAW_TRIANGLES:
                if (playTriangles(a, offsetX, offsetY) == BatchEnd::EndLoop) loop = false;
                break;
            case DrawCommandType::END_FILL:
            case DrawCommandType::DRAW_TILES:
            case DrawCommandType::OVERRIDE_BLEND_MODE:
            case DrawCommandType::OVERRIDE_MATRIX:
            case DrawCommandType::UNKNOWN: break;
        }
    }

    if (!pathDrawn) return;
    if (stroke) {
        if (!hasStroke) return;
        if (hasFill) {
            if (penX == startX && penY == startY) {
                if (closeGap) closePath(true);
            } else {
                cr.lineTo(startX - offsetX, startY - offsetY);
                closePath(true);
            }
        } else if (closeGap && penX == startX && penY == startY) {
            closePath(true);
        }
        cr.set_source(strokePattern);
        if (!hitTesting) cr.strokePreserve();
        return;
    }
    if (!hasFill || fillPattern.isNull()) return;
    cr.translate(-bounds->x, -bounds->y);
    if (fillPatternMatrix) {
        Ref<Matrix> inverse = Matrix::__pool->get();
        inverse->copyFrom(*fillPatternMatrix);
        inverse->invert();
        Pattern::set_matrix(fillPattern, toMatrix3(*inverse));
        Matrix::__pool->release(inverse);
    }
    cr.set_source(fillPattern);
    if (!hitTesting) cr.fillPreserve();
    cr.translate(bounds->x, bounds->y);
    cr.closePath();
}

// ---- hit testing

bool CairoGraphics::hitTest(Graphics& target, double x, double y) {
    graphics = &target;
    bounds = target.__bounds;
    const auto fail = [] {
        graphics = nullptr;
        return false;
    };
    if (target.__commands->get_length() == 0 || !bounds || bounds->width == 0 || bounds->height == 0 ||
        !bounds->contains(x, y))
        return fail();

    hitTesting = true;
    x -= bounds->x;
    y -= bounds->y;
    if (!target.__cairo) {
        // The test reads the path, not pixels: the surface only has to exist, so one beyond the
        // bitmap limit is held to it.
        using runtime::native::image_limit::Fit;
        const auto held = runtime::native::image_limit::fit(std::floor(std::max(bounds->width, 1.0)),
                                                            std::floor(std::max(bounds->height, 1.0)), Fit::Sides);
        auto bitmap = runtime::make<BitmapData>(std::max(static_cast<int32_t>(held.width), 1),
                                                std::max(static_cast<int32_t>(held.height), 1), true, 0u);
        target.__cairo = runtime::make<Cairo>(bitmap->surface_());
    }
    cairo = target.__cairo;
    fillCommands->clear();
    strokeCommands->clear();
    hasFill = false;
    hasStroke = false;
    fillPattern = Pattern();
    strokePattern = Pattern();
    hitPoint_ = std::make_pair(x, y);
    strokeHit_ = false;
    cairo->newPath();
    cairo->set_fillRule(kFillRuleEvenOdd);

    const auto finish = [](bool result) {
        hitPoint_.reset();
        graphics = nullptr;
        releasePixels_();
        return result;
    };
    const auto strokeHit = [&] { return hasStroke && (strokeHit_ || cairo->inStroke(x, y)); };
    const auto flushAndTest = [&] {
        endFill();
        if (hasFill && cairo->inFill(x, y)) return true;
        endStroke();
        return strokeHit();
    };

    CommandCursor cursor(*target.__commands);
    CommandArgs a;
    while (cursor.next(a)) {
        switch (a.type) {
            case DrawCommandType::BEGIN_BITMAP_FILL:
            case DrawCommandType::BEGIN_FILL:
            case DrawCommandType::BEGIN_GRADIENT_FILL:
            case DrawCommandType::BEGIN_SHADER_FILL:
                if (flushAndTest()) return finish(true);
                appendCommand(*fillCommands, a);
                appendCommand(*strokeCommands, a);
                break;
            case DrawCommandType::END_FILL:
                if (flushAndTest()) return finish(true);
                hasFill = false;
                bitmapFill = nullptr;
                break;
            case DrawCommandType::LINE_STYLE:
                endStroke();
                if (strokeHit()) return finish(true);
                appendCommand(*strokeCommands, a);
                break;
            case DrawCommandType::LINE_BITMAP_STYLE:
            case DrawCommandType::LINE_GRADIENT_STYLE: appendCommand(*strokeCommands, a); break;
            case DrawCommandType::MOVE_TO:
            case DrawCommandType::LINE_TO:
            case DrawCommandType::CURVE_TO:
            case DrawCommandType::CUBIC_CURVE_TO:
            case DrawCommandType::DRAW_CIRCLE:
            case DrawCommandType::DRAW_ELLIPSE:
            case DrawCommandType::DRAW_RECT:
            case DrawCommandType::DRAW_ROUND_RECT:
                appendCommand(*fillCommands, a);
                appendCommand(*strokeCommands, a);
                break;
            case DrawCommandType::WINDING_EVEN_ODD:
            case DrawCommandType::WINDING_NON_ZERO:
                // The fill is tested under the rule it is drawn with.
                appendCommand(*fillCommands, a);
                break;
            case DrawCommandType::DRAW_QUADS:
            case DrawCommandType::DRAW_TILES:
            case DrawCommandType::DRAW_TRIANGLES:
            case DrawCommandType::OVERRIDE_BLEND_MODE:
            case DrawCommandType::OVERRIDE_MATRIX:
            case DrawCommandType::UNKNOWN: break;
        }
    }
    if (fillCommands->get_length() > 0) endFill();
    const bool fillHit = hasFill && cairo->inFill(x, y);
    if (strokeCommands->get_length() > 0) endStroke();
    return finish(fillHit || strokeHit());
}

// ---- rendering

void CairoGraphics::render(Graphics& target, CairoRenderer& renderer) {
    graphics = &target;
    allowSmoothing = renderer.__allowSmoothing;
    worldAlpha = renderer.__getAlpha(target.__owner ? target.__owner->__worldAlpha : 1.0);
    target.__update(renderer.__worldTransform.get(), renderer.__pixelRatio,
                   renderer.rasterPixels_());
    // A raster showing a bitmap that has since been disposed is out of date.
    target.noticeDisposedSources_();
    if (!target.__softwareDirty || target.__managed) {
        graphics = nullptr;
        return;
    }
    bounds = target.__bounds;
    int32_t w = target.__width;
    int32_t h = target.__height;
    if (!target.__visible || target.__commands->get_length() == 0 || !bounds || w < 1 || h < 1) {
        target.__cairo = nullptr;
        target.__bitmap = nullptr;
    } else {
        hitTesting = false;
        bool grown = false;
        if (target.__cairo) {
            const auto surface = wren::graphics::cairo::CairoImageSurface(target.__cairo->get_target().handle);
            if (w > wren::graphics::cairo::CairoImageSurface::get_width(surface) ||
                h > wren::graphics::cairo::CairoImageSurface::get_height(surface)) {
                target.__cairo = nullptr;
                grown = true;
            }
        }
        if (!target.__cairo || !target.__bitmap) {
            // Room to grow into, as far as the bitmap limit and the target leave it (the raster
            // itself fits them: Graphics::__update).
            if (grown) {
                using runtime::native::image_limit::Fit;
                const auto room = runtime::native::image_limit::fit(w * 1.25, h * 1.25, Fit::Sides, 0, renderer.rasterPixels_());
                w = std::max(w, static_cast<int32_t>(room.width));
                h = std::max(h, static_cast<int32_t>(room.height));
            }
            auto bitmap = runtime::make<BitmapData>(w, h, true, 0u);
            target.__bitmap = bitmap;
            target.__cairo = runtime::make<Cairo>(bitmap->surface_());
        }
        cairo = target.__cairo;
        Cairo& cr = *cairo;
        CairoRenderer::__setBlendModeCairo(cr, BLEND_MODE_NORMAL);
        renderer.applyMatrix(*target.__renderTransform, &cr);
        cr.setOperator(kOperatorClear);
        cr.paint();
        cr.setOperator(kOperatorOver);
        fillCommands->clear();
        strokeCommands->clear();
        hasFill = false;
        hasStroke = false;
        fillPattern = Pattern();
        strokePattern = Pattern();
        bool lineStyleActive = false;
        double pendingX = 0, pendingY = 0;

        const auto flushBoth = [] {
            endFill();
            endStroke();
        };
        const auto pendingMove = [&] {
            if (pendingX != 0 || pendingY != 0) {
                strokeCommands->moveTo(pendingX, pendingY);
                pendingX = 0;
                pendingY = 0;
            }
        };
        CommandCursor cursor(*target.__commands);
        CommandArgs a;
        while (cursor.next(a)) {
            switch (a.type) {
                case DrawCommandType::BEGIN_FILL:
                case DrawCommandType::BEGIN_BITMAP_FILL:
                case DrawCommandType::BEGIN_GRADIENT_FILL:
                case DrawCommandType::BEGIN_SHADER_FILL:
                    flushBoth();
                    appendCommand(*fillCommands, a);
                    appendCommand(*strokeCommands, a);
                    break;
                case DrawCommandType::END_FILL:
                    flushBoth();
                    hasFill = false;
                    lineStyleActive = false;
                    bitmapFill = nullptr;
                    pendingX = 0;
                    pendingY = 0;
                    break;
                case DrawCommandType::MOVE_TO:
                case DrawCommandType::LINE_TO:
                case DrawCommandType::CURVE_TO:
                case DrawCommandType::CUBIC_CURVE_TO:
                    appendCommand(*fillCommands, a);
                    if (lineStyleActive) {
                        appendCommand(*strokeCommands, a);
                    } else if (a.type == DrawCommandType::MOVE_TO || a.type == DrawCommandType::LINE_TO) {
                        pendingX = a.f[0];
                        pendingY = a.f[1];
                    } else if (a.type == DrawCommandType::CURVE_TO) {
                        pendingX = a.f[2];
                        pendingY = a.f[3];
                    } else {
                        pendingX = a.f[4];
                        pendingY = a.f[5];
                    }
                    break;
                case DrawCommandType::DRAW_CIRCLE:
                case DrawCommandType::DRAW_ELLIPSE:
                case DrawCommandType::DRAW_RECT:
                case DrawCommandType::DRAW_ROUND_RECT:
                    appendCommand(*fillCommands, a);
                    if (lineStyleActive) appendCommand(*strokeCommands, a);
                    break;
                case DrawCommandType::DRAW_QUADS:
                case DrawCommandType::DRAW_TRIANGLES:
                case DrawCommandType::WINDING_EVEN_ODD:
                case DrawCommandType::WINDING_NON_ZERO: appendCommand(*fillCommands, a); break;
                case DrawCommandType::LINE_STYLE:
                    if (!lineStyleActive && !a.o[0].isNull()) pendingMove();
                    lineStyleActive = !a.o[0].isNull();
                    appendCommand(*strokeCommands, a);
                    break;
                case DrawCommandType::LINE_BITMAP_STYLE:
                case DrawCommandType::LINE_GRADIENT_STYLE:
                    if (!lineStyleActive) pendingMove();
                    lineStyleActive = true;
                    appendCommand(*strokeCommands, a);
                    break;
                case DrawCommandType::OVERRIDE_BLEND_MODE: {
                    const Value& mode = a.o[0];
                    CairoRenderer::__setBlendModeCairo(
                        cr, mode.isNull() ? std::nullopt : std::optional<int32_t>(mode.toInt32()));
                    break;
                }
                case DrawCommandType::DRAW_TILES:
                case DrawCommandType::OVERRIDE_MATRIX:
                case DrawCommandType::UNKNOWN: break;
            }
        }
        if (fillCommands->get_length() > 0) endFill();
        if (strokeCommands->get_length() > 0) endStroke();
        // The raster kept from an earlier draw may have been written over by name.
        target.__bitmap->surfaceDrawn_();
    }
    target.__softwareDirty = false;
    target.set___dirty(false);
    graphics = nullptr;
    releasePixels_();
}

void CairoGraphics::renderMask(Graphics& target, CairoRenderer& renderer) {
    if (target.__commands->get_length() == 0) return;
    cairo = renderer.cairo;
    Cairo& cr = *cairo;
    CommandCursor cursor(*target.__commands);
    CommandArgs a;
    while (cursor.next(a)) {
        switch (a.type) {
            case DrawCommandType::MOVE_TO: cr.moveTo(a.f[0], a.f[1]); break;
            case DrawCommandType::LINE_TO: cr.lineTo(a.f[0], a.f[1]); break;
            case DrawCommandType::CURVE_TO: quadraticCurveTo(a.f[0], a.f[1], a.f[2], a.f[3]); break;
            case DrawCommandType::CUBIC_CURVE_TO: cr.curveTo(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4], a.f[5]); break;
            case DrawCommandType::DRAW_CIRCLE: cr.arc(a.f[0], a.f[1], a.f[2], 0, kPi * 2); break;
            case DrawCommandType::DRAW_ELLIPSE: {
                ellipsePath(cr, a.f[0], a.f[1], a.f[2], a.f[3]);
                break;
            }
            case DrawCommandType::DRAW_RECT: cr.rectangle(a.f[0], a.f[1], a.f[2], a.f[3]); break;
            case DrawCommandType::DRAW_ROUND_RECT:
                drawRoundRect(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4], optionalFloat(a.o[0]));
                break;
            default: break;
        }
    }
    cairo = nullptr;
}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::CairoGraphics, "heron.display._internal.CairoGraphics",
                       runtime::Object) {
    using heron::display::_internal::CairoGraphics;
    using runtime::Value;
    c.staticField("SIN45", &CairoGraphics::SIN45);
    c.staticField("TAN22", &CairoGraphics::TAN22);
    c.staticField("allowSmoothing", &CairoGraphics::allowSmoothing);
    c.staticField("bitmapRepeat", &CairoGraphics::bitmapRepeat);
    c.staticField("hasFill", &CairoGraphics::hasFill);
    c.staticField("hasStroke", &CairoGraphics::hasStroke);
    c.staticField("hitTesting", &CairoGraphics::hitTesting);
    c.staticField("worldAlpha", &CairoGraphics::worldAlpha);
    c.staticField(
        "bitmapFill", [] { return Value(CairoGraphics::bitmapFill); },
        [](const Value& v) { CairoGraphics::bitmapFill = v.as<heron::display::BitmapData>(); });
    c.staticField(
        "bounds", [] { return Value(CairoGraphics::bounds); },
        [](const Value& v) { CairoGraphics::bounds = v.as<heron::geom::Rectangle>(); });
    c.staticField(
        "cairo", [] { return Value(CairoGraphics::cairo); },
        [](const Value& v) { CairoGraphics::cairo = v.as<wren::graphics::cairo::Cairo>(); });
    c.staticField(
        "fillCommands", [] { return Value(CairoGraphics::fillCommands); },
        [](const Value& v) { CairoGraphics::fillCommands = v.as<heron::display::_internal::DrawCommandBuffer>(); });
    c.staticField(
        "strokeCommands", [] { return Value(CairoGraphics::strokeCommands); },
        [](const Value& v) { CairoGraphics::strokeCommands = v.as<heron::display::_internal::DrawCommandBuffer>(); });
    c.staticField(
        "fillPattern", [] { return CairoGraphics::fillPattern.handle; },
        [](const Value& v) { CairoGraphics::fillPattern = CairoGraphics::Pattern(v); });
    c.staticField(
        "strokePattern", [] { return CairoGraphics::strokePattern.handle; },
        [](const Value& v) { CairoGraphics::strokePattern = CairoGraphics::Pattern(v); });
    c.staticField(
        "fillPatternMatrix", [] { return Value(CairoGraphics::fillPatternMatrix); },
        [](const Value& v) { CairoGraphics::fillPatternMatrix = v.as<heron::geom::Matrix>(); });
    c.staticField(
        "pendingMatrix", [] { return Value(CairoGraphics::pendingMatrix); },
        [](const Value& v) { CairoGraphics::pendingMatrix = v.as<heron::geom::Matrix>(); });
    c.staticField(
        "inversePendingMatrix", [] { return Value(CairoGraphics::inversePendingMatrix); },
        [](const Value& v) { CairoGraphics::inversePendingMatrix = v.as<heron::geom::Matrix>(); });
    c.staticField(
        "graphics", [] { return Value(CairoGraphics::graphics.lock()); },
        [](const Value& v) { CairoGraphics::graphics = v.as<heron::display::Graphics>(); });
    // A 3×3 matrix travels by name as its nine single-precision values; a write shares the array.
    c.staticField(
        "tempMatrix3", [] { return Value(CairoGraphics::tempMatrix3.array()); },
        [](const Value& v) {
            CairoGraphics::tempMatrix3 = wren::math::Matrix3::fromArray(v.as<wren::utils::Float32Array>());
        });
    c.staticMethod("closePath", 1, [](runtime::Args a) {
        CairoGraphics::closePath(runtime::argOr(a, 0, false));
        return Value();
    });
    c.staticMethod("drawRoundRect", 6, [](runtime::Args a) {
        const Value eh = a.size() > 5 ? a[5] : Value();
        CairoGraphics::drawRoundRect(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                     runtime::argOr(a, 3, 0.0), runtime::argOr(a, 4, 0.0),
                                     eh.isNull() ? std::nullopt : std::optional<double>(eh.toFloat()));
        return Value();
    });
    c.staticMethod("endFill", 0, [](runtime::Args) {
        CairoGraphics::endFill();
        return Value();
    });
    c.staticMethod("endStroke", 0, [](runtime::Args) {
        CairoGraphics::endStroke();
        return Value();
    });
    c.staticMethod("hitTest", 3, [](runtime::Args a) {
        auto g = runtime::argOr<runtime::Ref<heron::display::Graphics>>(a, 0, nullptr);
        if (!g) return Value(false);
        return Value(CairoGraphics::hitTest(*g, runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0)));
    });
    c.staticMethod("quadraticCurveTo", 4, [](runtime::Args a) {
        CairoGraphics::quadraticCurveTo(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                        runtime::argOr(a, 3, 0.0));
        return Value();
    });
    c.staticMethod("playCommands", 2, [](runtime::Args a) {
        if (auto buffer = runtime::argOr<runtime::Ref<heron::display::_internal::DrawCommandBuffer>>(a, 0, nullptr))
            CairoGraphics::playCommands(*buffer, runtime::argOr(a, 1, false));
        return Value();
    });
    c.staticMethod("normalizeUVT", 2, [](runtime::Args a) {
        auto uvt = runtime::argOr<runtime::Ref<heron::_Vector::FloatVector>>(a, 0, nullptr);
        if (!uvt) return Value();
        auto result = CairoGraphics::normalizeUVT(*uvt, runtime::argOr(a, 1, false));
        Value record = Value::object();
        record.setField("max", Value(result.max));
        record.setField("uvt", Value(result.uvt));
        return record;
    });
    c.staticMethod("render", 2, [](runtime::Args a) {
        auto g = runtime::argOr<runtime::Ref<heron::display::Graphics>>(a, 0, nullptr);
        auto r = runtime::argOr<runtime::Ref<heron::display::CairoRenderer>>(a, 1, nullptr);
        if (g && r) CairoGraphics::render(*g, *r);
        return Value();
    });
    c.staticMethod("renderMask", 2, [](runtime::Args a) {
        auto g = runtime::argOr<runtime::Ref<heron::display::Graphics>>(a, 0, nullptr);
        auto r = runtime::argOr<runtime::Ref<heron::display::CairoRenderer>>(a, 1, nullptr);
        if (g && r) CairoGraphics::renderMask(*g, *r);
        return Value();
    });
    c.staticMethod("createImagePattern", 4, [](runtime::Args a) {
        auto bitmap = runtime::argOr<runtime::Ref<heron::display::BitmapData>>(a, 0, nullptr);
        if (!bitmap || !bitmap->drawable_(heron::display::BitmapData::DrawnFrom::Surface)) return Value();
        return CairoGraphics::createImagePattern(*bitmap,
                                                 runtime::argOr<runtime::Ref<heron::geom::Matrix>>(a, 1, nullptr),
                                                 runtime::argOr(a, 2, false), runtime::argOr(a, 3, false))
            .handle;
    });
    c.staticMethod("createGradientPattern", 8, [](runtime::Args a) {
        const auto at = [&](size_t k) { return k < a.size() ? a[k] : Value(); };
        const auto ints = [](const Value& v) -> heron::display::_internal::DrawCommandBuffer::IntList {
            auto out = std::make_shared<std::vector<int32_t>>();
            if (const auto* arr = v.asArray())
                for (const auto& item : arr->items) out->push_back(item.toInt32());
            return out;
        };
        const auto floats = [](const Value& v) -> heron::display::_internal::DrawCommandBuffer::FloatList {
            auto out = std::make_shared<std::vector<double>>();
            if (const auto* arr = v.asArray())
                for (const auto& item : arr->items) out->push_back(item.toFloat());
            return out;
        };
        return CairoGraphics::createGradientPattern(at(0), ints(at(1)), floats(at(2)), ints(at(3)), at(4), at(5), at(6),
                                                    runtime::argOr(a, 7, 0.0))
            .handle;
    });
}
