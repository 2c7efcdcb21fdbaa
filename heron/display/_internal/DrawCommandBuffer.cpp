#include "heron/display/_internal/DrawCommandBuffer.h"

#include <utility>

#include "heron/_Vector/FloatVector.h"
#include "heron/_Vector/IntVector.h"
#include "heron/display/_internal/ShaderBuffer.h"

namespace heron::display::_internal {

using runtime::Value;
using Type = DrawCommandType;

DrawCommandBuffer::DrawCommandBuffer(MakeEmpty) {}

DrawCommandBuffer::DrawCommandBuffer() : current_(&empty().own_) {}

const DrawCommandBuffer& DrawCommandBuffer::empty() {
    static const DrawCommandBuffer* const shared = new DrawCommandBuffer(MakeEmpty{});
    return *shared;
}

void DrawCommandBuffer::clear() {
    // The arrays written before are dropped as far as anyone can see; emptying them here lets go
    // of what they referenced and keeps their capacity for the next frame's recording.
    if (current_ == &own_ && this != &empty()) {
        own_.types.clear();
        own_.b.clear();
        own_.i.clear();
        own_.f.clear();
        own_.o.clear();
        own_.ff.clear();
        own_.ii.clear();
    }
    current_ = &empty().own_;
    copyOnWrite_ = true;
}

void DrawCommandBuffer::prepareWrite() {
    if (!copyOnWrite_) return;
    if (current_ != &own_) {
        const Arrays& shared = *current_;
        own_.types.assign(shared.types.begin(), shared.types.end());
        own_.b.assign(shared.b.begin(), shared.b.end());
        own_.i.assign(shared.i.begin(), shared.i.end());
        own_.f.assign(shared.f.begin(), shared.f.end());
        own_.o.assign(shared.o.begin(), shared.o.end());
        own_.ff.assign(shared.ff.begin(), shared.ff.end());
        own_.ii.assign(shared.ii.begin(), shared.ii.end());
        current_ = &own_;
    }
    copyOnWrite_ = false;
}

void DrawCommandBuffer::beginBitmapFill(Value bitmap, Value matrix, bool repeat, bool smooth) {
    prepareWrite();
    own_.types.push_back(Type::BEGIN_BITMAP_FILL);
    own_.o.push_back(std::move(bitmap));
    own_.o.push_back(std::move(matrix));
    own_.b.push_back(repeat);
    own_.b.push_back(smooth);
}

void DrawCommandBuffer::beginFill(int32_t color, double alpha) {
    prepareWrite();
    own_.types.push_back(Type::BEGIN_FILL);
    own_.i.push_back(color);
    own_.f.push_back(alpha);
}

void DrawCommandBuffer::gradient(Type type, Value gradientType, IntList colors, FloatList alphas, IntList ratios,
                                 Value matrix, Value spreadMethod, Value interpolationMethod,
                                 double focalPointRatio) {
    prepareWrite();
    own_.types.push_back(type);
    own_.o.push_back(std::move(gradientType));
    own_.ii.push_back(std::move(colors));
    own_.ff.push_back(std::move(alphas));
    own_.ii.push_back(std::move(ratios));
    own_.o.push_back(std::move(matrix));
    own_.o.push_back(std::move(spreadMethod));
    own_.o.push_back(std::move(interpolationMethod));
    own_.f.push_back(focalPointRatio);
}

void DrawCommandBuffer::beginGradientFill(Value type, IntList colors, FloatList alphas, IntList ratios, Value matrix,
                                          Value spreadMethod, Value interpolationMethod, double focalPointRatio) {
    gradient(Type::BEGIN_GRADIENT_FILL, std::move(type), std::move(colors), std::move(alphas), std::move(ratios),
             std::move(matrix), std::move(spreadMethod), std::move(interpolationMethod), focalPointRatio);
}

void DrawCommandBuffer::beginShaderFill(const runtime::Ref<ShaderBuffer>& shaderBuffer) {
    prepareWrite();
    own_.types.push_back(Type::BEGIN_SHADER_FILL);
    own_.o.emplace_back(shaderBuffer);
}

void DrawCommandBuffer::cubicCurveTo(double controlX1, double controlY1, double controlX2, double controlY2,
                                     double anchorX, double anchorY) {
    prepareWrite();
    own_.types.push_back(Type::CUBIC_CURVE_TO);
    own_.f.insert(own_.f.end(), {controlX1, controlY1, controlX2, controlY2, anchorX, anchorY});
}

void DrawCommandBuffer::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
    prepareWrite();
    own_.types.push_back(Type::CURVE_TO);
    own_.f.insert(own_.f.end(), {controlX, controlY, anchorX, anchorY});
}

