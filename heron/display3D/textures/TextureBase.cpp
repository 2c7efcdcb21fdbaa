#include "heron/display3D/textures/TextureBase.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "heron/display3D/Context3D.h"
#include "runtime/Exception.h"
#include "wren/graphics/ImageBuffer.h"
#include "wren/graphics/PixelFormat.h"
#include "wren/utils/DataPointer.h"

namespace heron::display3D::textures {

namespace {
namespace texture_base_detail {

// Whether every pixel of the buffer has full alpha.
bool allOpaque(const wren::graphics::ImageBuffer& buffer) {
    if (!buffer.data || buffer.bitsPerPixel != 32 || buffer.width <= 0 || buffer.height <= 0) return false;
    const size_t pixels = static_cast<size_t>(buffer.width) * static_cast<size_t>(buffer.height);
    if (static_cast<size_t>(buffer.data->byteLength) < pixels * 4) return false;
    const size_t alpha = buffer.format == wren::graphics::PixelFormat::ARGB32 ? 0 : 3;
    const uint8_t* bytes = buffer.data->bytes();
    // Rows at a time, so that a translucent row ends the scan without reading the rest.
    const size_t row = static_cast<size_t>(buffer.width) * 4;
    for (size_t y = 0; y < static_cast<size_t>(buffer.height); ++y) {
        const uint8_t* p = bytes + y * row + alpha;
        uint8_t all = 0xFF;
        for (size_t x = 0; x < row; x += 4) all &= p[x];
        if (all != 0xFF) return false;
    }
    return true;
}

}  // namespace texture_base_detail
}  // namespace

TextureBase::TextureBase(Context3D* context, int32_t width, int32_t height)
    : __context(context), __height(height), __width(width) {
    textureID_ = context->gl->createTexture();
}

TextureBase::~TextureBase() {
    // Dropped without a dispose: the GPU memory still goes back, through the context's next frame.
    if (Context3D* context = __context.get(); context && textureID_)
        context->orphanTexture_(this, std::move(textureID_), std::move(__glFramebuffer), std::move(glDepthStencilRenderbuffer_));
}

void TextureBase::dispose() {
    if (!__context || !__context->gl) return;
    auto& gl = *__context->gl;
    if (__glFramebuffer) gl.deleteFramebuffer(__glFramebuffer);
    if (glDepthStencilRenderbuffer_) gl.deleteRenderbuffer(glDepthStencilRenderbuffer_);
    if (textureID_) gl.deleteTexture(textureID_);
    __glFramebuffer = nullptr;
    glDepthStencilRenderbuffer_ = nullptr;
    textureID_ = nullptr;
    __context->forgetTexture_(this);
}

TextureBase::Handle TextureBase::getGLFramebuffer_(bool enableDepthAndStencil, int32_t, int32_t) {
    if (!__context) return nullptr;
    auto& gl = *__context->gl;
    if (!__glFramebuffer) {
        __glFramebuffer = gl.createFramebuffer();
        gl.bindFramebuffer(gl.FRAMEBUFFER, __glFramebuffer);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, textureID_, 0);
    }
    if (enableDepthAndStencil && !glDepthStencilRenderbuffer_) {
        gl.bindFramebuffer(gl.FRAMEBUFFER, __glFramebuffer);
        glDepthStencilRenderbuffer_ = gl.createRenderbuffer();
        gl.bindRenderbuffer(gl.RENDERBUFFER, glDepthStencilRenderbuffer_);
        // ES 3 serves packed depth-stencil storage; one attachment point takes both.
        gl.renderbufferStorage(gl.RENDERBUFFER, gl.DEPTH24_STENCIL8, __width, __height);
        gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.DEPTH_STENCIL_ATTACHMENT, gl.RENDERBUFFER,
                                   glDepthStencilRenderbuffer_);
        gl.bindRenderbuffer(gl.RENDERBUFFER, nullptr);
    }
    return __glFramebuffer;
}

