#include "heron/display/OpenGLRenderer.h"

#include <algorithm>
#include <cmath>

#include "heron/display/Bitmap.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Graphics.h"
#include "heron/display/SimpleButton.h"
#include "heron/display/Stage.h"
#include "heron/display/Tilemap.h"
#include "heron/display/_internal/Context3DBitmap.h"
#include "heron/display/_internal/Context3DBitmapData.h"
#include "heron/display/_internal/Context3DDisplayObject.h"
#include "heron/display/_internal/Context3DDisplayObjectContainer.h"
#include "heron/display/_internal/Context3DSimpleButton.h"
#include "heron/display/_internal/Context3DTilemap.h"

namespace heron::display {

namespace {

// The modes that blend as normal does (see __setBlendMode).
bool blendsAsNormal(int32_t mode) {
    switch (mode) {
        case 0: case 1: case 2: case 3: case 4: case 6: case 8: case 9: case 12: case 14: return false;
        default: return true;
    }
}

}  // namespace

using display3D::Context3D;
using geom::ColorTransform;
using geom::Matrix;
using geom::Rectangle;

OpenGLRenderer::OpenGLRenderer(runtime::Ref<Context3D> context3D, runtime::Ref<BitmapData> defaultRenderTarget)
    : __context3D(std::move(context3D)), defaultRenderTarget_(std::move(defaultRenderTarget)) {
    __type = "opengl";
    auto& gl = *__context3D->gl;
    if (!Graphics::maxTextureWidth) {
        const int32_t size = gl.getInteger(gl.MAX_TEXTURE_SIZE);
        Graphics::maxTextureWidth = size;
        Graphics::maxTextureHeight = size;
    }
    __defaultDisplayShader = runtime::make<DisplayObjectShader>();
    defaultGraphicsShader_ = runtime::make<GraphicsShader>();
    __maskShader = runtime::make<_internal::Context3DMaskShader>();
    __softwareRenderer = runtime::make<CairoRenderer>(nullptr);
    __softwareRenderer->rasteriseFor_(this);
    if (!defaultRenderTarget_) __context3D->stageRenderer_ = this;
    __resize(__context3D->backBufferWidth_, __context3D->backBufferHeight_);
}

OpenGLRenderer::~OpenGLRenderer() {
    if (__softwareRenderer) __softwareRenderer->rasteriseFor_(nullptr);
}

void OpenGLRenderer::__clear() {
    if (!__context3D) return;
    if (__stage && !__stage->__transparent && __stage->__colorSplit.size() >= 3) {
        const auto& c = __stage->__colorSplit;
        // Fractions 0 to 1; GL clamps the stage's initial [255, 255, 255] to white.
        __context3D->clearWhole_(c[0], c[1], c[2], 1, 0, 0, 1);
    } else {
        __context3D->clearWhole_(0, 0, 0, 0, 0, 0, 1);
    }
    __cleared = true;
}

void OpenGLRenderer::__resize(int32_t width, int32_t height) {
    __width = width;
    __height = height;
    setTargetSize_(width, height);
}

void OpenGLRenderer::__render(IBitmapDrawable* object) {
    // Code run since the last render may have made GL calls of its own by name.
    __context3D->forgetSent_();
    __context3D->deleteOrphans_();
    __context3D->setColorMask(true, true, true, true);
    __context3D->setCulling(3);
    __blendMode = std::nullopt;
    __setBlendMode(BLEND_MODE_NORMAL);
    OpenGLRenderer::__renderDrawable(object);
    // Nothing of this frame's clipping may reach the next user of the context.
    maskDepth_ = 0;
    __context3D->setScissorRectangle(nullptr);
    stencilReference_ = 0;
    stencilPass(0, 0xFF, __context3D->gl->KEEP);
    __context3D->__state->stencilCompareMode = __context3D->gl->ALWAYS;
    // A frame drawn into the back buffer is one the window must show: without this mark the stage
    // cancels the window's render event and the buffers are never swapped. Only the mark: the
    // frame's clear stays done, so a later draw of this frame does not wipe it.
    if (!defaultRenderTarget_) __context3D->__present = true;
}

const OpenGLRenderer::Matrix4& OpenGLRenderer::__getMatrix(const Matrix& transform,
                                                           std::optional<int32_t> pixelSnapping) {
    Matrix& m = *tempMatrix_;
    m.copyFrom(transform);
    m.concat(*__worldTransform);
    const int32_t snapping = pixelSnapping.value_or(2);
    const bool snap = snapping == 0 || (snapping == 1 && m.b == 0 && m.c == 0 && m.a > 0.999 && m.a < 1.001 &&
                                        m.d > 0.999 && m.d < 1.001);
    if (snap) {
        m.tx = std::floor(m.tx + 0.5);
        m.ty = std::floor(m.ty + 0.5);
    }
    const bool toTexture = __context3D->__state->renderToTexture != nullptr;
    const double w = __width > 0 ? __width : 1;
    const double h = __height > 0 ? __height : 1;
    const double sx = 2 / w;
    // Screen y runs down; the back buffer's clip y runs up, a texture's rows run with the image.
    const double sy = toTexture ? 2 / h : -2 / h;
    const double oy = toTexture ? -1 : 1;
    __matrix = {m.a * sx, m.b * sy, 0, 0, m.c * sx, m.d * sy, 0, 0, 0, 0, -1, 0, m.tx * sx - 1, m.ty * sy + oy, 0, 1};
    return __matrix;
}

// ---- blend modes

void OpenGLRenderer::__setBlendMode(std::optional<int32_t> blendMode) {
    if (__overrideBlendMode) blendMode = __overrideBlendMode;
    if (__blendMode && blendMode == __blendMode) return;
    __blendMode = blendMode;
    auto& gl = *__context3D->gl;
    auto& c = *__context3D;
    const int32_t add = gl.FUNC_ADD;
    // Colours are premultiplied; these are the conventional factors for each mode.
    switch (blendMode.value_or(BLEND_MODE_NORMAL)) {
        case 0: c.setGLBlend_(add, gl.ONE, gl.ONE, gl.ONE, gl.ONE); break;                               // add
        case 1: c.setGLBlend_(add, gl.ZERO, gl.SRC_ALPHA, gl.ZERO, gl.SRC_ALPHA); break;                 // alpha
        case 2: c.setGLBlend_(Context3D::GL_MIN, gl.ONE, gl.ONE, gl.ONE, gl.ONE); break;                 // darken
        case 3:                                                                                          // difference
        case 14: c.setGLBlend_(gl.FUNC_REVERSE_SUBTRACT, gl.ONE, gl.ONE, gl.ZERO, gl.ONE); break;      // subtract
        case 4: c.setGLBlend_(add, gl.ZERO, gl.ONE_MINUS_SRC_ALPHA, gl.ZERO, gl.ONE_MINUS_SRC_ALPHA); break;  // erase
        case 6: c.setGLBlend_(add, gl.ONE_MINUS_DST_COLOR, gl.ONE_MINUS_SRC_COLOR, gl.ZERO, gl.ONE); break;  // invert
        case 8: c.setGLBlend_(Context3D::GL_MAX, gl.ONE, gl.ONE, gl.ONE, gl.ONE); break;                // lighten
        case 9: c.setGLBlend_(add, gl.DST_COLOR, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA); break;  // multiply
        case 12: c.setGLBlend_(add, gl.ONE, gl.ONE_MINUS_SRC_COLOR, gl.ONE, gl.ONE_MINUS_SRC_ALPHA); break;  // screen
        default:  // normal, layer, shader, and hard light / overlay, which GL blending cannot express
            c.setGLBlend_(add, gl.ONE, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
            break;
    }
}

void OpenGLRenderer::setOpaqueDraw_(bool opaque) {
    if (!blendsAsNormal(__blendMode.value_or(BLEND_MODE_NORMAL))) return;
    auto& gl = *__context3D->gl;
    if (opaque) {
        __context3D->setGLBlend_(gl.FUNC_ADD, gl.ONE, gl.ZERO, gl.ONE, gl.ZERO);
    } else {
        __context3D->setGLBlend_(gl.FUNC_ADD, gl.ONE, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    }
}

// ---- shaders

Shader* OpenGLRenderer::__initDisplayShader(Shader* shader) {
    if (!shader) shader = __defaultDisplayShader.get();
    if (shader->__context != __context3D.get()) {
        shader->__context = __context3D.get();
        shader->program = nullptr;
        shader->glSourceDirty_ = true;
    }
    shader->__init();
    return shader;
}

Shader* OpenGLRenderer::__initGraphicsShader(Shader* shader) {
    return __initDisplayShader(shader ? shader : defaultGraphicsShader_.get());
}

Shader* OpenGLRenderer::__initShaderBuffer(_internal::ShaderBuffer& shaderBuffer) {
    return __initGraphicsShader(shaderBuffer.shader.get());
}

void OpenGLRenderer::setShader(Shader* shader) {
    currentShaderBuffer_ = nullptr;
    if (shader) shader = __initDisplayShader(shader);
    currentShader_ = shader;
    __context3D->setProgram(shader ? shader->program.get() : nullptr);
}

void OpenGLRenderer::__setShaderBuffer(_internal::ShaderBuffer* shaderBuffer) {
    setShader(shaderBuffer ? __initShaderBuffer(*shaderBuffer) : nullptr);
    currentShaderBuffer_ = shaderBuffer;
}

void OpenGLRenderer::__updateShaderBuffer(int32_t bufferOffset) {
    if (currentShader_ && currentShaderBuffer_)
        currentShader_->__updateFromBuffer(*currentShaderBuffer_, bufferOffset);
}

void OpenGLRenderer::updateShader() {
    if (!currentShader_) return;
    if (currentShader_->__position) currentShader_->__position->useArray_ = true;
    if (currentShader_->__textureCoord) currentShader_->__textureCoord->useArray_ = true;
    __context3D->setProgram(currentShader_->program.get());
    if (currentShaderBuffer_) {
        __updateShaderBuffer(0);
    } else {
        currentShader_->__update();
    }
}

void OpenGLRenderer::useAlphaArray() {
    if (currentShader_ && currentShader_->__alpha) currentShader_->__alpha->useArray_ = true;
}

void OpenGLRenderer::useColorTransformArray() {
    if (!currentShader_) return;
    if (currentShader_->__colorMultiplier) currentShader_->__colorMultiplier->useArray_ = true;
    if (currentShader_->__colorOffset) currentShader_->__colorOffset->useArray_ = true;
}

namespace {

// Sets a parameter's values in place, keeping its storage from draw to draw.
template <class T>
void rendererAssign(std::optional<std::vector<T>>& value, const T* values, size_t count) {
    if (!value) value.emplace();
    value->assign(values, values + count);
}

}  // namespace

void OpenGLRenderer::applyAlpha(double alpha) {
    const double value = __getAlpha(alpha);
    if (currentShaderBuffer_) {
        currentShaderBuffer_->addFloatOverride("heron_Alpha", &value, 1);
    } else if (currentShader_ && currentShader_->__alpha) {
        rendererAssign(currentShader_->__alpha->value, &value, 1);
    }
}

void OpenGLRenderer::applyBitmapData(BitmapData* bitmapData, bool smooth, bool repeat) {
    if (!currentShader_) return;
    const double size[2] = {bitmapData ? static_cast<double>(bitmapData->width) : 0,
                            bitmapData ? static_cast<double>(bitmapData->height) : 0};
    if (currentShaderBuffer_) {
        if (bitmapData) currentShaderBuffer_->addFloatOverride("heron_TextureSize", size, 2);
        return;
    }
    auto input = currentShader_->__bitmap ? currentShader_->__bitmap : currentShader_->__texture;
    if (input) {
        input->input = bitmapData;
        input->filter = (smooth && __allowSmoothing) ? 4 : 5;
        input->mipFilter = 2;
        input->wrap = repeat ? 2 : 0;
    }
    if (currentShader_->textureSize_) rendererAssign(currentShader_->textureSize_->value, size, 2);
}

void OpenGLRenderer::applyColorTransform(const ColorTransform* colorTransform) {
    const bool enabled = colorTransform && !colorTransform->__isDefault(true);
    double multipliers[4] = {1, 1, 1, 1};
    double offsets[4] = {0, 0, 0, 0};
    if (enabled) {
        const ColorTransform& c = *colorTransform;
        multipliers[0] = c.redMultiplier;
        multipliers[1] = c.greenMultiplier;
        multipliers[2] = c.blueMultiplier;
        multipliers[3] = c.alphaMultiplier;
        offsets[0] = c.redOffset;
        offsets[1] = c.greenOffset;
        offsets[2] = c.blueOffset;
        offsets[3] = c.alphaOffset;
    }
    if (currentShaderBuffer_) {
        currentShaderBuffer_->addFloatOverride("heron_ColorMultiplier", multipliers, 4);
        currentShaderBuffer_->addFloatOverride("heron_ColorOffset", offsets, 4);
    } else if (currentShader_) {
        if (currentShader_->__colorMultiplier) rendererAssign(currentShader_->__colorMultiplier->value, multipliers, 4);
        if (currentShader_->__colorOffset) rendererAssign(currentShader_->__colorOffset->value, offsets, 4);
    }
    applyHasColorTransform(enabled);
}

void OpenGLRenderer::applyHasColorTransform(bool enabled) {
    if (currentShaderBuffer_) {
        currentShaderBuffer_->addBoolOverride("heron_HasColorTransform", enabled);
    } else if (currentShader_ && currentShader_->hasColorTransform_) {
        const bool value = enabled;
        rendererAssign(currentShader_->hasColorTransform_->value, &value, 1);
    }
}

void OpenGLRenderer::applyMatrix(const Matrix4& matrix) {
    if (currentShaderBuffer_) {
        currentShaderBuffer_->addFloatOverride("heron_Matrix", matrix.data(), matrix.size());
    } else if (currentShader_ && currentShader_->__matrix) {
        rendererAssign(currentShader_->__matrix->value, matrix.data(), matrix.size());
    }
}

void OpenGLRenderer::__clearShader() {
    if (!currentShader_) return;
    if (currentShaderBuffer_) {
        currentShaderBuffer_->clearOverride();
    } else {
        if (currentShader_->__bitmap) currentShader_->__bitmap->input = nullptr;
        if (currentShader_->__texture) currentShader_->__texture->input = nullptr;
    }
    currentShader_->disable_();
    currentShader_->clearUseArray_();
}

// ---- drawing

void OpenGLRenderer::drawQuad(BitmapData& bitmapData, const Rectangle* sourceRect) {
    auto& context = *__context3D;
    if (!bitmapData.getTexture(&context)) return;
    if (sourceRect) {
        bitmapData.__setUVRect(&context, sourceRect->x, sourceRect->y, sourceRect->width, sourceRect->height);
    } else {
        bitmapData.__setUVRect(&context, 0, 0, bitmapData.width, bitmapData.height);
    }
    updateShader();
    auto* vertexBuffer = bitmapData.getVertexBuffer(&context);
    if (currentShader_->__position) context.setVertexBufferAt(currentShader_->__position->index, vertexBuffer, 0, 3);
    if (currentShader_->__textureCoord)
        context.setVertexBufferAt(currentShader_->__textureCoord->index, vertexBuffer, 3, 2);
    context.drawTriangles(*bitmapData.getIndexBuffer(&context));
    __clearShader();
}

void OpenGLRenderer::drawBitmapData_(BitmapData& bitmapData, const Matrix& transform, double alpha,
                                      const ColorTransform& colorTransform, std::optional<int32_t> blendMode,
                                      bool smoothing, int32_t pixelSnapping, const Rectangle* sourceRect) {
    if (__getAlpha(alpha) <= 0 || !bitmapData.drawable_()) return;
    __setBlendMode(blendMode);
    setShader(__defaultDisplayShader.get());
    applyBitmapData(&bitmapData, smoothing);
    applyMatrix(__getMatrix(transform, pixelSnapping));
    applyAlpha(alpha);
    applyColorTransform(&colorTransformOf_(colorTransform));
    drawQuad(bitmapData, sourceRect);
}

// ---- masks

void OpenGLRenderer::stencilPass(int32_t reference, int32_t writeMask, int32_t pass) {
    auto& gl = *__context3D->gl;
    __context3D->setGLStencil_(gl.EQUAL, reference, 0xFF, writeMask, gl.KEEP, gl.KEEP, pass);
}

void OpenGLRenderer::drawMaskQuad(BitmapData& bitmapData, const Matrix& transform, bool smooth) {
    setShader(__maskShader.get());
    applyBitmapData(&bitmapData, smooth);
    applyMatrix(__getMatrix(transform, 2));
    drawQuad(bitmapData, nullptr);
}

void OpenGLRenderer::__renderDrawable(IBitmapDrawable* drawable) {
    if (!drawable) return;
    switch (drawable->__drawableType) {
        case DrawableType::BITMAP_DATA:
            if (auto* drawn = drawableAs<BitmapData>(drawable)) _internal::Context3DBitmapData::renderDrawable(*drawn, *this);
            return;
        case DrawableType::BITMAP:
            if (auto* drawn = drawableAs<Bitmap>(drawable)) _internal::Context3DBitmap::renderDrawable(*drawn, *this);
            return;
        case DrawableType::SHAPE:
            if (auto* drawn = drawableAs<DisplayObject>(drawable)) _internal::Context3DDisplayObject::renderDrawable(*drawn, *this);
            return;
        case DrawableType::SPRITE:
        case DrawableType::STAGE:
            if (auto* drawn = drawableAs<DisplayObject>(drawable)) _internal::Context3DDisplayObjectContainer::renderDrawable(*drawn, *this);
            return;
        case DrawableType::SIMPLE_BUTTON:
            if (auto* drawn = drawableAs<SimpleButton>(drawable)) _internal::Context3DSimpleButton::renderDrawable(*drawn, *this);
            return;
        case DrawableType::TILEMAP:
            if (auto* drawn = drawableAs<Tilemap>(drawable)) _internal::Context3DTilemap::renderDrawable(*drawn, *this);
            return;
        default:
            // Text fields (rasterised in software, then one quad) and objects without drawing.
            DisplayObjectRenderer::__renderDrawable(drawable);
            return;
    }
}

void OpenGLRenderer::__renderDrawableMask(IBitmapDrawable* drawable) {
    if (!drawable) return;
    switch (drawable->__drawableType) {
        case DrawableType::BITMAP_DATA:
            if (auto* drawn = drawableAs<BitmapData>(drawable)) _internal::Context3DBitmapData::renderDrawableMask(*drawn, *this);
            return;
        case DrawableType::BITMAP:
            if (auto* drawn = drawableAs<Bitmap>(drawable)) _internal::Context3DBitmap::renderDrawableMask(*drawn, *this);
            return;
        case DrawableType::SHAPE:
            if (auto* drawn = drawableAs<DisplayObject>(drawable)) _internal::Context3DDisplayObject::renderDrawableMask(*drawn, *this);
            return;
        case DrawableType::SPRITE:
        case DrawableType::STAGE:
            if (auto* drawn = drawableAs<DisplayObject>(drawable)) _internal::Context3DDisplayObjectContainer::renderDrawableMask(*drawn, *this);
            return;
        case DrawableType::SIMPLE_BUTTON:
            if (auto* drawn = drawableAs<SimpleButton>(drawable)) _internal::Context3DSimpleButton::renderDrawableMask(*drawn, *this);
            return;
        case DrawableType::TILEMAP:
            if (auto* drawn = drawableAs<Tilemap>(drawable)) _internal::Context3DTilemap::renderDrawableMask(*drawn, *this);
            return;
        default:
            return;
    }
}

void OpenGLRenderer::__pushMask(DisplayObject& mask) {
    auto& gl = *__context3D->gl;
    // The first mask of a stack starts from a clean stencil over the whole target; the frame's own
    // clear comes first, or this stencil-only clear would stand in for it.
    if (stencilReference_ == 0) {
        __context3D->prepareDraw_();
        __context3D->clearWhole_(0, 0, 0, 0, 0, 0, 4);
    }
    __context3D->setColorMask(false, false, false, false);
    stencilPass(stencilReference_, 0xFF, gl.INCR);
    __renderDrawableMask(&mask);
    ++stencilReference_;
    stencilPass(stencilReference_, 0, gl.KEEP);
    __context3D->setColorMask(true, true, true, true);
}

void OpenGLRenderer::__popMask(DisplayObject& mask) {
    if (stencilReference_ <= 0) return;
    auto& gl = *__context3D->gl;
    if (stencilReference_ == 1) {
        __context3D->setGLStencil_(gl.ALWAYS, 0, 0xFF, 0xFF, gl.KEEP, gl.KEEP, gl.KEEP);
        stencilReference_ = 0;
        return;
    }
    __context3D->setColorMask(false, false, false, false);
    stencilPass(stencilReference_, 0xFF, gl.DECR);
    __renderDrawableMask(&mask);
    --stencilReference_;
    stencilPass(stencilReference_, 0, gl.KEEP);
    __context3D->setColorMask(true, true, true, true);
}

void OpenGLRenderer::maskScrollRect(const Rectangle& rect, const Matrix& transform, bool push) {
    maskMatrix_->setTo(rect.width, 0, 0, rect.height, rect.x, rect.y);
    maskMatrix_->concat(transform);
    auto& gl = *__context3D->gl;
    if (push && stencilReference_ == 0) {
        __context3D->prepareDraw_();
        __context3D->clearWhole_(0, 0, 0, 0, 0, 0, 4);
    }
    if (!push && stencilReference_ == 1) {
        __context3D->setGLStencil_(gl.ALWAYS, 0, 0xFF, 0xFF, gl.KEEP, gl.KEEP, gl.KEEP);
        stencilReference_ = 0;
        return;
    }
    __context3D->setColorMask(false, false, false, false);
    stencilPass(stencilReference_, 0xFF, push ? gl.INCR : gl.DECR);
    drawMaskQuad(*_internal::Context3DMaskShader::opaqueBitmapData(), *maskMatrix_, true);
    stencilReference_ += push ? 1 : -1;
    stencilPass(stencilReference_, 0, gl.KEEP);
    __context3D->setColorMask(true, true, true, true);
}

void OpenGLRenderer::__pushMaskObject(DisplayObject& object, bool handleScrollRect) {
    if (handleScrollRect && object.__scrollRect) {
        if (isAxisAligned(*object.__renderTransform)) {
            __pushMaskRect(*object.__scrollRect, *object.__renderTransform);
        } else {
            maskScrollRect(*object.__scrollRect, *object.__renderTransform, true);
        }
    }
    // An object drawn into its own cache leaves its mask to the cache bitmap.
    if (!object.__isCacheBitmapRender && object.__mask) __pushMask(*object.__mask);
}

void OpenGLRenderer::__popMaskObject(DisplayObject& object, bool handleScrollRect) {
    if (!object.__isCacheBitmapRender && object.__mask) __popMask(*object.__mask);
    if (handleScrollRect && object.__scrollRect) {
        if (isAxisAligned(*object.__renderTransform)) {
            __popMaskRect();
        } else {
            maskScrollRect(*object.__scrollRect, *object.__renderTransform, false);
        }
    }
}

void OpenGLRenderer::__pushMaskRect(const Rectangle& rect, const Matrix& transform) {
    Matrix& m = *tempMatrix_;
    m.copyFrom(transform);
    m.concat(*__worldTransform);
    // The rectangles of the stack are kept for the next frames: a push allocates nothing once warm.
    if (maskDepth_ == maskRects_.size()) maskRects_.push_back(runtime::make<Rectangle>());
    const runtime::Ref<Rectangle>& bounds = maskRects_[maskDepth_];
    rect.__transform(*bounds, m);
    if (const Rectangle* outerRect = currentMaskRect_()) {
        const Rectangle& outer = *outerRect;
        const double left = std::max(bounds->x, outer.x);
        const double top = std::max(bounds->y, outer.y);
        const double right = std::min(bounds->x + bounds->width, outer.x + outer.width);
        const double bottom = std::min(bounds->y + bounds->height, outer.y + outer.height);
        bounds->setTo(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
    }
    ++maskDepth_;
    __context3D->setScissorRectangle(bounds.get());
}

bool OpenGLRenderer::fillRectByClear_(uint32_t rgb, double alpha, const geom::ColorTransform& colorTransform,
                                      const geom::Matrix& transform, double x, double y, double width, double height) {
    if (alpha != 1 || stencilReference_ != 0 || !colorTransform.__isDefault(false)) return false;
    if (!blendsAsNormal(__blendMode.value_or(BLEND_MODE_NORMAL))) return false;
    Matrix& m = *tempMatrix_;
    m.copyFrom(transform);
    m.concat(*__worldTransform);
    if (!isAxisAligned(m)) return false;
    const double x0 = std::min(m.a * x, m.a * (x + width)) + m.tx;
    const double x1 = std::max(m.a * x, m.a * (x + width)) + m.tx;
    const double y0 = std::min(m.d * y, m.d * (y + height)) + m.ty;
    const double y1 = std::max(m.d * y, m.d * (y + height)) + m.ty;
    // On whole pixels a quad covers exactly the pixels whose centres it holds: those of the rectangle.
    for (double edge : {x0, x1, y0, y1}) {
        if (!std::isfinite(edge) || std::floor(edge) != edge) return false;
    }
    double left = x0;
    double top = y0;
    double right = x1;
    double bottom = y1;
    if (const Rectangle* outerRect = currentMaskRect_()) {
        // The scissor of the mask rectangle widens to whole pixels; so does it here.
        const Rectangle& outer = *outerRect;
        left = std::max(left, std::floor(outer.x));
        top = std::max(top, std::floor(outer.y));
        right = std::min(right, std::ceil(outer.x + outer.width));
        bottom = std::min(bottom, std::ceil(outer.y + outer.height));
    }
    if (right <= left || bottom <= top) return true;
    __context3D->prepareDraw_();
    clearRect_->setTo(left, top, right - left, bottom - top);
    __context3D->setScissorRectangle(clearRect_.get());
    __context3D->clear(static_cast<double>((rgb >> 16) & 0xFF) / 255, static_cast<double>((rgb >> 8) & 0xFF) / 255,
                       static_cast<double>(rgb & 0xFF) / 255, 1, 1, 0, 1);
    __context3D->setScissorRectangle(currentMaskRect_());
    return true;
}

void OpenGLRenderer::__popMaskRect() {
    if (maskDepth_ > 0) --maskDepth_;
    __context3D->setScissorRectangle(currentMaskRect_());
}

}  // namespace heron::display
