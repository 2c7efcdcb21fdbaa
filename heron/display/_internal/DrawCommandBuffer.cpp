#include "heron/display/_internal/DrawCommandBuffer.h"

#include <utility>

#include "heron/_Vector/FloatVector.h"
#include "heron/_Vector/IntVector.h"
#include "heron/display/_internal/ShaderBuffer.h"

namespace heron::display::_internal {

using runtime::Value;
using Type = DrawCommandType;

DrawCommandBuffer::DrawCommandBuffer(MakeEmpty) {}

DrawCommandBuffer::DrawCommandBuffer() : __current(&empty().__own) {}

const DrawCommandBuffer& DrawCommandBuffer::empty() {
    static const DrawCommandBuffer* const shared = new DrawCommandBuffer(MakeEmpty{});
    return *shared;
}

void DrawCommandBuffer::clear() {
    // The arrays written before are dropped as far as anyone can see; emptying them here lets go
    // of what they referenced and keeps their capacity for the next frame's recording.
    if (__current == &__own && this != &empty()) {
        __own.types.clear();
        __own.b.clear();
        __own.i.clear();
        __own.f.clear();
        __own.o.clear();
        __own.ff.clear();
        __own.ii.clear();
    }
    __current = &empty().__own;
    __copyOnWrite = true;
}

void DrawCommandBuffer::prepareWrite() {
    if (!__copyOnWrite) return;
    if (__current != &__own) {
        const Arrays& shared = *__current;
        __own.types.assign(shared.types.begin(), shared.types.end());
        __own.b.assign(shared.b.begin(), shared.b.end());
        __own.i.assign(shared.i.begin(), shared.i.end());
        __own.f.assign(shared.f.begin(), shared.f.end());
        __own.o.assign(shared.o.begin(), shared.o.end());
        __own.ff.assign(shared.ff.begin(), shared.ff.end());
        __own.ii.assign(shared.ii.begin(), shared.ii.end());
        __current = &__own;
    }
    __copyOnWrite = false;
}

void DrawCommandBuffer::beginBitmapFill(Value bitmap, Value matrix, bool repeat, bool smooth) {
    prepareWrite();
    __own.types.push_back(Type::BEGIN_BITMAP_FILL);
    __own.o.push_back(std::move(bitmap));
    __own.o.push_back(std::move(matrix));
    __own.b.push_back(repeat);
    __own.b.push_back(smooth);
}

void DrawCommandBuffer::beginFill(int32_t color, double alpha) {
    prepareWrite();
    __own.types.push_back(Type::BEGIN_FILL);
    __own.i.push_back(color);
    __own.f.push_back(alpha);
}

void DrawCommandBuffer::gradient(Type type, Value gradientType, IntList colors, FloatList alphas, IntList ratios,
                                 Value matrix, Value spreadMethod, Value interpolationMethod,
                                 double focalPointRatio) {
    prepareWrite();
    __own.types.push_back(type);
    __own.o.push_back(std::move(gradientType));
    __own.ii.push_back(std::move(colors));
    __own.ff.push_back(std::move(alphas));
    __own.ii.push_back(std::move(ratios));
    __own.o.push_back(std::move(matrix));
    __own.o.push_back(std::move(spreadMethod));
    __own.o.push_back(std::move(interpolationMethod));
    __own.f.push_back(focalPointRatio);
}

void DrawCommandBuffer::beginGradientFill(Value type, IntList colors, FloatList alphas, IntList ratios, Value matrix,
                                          Value spreadMethod, Value interpolationMethod, double focalPointRatio) {
    gradient(Type::BEGIN_GRADIENT_FILL, std::move(type), std::move(colors), std::move(alphas), std::move(ratios),
             std::move(matrix), std::move(spreadMethod), std::move(interpolationMethod), focalPointRatio);
}

void DrawCommandBuffer::beginShaderFill(const runtime::Ref<ShaderBuffer>& shaderBuffer) {
    prepareWrite();
    __own.types.push_back(Type::BEGIN_SHADER_FILL);
    __own.o.emplace_back(shaderBuffer);
}

void DrawCommandBuffer::cubicCurveTo(double controlX1, double controlY1, double controlX2, double controlY2,
                                     double anchorX, double anchorY) {
    prepareWrite();
    __own.types.push_back(Type::CUBIC_CURVE_TO);
    __own.f.insert(__own.f.end(), {controlX1, controlY1, controlX2, controlY2, anchorX, anchorY});
}

void DrawCommandBuffer::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
    prepareWrite();
    __own.types.push_back(Type::CURVE_TO);
    __own.f.insert(__own.f.end(), {controlX, controlY, anchorX, anchorY});
}

