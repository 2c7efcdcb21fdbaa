// The hardware renderer: draws a display list through the 3D context, into the back buffer or
// into bitmap data's texture. Each bitmap (and each vector recording, rasterised once per change
// into its own bitmap data) is one textured quad drawn with a display shader; masks are drawn into
// the stencil buffer, axis-aligned scroll rectangles become scissor rectangles, and blend modes
// become GL blend equations and factors.
//
// Stencil masks: the stencil holds the mask depth. Pushing a mask draws it (colour writes off)
// where the stencil equals the current depth, incrementing it there; drawing then passes only
// where the stencil equals the new depth. Popping draws the mask again decrementing, so nested
// masks intersect and unwind exactly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "heron/display/BitmapData.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/DisplayObjectRenderer.h"
#include "heron/display/DisplayObjectShader.h"
#include "heron/display/GraphicsShader.h"
#include "heron/display/_internal/Context3DMaskShader.h"
#include "heron/display/_internal/ShaderBuffer.h"
#include "heron/display3D/Context3D.h"
#include "runtime/Ref.h"

namespace heron::display {

class OpenGLRenderer : public DisplayObjectRenderer {
public:
    using Matrix4 = std::array<double, 16>;

    explicit OpenGLRenderer(runtime::Ref<display3D::Context3D> context3D,
                            runtime::Ref<BitmapData> defaultRenderTarget = nullptr);
    ~OpenGLRenderer() override;

    void __clear() override;
    void __render(IBitmapDrawable* object) override;
    void __resize(int32_t width, int32_t height) override;

    // Clip-space matrix of transform · world transform · projection; pixel snapping 0 always
    // rounds the translation, 1 only for unrotated, unscaled transforms, 2 (or null) never.
    [[nodiscard]] const Matrix4& __getMatrix(const geom::Matrix& transform, std::optional<int32_t> pixelSnapping);

    void __pushMask(DisplayObject& mask);
    void __popMask(DisplayObject& mask);
    void __pushMaskObject(DisplayObject& object, bool handleScrollRect = true) override;
    void __popMaskObject(DisplayObject& object, bool handleScrollRect = true) override;
    void __pushMaskRect(const geom::Rectangle& rect, const geom::Matrix& transform) override;
    void __popMaskRect() override;
    void __setBlendMode(std::optional<int32_t> blendMode) override;
    // Dispatch on the drawable type to the GPU routine that draws it, or draws it into the mask.
    void __renderDrawable(IBitmapDrawable* object);
    void __renderDrawableMask(IBitmapDrawable* object);

    // ---- shaders
    [[nodiscard]] Shader* __initDisplayShader(Shader* shader);
    [[nodiscard]] Shader* __initGraphicsShader(Shader* shader);
    [[nodiscard]] Shader* __initShaderBuffer(_internal::ShaderBuffer& shaderBuffer);
    void setShader(Shader* shader);
    void __setShaderBuffer(_internal::ShaderBuffer* shaderBuffer);
    void __updateShaderBuffer(int32_t bufferOffset);
    void updateShader();
    void useAlphaArray();
    void useColorTransformArray();
    void applyAlpha(double alpha);
    void applyBitmapData(BitmapData* bitmapData, bool smooth, bool repeat = false);
    void applyColorTransform(const geom::ColorTransform* colorTransform);
    void applyHasColorTransform(bool enabled);
    void applyMatrix(const Matrix4& matrix);
    void __clearShader();

    runtime::Ref<display3D::Context3D> __context3D;
    runtime::Ref<BitmapData> defaultRenderTarget_;
    runtime::Ref<DisplayObjectShader> __defaultDisplayShader;
    runtime::Ref<GraphicsShader> defaultGraphicsShader_;
    runtime::Ref<_internal::Context3DMaskShader> __maskShader;
    runtime::Ref<CairoRenderer> __softwareRenderer;
    bool __upscaled = false;
    int32_t __width = 0;
    int32_t __height = 0;

    // An opaque solid rectangle drawn in normal blending, outside any stencil mask and on whole
    // pixels once placed, covers exactly the pixels a scissored colour clear sets, and replaces
    // them the same way: it is drawn so, which costs a software rasteriser far less than a quad.
    // False when the fill does not qualify; the caller then draws it as a quad.
    bool fillRectByClear_(uint32_t rgb, double alpha, const geom::ColorTransform& colorTransform,
                          const geom::Matrix& transform, double x, double y, double width, double height);
    // Sets the blending for the next draws: an opaque draw in a mode that blends as normal does
    // replaces the pixels under it, with or without blending, and a software rasteriser then skips
    // reading them. False puts the mode's blending back.
    void setOpaqueDraw_(bool opaque);

protected:
    void drawBitmapData_(BitmapData& bitmapData, const geom::Matrix& transform, double alpha,
                          const geom::ColorTransform& colorTransform, std::optional<int32_t> blendMode, bool smoothing,
                          int32_t pixelSnapping, const geom::Rectangle* sourceRect = nullptr) override;

private:
    // One quad of `bitmapData` under `transform` with the current shader, its UVs limited to sourceRect.
    void drawQuad(BitmapData& bitmapData, const geom::Rectangle* sourceRect);
    void drawMaskQuad(BitmapData& bitmapData, const geom::Matrix& transform, bool smooth);
    void maskScrollRect(const geom::Rectangle& rect, const geom::Matrix& transform, bool push);
    [[nodiscard]] static bool isAxisAligned(const geom::Matrix& m) { return m.b == 0 && m.c == 0; }
    void stencilPass(int32_t reference, int32_t writeMask, int32_t pass);

    Shader* currentShader_ = nullptr;
    _internal::ShaderBuffer* currentShaderBuffer_ = nullptr;
    // The scissor rectangles of the mask stack: the first `maskDepth_` are in force.
    std::vector<runtime::Ref<geom::Rectangle>> maskRects_;
    size_t maskDepth_ = 0;
    [[nodiscard]] const geom::Rectangle* currentMaskRect_() const {
        return maskDepth_ > 0 ? maskRects_[maskDepth_ - 1].get() : nullptr;
    }
    int32_t stencilReference_ = 0;
    Matrix4 __matrix{};
    runtime::Ref<geom::Matrix> tempMatrix_ = runtime::make<geom::Matrix>();
    runtime::Ref<geom::Matrix> maskMatrix_ = runtime::make<geom::Matrix>();
    runtime::Ref<geom::Rectangle> clearRect_ = runtime::make<geom::Rectangle>();
};

}  // namespace heron::display
