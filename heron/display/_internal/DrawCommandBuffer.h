// The command stream a vector recording writes and the renderers replay: one list of command kinds
// and six argument arrays, each command's arguments appended in a fixed layout (readers find them
// only by counting). A cleared or new buffer shares the arrays of the one static `empty` buffer;
// the first append after that gives it its own (copy on write). Its own arrays keep their
// capacity across clears, so a recording cleared and refilled every frame stops allocating once
// its arrays have grown to the frame's size.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "heron/display/_internal/DrawCommandType.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::_Vector {
class FloatVector;
class IntVector;
}  // namespace heron::_Vector

namespace heron::display::_internal {

class ShaderBuffer;

class DrawCommandBuffer : public runtime::Object {
public:
    // Gradient lists are kept by reference, like every other argument.
    using FloatList = std::shared_ptr<const std::vector<double>>;
    using IntList = std::shared_ptr<const std::vector<int32_t>>;

    DrawCommandBuffer();
    DrawCommandBuffer(const DrawCommandBuffer&) = delete;
    DrawCommandBuffer& operator=(const DrawCommandBuffer&) = delete;

    // The buffer every cleared buffer shares; never appended to.
    [[nodiscard]] static const DrawCommandBuffer& empty();

    void clear();
    void prepareWrite();
    [[nodiscard]] int32_t get_length() const { return static_cast<int32_t>(current_->types.size()); }
    [[nodiscard]] bool get_copyOnWrite() const { return copyOnWrite_; }

    [[nodiscard]] const std::vector<DrawCommandType>& types() const { return current_->types; }
    [[nodiscard]] const std::vector<bool>& b() const { return current_->b; }
    [[nodiscard]] const std::vector<int32_t>& i() const { return current_->i; }
    [[nodiscard]] const std::vector<double>& f() const { return current_->f; }
    [[nodiscard]] const std::vector<runtime::Value>& o() const { return current_->o; }
    [[nodiscard]] const std::vector<FloatList>& ff() const { return current_->ff; }
    [[nodiscard]] const std::vector<IntList>& ii() const { return current_->ii; }

    // ---- appends, one command each
    void beginBitmapFill(runtime::Value bitmap, runtime::Value matrix, bool repeat, bool smooth);
    void beginFill(int32_t color, double alpha);
    void beginGradientFill(runtime::Value type, IntList colors, FloatList alphas, IntList ratios,
                           runtime::Value matrix, runtime::Value spreadMethod, runtime::Value interpolationMethod,
                           double focalPointRatio);
    void beginShaderFill(const runtime::Ref<ShaderBuffer>& shaderBuffer);
    void cubicCurveTo(double controlX1, double controlY1, double controlX2, double controlY2, double anchorX,
                      double anchorY);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    void drawQuads(const runtime::Ref<_Vector::FloatVector>& rects, const runtime::Ref<_Vector::IntVector>& indices,
                   const runtime::Ref<_Vector::FloatVector>& transforms);
    void drawRect(double x, double y, double width, double height);
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       std::optional<double> ellipseHeight);
    void drawTriangles(const runtime::Ref<_Vector::FloatVector>& vertices,
                       const runtime::Ref<_Vector::IntVector>& indices,
                       const runtime::Ref<_Vector::FloatVector>& uvtData, runtime::Value culling);
    void endFill();
    void lineBitmapStyle(runtime::Value bitmap, runtime::Value matrix, bool repeat, bool smooth);
    void lineGradientStyle(runtime::Value type, IntList colors, FloatList alphas, IntList ratios,
                           runtime::Value matrix, runtime::Value spreadMethod, runtime::Value interpolationMethod,
                           double focalPointRatio);
    void lineStyle(std::optional<double> thickness, int32_t color, double alpha, bool pixelHinting,
                   runtime::Value scaleMode, runtime::Value caps, runtime::Value joints, double miterLimit);
    void lineTo(double x, double y);
    void moveTo(double x, double y);
    void overrideBlendMode(runtime::Value blendMode);
    void windingEvenOdd();
    void windingNonZero();

private:
    struct Arrays {
        std::vector<DrawCommandType> types;
        std::vector<bool> b;
        std::vector<int32_t> i;
        std::vector<double> f;
        std::vector<runtime::Value> o;
        std::vector<FloatList> ff;
        std::vector<IntList> ii;
    };

    struct MakeEmpty {};
    explicit DrawCommandBuffer(MakeEmpty);

    void gradient(DrawCommandType type, runtime::Value gradientType, IntList colors, FloatList alphas,
                  IntList ratios, runtime::Value matrix, runtime::Value spreadMethod,
                  runtime::Value interpolationMethod, double focalPointRatio);

    Arrays own_;
    const Arrays* current_ = &own_;
    bool copyOnWrite_ = true;
};

}  // namespace heron::display::_internal