void DrawCommandBuffer::drawCircle(double x, double y, double radius) {
    prepareWrite();
    __own.types.push_back(Type::DRAW_CIRCLE);
    __own.f.insert(__own.f.end(), {x, y, radius});
}

void DrawCommandBuffer::drawEllipse(double x, double y, double width, double height) {
    prepareWrite();
    __own.types.push_back(Type::DRAW_ELLIPSE);
    __own.f.insert(__own.f.end(), {x, y, width, height});
}

void DrawCommandBuffer::drawQuads(const runtime::Ref<_Vector::FloatVector>& rects,
                                  const runtime::Ref<_Vector::IntVector>& indices,
                                  const runtime::Ref<_Vector::FloatVector>& transforms) {
    prepareWrite();
    __own.types.push_back(Type::DRAW_QUADS);
    __own.o.emplace_back(rects);
    __own.o.emplace_back(indices);
    __own.o.emplace_back(transforms);
}

void DrawCommandBuffer::drawRect(double x, double y, double width, double height) {
    prepareWrite();
    __own.types.push_back(Type::DRAW_RECT);
    __own.f.insert(__own.f.end(), {x, y, width, height});
}

void DrawCommandBuffer::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                                      std::optional<double> ellipseHeight) {
    prepareWrite();
    __own.types.push_back(Type::DRAW_ROUND_RECT);
    __own.f.insert(__own.f.end(), {x, y, width, height, ellipseWidth});
    __own.o.push_back(ellipseHeight ? Value(*ellipseHeight) : Value());
}

void DrawCommandBuffer::drawTriangles(const runtime::Ref<_Vector::FloatVector>& vertices,
                                      const runtime::Ref<_Vector::IntVector>& indices,
                                      const runtime::Ref<_Vector::FloatVector>& uvtData, Value culling) {
    prepareWrite();
    __own.types.push_back(Type::DRAW_TRIANGLES);
    __own.o.emplace_back(vertices);
    __own.o.emplace_back(indices);
    __own.o.emplace_back(uvtData);
    __own.o.push_back(std::move(culling));
}

void DrawCommandBuffer::endFill() {
    prepareWrite();
    __own.types.push_back(Type::END_FILL);
}

void DrawCommandBuffer::lineBitmapStyle(Value bitmap, Value matrix, bool repeat, bool smooth) {
    prepareWrite();
    __own.types.push_back(Type::LINE_BITMAP_STYLE);
    __own.o.push_back(std::move(bitmap));
    __own.o.push_back(std::move(matrix));
    __own.b.push_back(repeat);
    __own.b.push_back(smooth);
}

void DrawCommandBuffer::lineGradientStyle(Value type, IntList colors, FloatList alphas, IntList ratios, Value matrix,
                                          Value spreadMethod, Value interpolationMethod, double focalPointRatio) {
    gradient(Type::LINE_GRADIENT_STYLE, std::move(type), std::move(colors), std::move(alphas), std::move(ratios),
             std::move(matrix), std::move(spreadMethod), std::move(interpolationMethod), focalPointRatio);
}

void DrawCommandBuffer::lineStyle(std::optional<double> thickness, int32_t color, double alpha, bool pixelHinting,
                                  Value scaleMode, Value caps, Value joints, double miterLimit) {
    prepareWrite();
    __own.types.push_back(Type::LINE_STYLE);
    __own.o.push_back(thickness ? Value(*thickness) : Value());
    __own.i.push_back(color);
    __own.f.push_back(alpha);
    __own.b.push_back(pixelHinting);
    __own.o.push_back(std::move(scaleMode));
    __own.o.push_back(std::move(caps));
    __own.o.push_back(std::move(joints));
    __own.f.push_back(miterLimit);
}

void DrawCommandBuffer::lineTo(double x, double y) {
    prepareWrite();
    __own.types.push_back(Type::LINE_TO);
    __own.f.insert(__own.f.end(), {x, y});
}

void DrawCommandBuffer::moveTo(double x, double y) {
    prepareWrite();
    __own.types.push_back(Type::MOVE_TO);
    __own.f.insert(__own.f.end(), {x, y});
}

void DrawCommandBuffer::overrideBlendMode(Value blendMode) {
    prepareWrite();
    __own.types.push_back(Type::OVERRIDE_BLEND_MODE);
    __own.o.push_back(std::move(blendMode));
}

void DrawCommandBuffer::windingEvenOdd() {
    prepareWrite();
    __own.types.push_back(Type::WINDING_EVEN_ODD);
}

void DrawCommandBuffer::windingNonZero() {
    prepareWrite();
    __own.types.push_back(Type::WINDING_NON_ZERO);
}

}  // namespace heron::display::_internal