void DrawCommandBuffer::drawCircle(double x, double y, double radius) {
    prepareWrite();
    own_.types.push_back(Type::DRAW_CIRCLE);
    own_.f.insert(own_.f.end(), {x, y, radius});
}

void DrawCommandBuffer::drawEllipse(double x, double y, double width, double height) {
    prepareWrite();
    own_.types.push_back(Type::DRAW_ELLIPSE);
    own_.f.insert(own_.f.end(), {x, y, width, height});
}

void DrawCommandBuffer::drawQuads(const runtime::Ref<_Vector::FloatVector>& rects,
                                  const runtime::Ref<_Vector::IntVector>& indices,
                                  const runtime::Ref<_Vector::FloatVector>& transforms) {
    prepareWrite();
    own_.types.push_back(Type::DRAW_QUADS);
    own_.o.emplace_back(rects);
    own_.o.emplace_back(indices);
    own_.o.emplace_back(transforms);
}

void DrawCommandBuffer::drawRect(double x, double y, double width, double height) {
    prepareWrite();
    own_.types.push_back(Type::DRAW_RECT);
    own_.f.insert(own_.f.end(), {x, y, width, height});
}

void DrawCommandBuffer::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                                      std::optional<double> ellipseHeight) {
    prepareWrite();
    own_.types.push_back(Type::DRAW_ROUND_RECT);
    own_.f.insert(own_.f.end(), {x, y, width, height, ellipseWidth});
    own_.o.push_back(ellipseHeight ? Value(*ellipseHeight) : Value());
}

void DrawCommandBuffer::drawTriangles(const runtime::Ref<_Vector::FloatVector>& vertices,
                                      const runtime::Ref<_Vector::IntVector>& indices,
                                      const runtime::Ref<_Vector::FloatVector>& uvtData, Value culling) {
    prepareWrite();
    own_.types.push_back(Type::DRAW_TRIANGLES);
    own_.o.emplace_back(vertices);
    own_.o.emplace_back(indices);
    own_.o.emplace_back(uvtData);
    own_.o.push_back(std::move(culling));
}

void DrawCommandBuffer::endFill() {
    prepareWrite();
    own_.types.push_back(Type::END_FILL);
}

void DrawCommandBuffer::lineBitmapStyle(Value bitmap, Value matrix, bool repeat, bool smooth) {
    prepareWrite();
    own_.types.push_back(Type::LINE_BITMAP_STYLE);
    own_.o.push_back(std::move(bitmap));
    own_.o.push_back(std::move(matrix));
    own_.b.push_back(repeat);
    own_.b.push_back(smooth);
}

void DrawCommandBuffer::lineGradientStyle(Value type, IntList colors, FloatList alphas, IntList ratios, Value matrix,
                                          Value spreadMethod, Value interpolationMethod, double focalPointRatio) {
    gradient(Type::LINE_GRADIENT_STYLE, std::move(type), std::move(colors), std::move(alphas), std::move(ratios),
             std::move(matrix), std::move(spreadMethod), std::move(interpolationMethod), focalPointRatio);
}

void DrawCommandBuffer::lineStyle(std::optional<double> thickness, int32_t color, double alpha, bool pixelHinting,
                                  Value scaleMode, Value caps, Value joints, double miterLimit) {
    prepareWrite();
    own_.types.push_back(Type::LINE_STYLE);
    own_.o.push_back(thickness ? Value(*thickness) : Value());
    own_.i.push_back(color);
    own_.f.push_back(alpha);
    own_.b.push_back(pixelHinting);
    own_.o.push_back(std::move(scaleMode));
    own_.o.push_back(std::move(caps));
    own_.o.push_back(std::move(joints));
    own_.f.push_back(miterLimit);
}

void DrawCommandBuffer::lineTo(double x, double y) {
    prepareWrite();
    own_.types.push_back(Type::LINE_TO);
    own_.f.insert(own_.f.end(), {x, y});
}

void DrawCommandBuffer::moveTo(double x, double y) {
    prepareWrite();
    own_.types.push_back(Type::MOVE_TO);
    own_.f.insert(own_.f.end(), {x, y});
}

void DrawCommandBuffer::overrideBlendMode(Value blendMode) {
    prepareWrite();
    own_.types.push_back(Type::OVERRIDE_BLEND_MODE);
    own_.o.push_back(std::move(blendMode));
}

void DrawCommandBuffer::windingEvenOdd() {
    prepareWrite();
    own_.types.push_back(Type::WINDING_EVEN_ODD);
}

void DrawCommandBuffer::windingNonZero() {
    prepareWrite();
    own_.types.push_back(Type::WINDING_NON_ZERO);
}

}  // namespace heron::display::_internal