bool TextureBase::__setSamplerState(const display::_internal::SamplerState& state) {
    if (state.equals(samplerState_.get())) return false;
    const int32_t wrap = state.wrap.value_or(-1);
    const int32_t mip = state.mipfilter.value_or(-1);
    if (wrap < 0 || wrap > 3) throw runtime::Exception("wrap bad enum");
    if (mip < 0 || mip > 2) throw runtime::Exception("mipfiter bad enum");
    if (!__context) return false;
    auto& gl = *__context->gl;
    gl.bindTexture(textureTarget_, textureID_);
    const int32_t wrapS = (wrap == 2 || wrap == 3) ? gl.REPEAT : gl.CLAMP_TO_EDGE;
    const int32_t wrapT = (wrap == 1 || wrap == 2) ? gl.REPEAT : gl.CLAMP_TO_EDGE;
    gl.texParameteri(textureTarget_, gl.TEXTURE_WRAP_S, wrapS);
    gl.texParameteri(textureTarget_, gl.TEXTURE_WRAP_T, wrapT);
    const bool nearest = state.filter == 5;
    gl.texParameteri(textureTarget_, gl.TEXTURE_MAG_FILTER, nearest ? gl.NEAREST : gl.LINEAR);
    int32_t minFilter = nearest ? gl.NEAREST : gl.LINEAR;
    if (mip == 1) minFilter = nearest ? gl.NEAREST_MIPMAP_NEAREST : gl.LINEAR_MIPMAP_NEAREST;
    if (mip == 0) minFilter = nearest ? gl.NEAREST_MIPMAP_LINEAR : gl.LINEAR_MIPMAP_LINEAR;
    gl.texParameteri(textureTarget_, gl.TEXTURE_MIN_FILTER, minFilter);
    if (!samplerState_) samplerState_ = state.clone();
    samplerState_->copyFrom(&state);
    return true;
}

void TextureBase::applyAnisotropy_(const display::_internal::SamplerState& state) {
    if (!__context) return;
    const int32_t maxAnisotropy = __context->maxAnisotropy_();
    if (maxAnisotropy <= 0) return;
    int32_t samples = 1;
    switch (state.filter.value_or(-1)) {
        case 0: samples = 16; break;
        case 1: samples = 2; break;
        case 2: samples = 4; break;
        case 3: samples = 8; break;
        default: break;
    }
    auto& gl = *__context->gl;
    gl.texParameterf(textureTarget_, Context3D::GL_TEXTURE_MAX_ANISOTROPY, std::min(samples, maxAnisotropy));
}

void TextureBase::__uploadFromImage(const runtime::Ref<wren::graphics::Image>& image) {
    if (!image || !image->buffer || !textureID_ || !__context) return;
    auto& gl = *__context->gl;
    const auto& buffer = *image->buffer;
    gl.bindTexture(textureTarget_, textureID_);
    __context->forgetBoundTextures_();
    gl.texImage2D(textureTarget_, 0, internalFormat_, buffer.width, buffer.height, 0, format_, gl.UNSIGNED_BYTE,
                  wren::utils::DataPointer::fromArrayBufferView(buffer.data));
    const bool resized = buffer.width != __width || buffer.height != __height;
    __width = buffer.width;
    __height = buffer.height;
    opaqueTexels_ = texture_base_detail::allOpaque(buffer);
    // A new image size leaves the framebuffer's depth-stencil storage at the old size.
    if (resized && glDepthStencilRenderbuffer_) {
        gl.deleteRenderbuffer(glDepthStencilRenderbuffer_);
        glDepthStencilRenderbuffer_ = nullptr;
        if (__glFramebuffer) {
            gl.deleteFramebuffer(__glFramebuffer);
            __glFramebuffer = nullptr;
        }
        __context->forgetTexture_(this);
    }
}

}  // namespace heron::display3D::textures
