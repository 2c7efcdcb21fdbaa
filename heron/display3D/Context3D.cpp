#include "heron/display3D/Context3D.h"

#include <cmath>
#include <string>

#include "heron/display/DisplayObjectRenderer.h"
#include "heron/display/Stage.h"
#include "heron/display/Stage3D.h"
#include "runtime/Exception.h"
#include "runtime/ImageLimit.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/DataPointer.h"

namespace heron::display3D {

using display::_internal::SamplerState;

Context3D::Context3D(display::Stage* stage, runtime::Ref<wren::graphics::RenderContext> context,
                     runtime::Ref<_internal::Context3DState> contextState, display::Stage3D* stage3D)
    : __context(std::move(context)), __stage(stage), stage3D_(stage3D),
      __state(contextState ? std::move(contextState) : runtime::make<_internal::Context3DState>()) {
    if (!__context || !__context->gl) throw runtime::Exception("Context3D needs a GL render context");
    gl = __context->gl.get();

    // One index buffer serves every batch of quads: quad k is 4k, 4k+1, 4k+2, 4k+2, 4k+1, 4k+3.
    auto indices = wren::utils::ArrayBufferView::_new(__quadIndexBufferElements * 6, wren::utils::ArrayBufferView::UInt16);
    auto* out = reinterpret_cast<uint16_t*>(indices->bytes());
    for (int32_t quad = 0; quad < __quadIndexBufferElements; ++quad) {
        const auto base = static_cast<uint16_t>(quad * 4);
        uint16_t* q = out + static_cast<ptrdiff_t>(quad) * 6;
        q[0] = base;
        q[1] = static_cast<uint16_t>(base + 1);
        q[2] = static_cast<uint16_t>(base + 2);
        q[3] = static_cast<uint16_t>(base + 2);
        q[4] = static_cast<uint16_t>(base + 1);
        q[5] = static_cast<uint16_t>(base + 3);
    }
    __quadIndexBuffer = createIndexBuffer(__quadIndexBufferElements * 6);
    __quadIndexBuffer->uploadFromTypedArray(indices);
}

Context3D::~Context3D() { acceptsOrphans_ = false; }

void Context3D::sendClear(double red, double green, double blue, double alpha, double depth, int32_t stencil,
                          int32_t mask) {
    int32_t bits = 0;
    // A clear obeys the write masks: open the ones it needs; the next flush puts the pending ones back.
    if (mask & 1) {
        bits |= gl->COLOR_BUFFER_BIT;
        gl->clearColor(red, green, blue, alpha);
        if (!sent_.colorMaskRed || !sent_.colorMaskGreen || !sent_.colorMaskBlue || !sent_.colorMaskAlpha) {
            gl->colorMask(true, true, true, true);
            sent_.colorMaskRed = sent_.colorMaskGreen = sent_.colorMaskBlue = sent_.colorMaskAlpha = true;
        }
    }
    if (mask & 2) {
        bits |= gl->DEPTH_BUFFER_BIT;
        gl->clearDepthf(depth);
        if (!sent_.depthMask) {
            gl->depthMask(true);
            sent_.depthMask = true;
        }
    }
    if (mask & 4) {
        bits |= gl->STENCIL_BUFFER_BIT;
        gl->clearStencil(stencil);
        if (sent_.stencilWriteMask != 0xFF) {
            gl->stencilMask(0xFF);
            sent_.stencilWriteMask = 0xFF;
        }
    }
    if (bits) gl->clear(bits);
}

void Context3D::clear(double red, double green, double blue, double alpha, double depth, int32_t stencil,
                      int32_t mask) {
    flushFramebuffer();
    flushScissor();
    sendClear(red, green, blue, alpha, depth, stencil, mask);
    // Only a colour clear stands for the frame's clear; a mask's stencil clear does not.
    if (!__state->renderToTexture && (mask & 1)) __cleared = true;
}

void Context3D::clearWhole_(double red, double green, double blue, double alpha, double depth, int32_t stencil,
                             int32_t mask) {
    flushFramebuffer();
    if (sentScissorEnabled_ != 0) {
        gl->disable(gl->SCISSOR_TEST);
        sentScissorEnabled_ = 0;
    }
    sendClear(red, green, blue, alpha, depth, stencil, mask);
    // Only a colour clear stands for the frame's clear; a mask's stencil clear does not.
    if (!__state->renderToTexture && (mask & 1)) __cleared = true;
}

void Context3D::configureBackBuffer(int32_t width, int32_t height, int32_t antiAlias, bool enableDepthAndStencil,
                                    bool, bool) {
    backBufferWidth_ = width < 0 ? 0 : width;
    backBufferHeight_ = height < 0 ? 0 : height;
    backBufferAntiAlias_ = antiAlias;
    __state->backBufferEnableDepthAndStencil = enableDepthAndStencil;
    // The viewport follows the new size at the next flush.
    sentViewport_[0] = -1;
}

runtime::Ref<IndexBuffer3D> Context3D::createIndexBuffer(int32_t numIndices, std::optional<int32_t> bufferUsage) {
    return runtime::make<IndexBuffer3D>(this, numIndices, bufferUsage.value_or(1));
}

runtime::Ref<Program3D> Context3D::createProgram(int32_t format) { return runtime::make<Program3D>(this, format); }

runtime::Ref<textures::RectangleTexture> Context3D::createRectangleTexture(int32_t width, int32_t height,
                                                                           int32_t format,
                                                                           bool optimizeForRenderToTexture) {
    return runtime::make<textures::RectangleTexture>(this, width, height, format, optimizeForRenderToTexture);
}

runtime::Ref<VertexBuffer3D> Context3D::createVertexBuffer(int32_t numVertices, int32_t data32PerVertex,
                                                           std::optional<int32_t> bufferUsage) {
    return runtime::make<VertexBuffer3D>(this, numVertices, data32PerVertex, bufferUsage.value_or(1));
}

void Context3D::prepareDraw_() {
    if (!__state->renderToTexture && !__cleared) {
        if (auto renderer = stageRenderer_.lock(); renderer && __stage) {
            renderer->__clear();
        } else {
            clearWhole_(0, 0, 0, 0, 1, 0, 1);
        }
    }
    __flushGL();
    if (__state->program) __state->program->__flush();
}

void Context3D::__drawTriangles(int32_t firstIndex, int32_t count) {
    prepareDraw_();
    if (count <= 0) return;
    gl->drawArrays(gl->TRIANGLES, firstIndex, count);
}

void Context3D::drawTriangles(IndexBuffer3D& indexBuffer, int32_t firstIndex, int32_t numTriangles) {
    prepareDraw_();
    const int32_t count = numTriangles == -1 ? indexBuffer.numIndices_ : numTriangles * 3;
    if (count <= 0) return;
    gl->bindBuffer(gl->ELEMENT_ARRAY_BUFFER, indexBuffer.__id);
    gl->drawElements(gl->TRIANGLES, count, gl->UNSIGNED_SHORT, wren::utils::DataPointer::fromInt(firstIndex * 2));
}

void Context3D::present() {
    __present = true;
    __cleared = false;
}

void Context3D::setColorMask(bool red, bool green, bool blue, bool alpha) {
    __state->colorMaskRed = red;
    __state->colorMaskGreen = green;
    __state->colorMaskBlue = blue;
    __state->colorMaskAlpha = alpha;
}

void Context3D::setCulling(int32_t triangleFaceToCull) { __state->culling = triangleFaceToCull; }

void Context3D::setProgram(Program3D* program) {
    __state->program = program;
    __state->programRef = program;
    if (!program) return;
    for (size_t i = 0; i < program->samplerStates_.size() && i < __state->samplerStates.size(); ++i) {
        const auto& declared = program->samplerStates_[i];
        if (!declared) continue;
        if (__state->samplerStates[i]) {
            __state->samplerStates[i]->copyFrom(declared.get());
        } else {
            __state->samplerStates[i] = declared->clone();
        }
    }
}

void Context3D::setRenderToBackBuffer() {
    __state->renderToTexture = nullptr;
    __state->renderToTextureRef = nullptr;
    __state->renderToTextureDepthStencil = false;
    __state->renderToTextureAntiAlias = 0;
    __state->renderToTextureSurfaceSelector = 0;
}

void Context3D::setRenderToTexture(textures::TextureBase* texture, bool enableDepthAndStencil, int32_t antiAlias,
                                   int32_t surfaceSelector) {
    __state->renderToTexture = texture;
    __state->renderToTextureRef = texture;
    __state->renderToTextureDepthStencil = enableDepthAndStencil;
    __state->renderToTextureAntiAlias = antiAlias;
    __state->renderToTextureSurfaceSelector = surfaceSelector;
}

void Context3D::setSamplerStateAt(int32_t sampler, std::optional<int32_t> wrap, std::optional<int32_t> filter,
                                  std::optional<int32_t> mipfilter) {
    if (sampler < 0 || sampler >= _internal::kSamplerSlots) return;
    auto& slot = __state->samplerStates[static_cast<size_t>(sampler)];
    if (!slot) slot = runtime::make<SamplerState>();
    slot->wrap = wrap;
    slot->filter = filter;
    slot->mipfilter = mipfilter;
}

void Context3D::setScissorRectangle(const geom::Rectangle* rectangle) {
    __state->scissorEnabled = rectangle != nullptr;
    if (rectangle) __state->scissorRectangle->copyFrom(*rectangle);
}

void Context3D::setTextureAt(int32_t sampler, textures::TextureBase* texture) {
    if (sampler < 0 || sampler >= _internal::kSamplerSlots) return;
    __state->textures[static_cast<size_t>(sampler)] = texture;
}

void Context3D::setVertexBufferAt(int32_t index, VertexBuffer3D* buffer, int32_t bufferOffset, int32_t format) {
    if (index < 0) return;
    if (!buffer) {
        disableVertexArray_(index);
        return;
    }
    gl->bindBuffer(gl->ARRAY_BUFFER, buffer->__id);
    enableVertexArray_(index);
    const auto offset = wren::utils::DataPointer::fromInt(bufferOffset * 4);
    if (format == 0) {
        gl->vertexAttribPointer(index, 4, gl->UNSIGNED_BYTE, true, buffer->stride_, offset);
    } else {
        gl->vertexAttribPointer(index, format, gl->FLOAT, false, buffer->stride_, offset);
    }
}

void Context3D::enableVertexArray_(int32_t location) {
    if (location < 0) return;
    if (location >= kTrackedAttributes) {
        gl->enableVertexAttribArray(location);
        return;
    }
    const auto k = static_cast<size_t>(location);
    // Drawing from an array may leave the attribute's constant undefined.
    sentAttributeKnown_[k] = false;
    if (sentArrayOn_[k] == 1) return;
    gl->enableVertexAttribArray(location);
    sentArrayOn_[k] = 1;
}

void Context3D::disableVertexArray_(int32_t location) {
    if (location < 0) return;
    if (location >= kTrackedAttributes) {
        gl->disableVertexAttribArray(location);
        return;
    }
    const auto k = static_cast<size_t>(location);
    if (sentArrayOn_[k] == 0) return;
    gl->disableVertexAttribArray(location);
    sentArrayOn_[k] = 0;
}

void Context3D::vertexAttrib_(int32_t location, int32_t length, double x, double y, double z, double w) {
    if (location < 0) return;
    // GL keeps floats: values equal as floats are the same constant.
    const std::array<float, 4> value{static_cast<float>(x), length > 1 ? static_cast<float>(y) : 0.0f,
                                     length > 2 ? static_cast<float>(z) : 0.0f,
                                     length > 3 ? static_cast<float>(w) : 1.0f};
    if (location < kTrackedAttributes) {
        const auto k = static_cast<size_t>(location);
        if (sentAttributeKnown_[k] && sentAttribute_[k] == value) return;
        sentAttribute_[k] = value;
        sentAttributeKnown_[k] = true;
    }
    switch (length) {
        case 1: gl->vertexAttrib1f(location, x); break;
        case 2: gl->vertexAttrib2f(location, x, y); break;
        case 3: gl->vertexAttrib3f(location, x, y, z); break;
        default: gl->vertexAttrib4f(location, x, y, z, w); break;
    }
}

void Context3D::activeUnit_(int32_t unit) {
    if (unit == sentActiveUnit_) return;
    gl->activeTexture(gl->TEXTURE0 + unit);
    sentActiveUnit_ = unit;
}

void Context3D::setGLBlend_(int32_t equation, int32_t sourceRGB, int32_t destinationRGB, int32_t sourceAlpha,
                             int32_t destinationAlpha) {
    __state->blendEquation = equation;
    __state->blendSourceRGBFactor = sourceRGB;
    __state->blendDestinationRGBFactor = destinationRGB;
    __state->blendSourceAlphaFactor = sourceAlpha;
    __state->blendDestinationAlphaFactor = destinationAlpha;
}

void Context3D::setGLStencil_(int32_t compareMode, int32_t reference, int32_t readMask, int32_t writeMask,
                               int32_t fail, int32_t depthFail, int32_t pass) {
    __state->stencilCompareMode = compareMode;
    __state->stencilReferenceValue = reference;
    __state->stencilReadMask = readMask;
    __state->stencilWriteMask = writeMask;
    __state->stencilFail = fail;
    __state->stencilDepthFail = depthFail;
    __state->stencilPass = pass;
}

void Context3D::flushFramebuffer() {
    auto* target = __state->renderToTexture;
    if (target) target->drawnInto_();
    const bool depthStencil = target ? __state->renderToTextureDepthStencil : __state->backBufferEnableDepthAndStencil;
    if (target != sentTarget_ || (target && depthStencil && !sentTargetDepthStencil_)) {
        if (target) {
            gl->bindFramebuffer(gl->FRAMEBUFFER, target->getGLFramebuffer_(depthStencil,
                                                                            __state->renderToTextureAntiAlias,
                                                                            __state->renderToTextureSurfaceSelector));
        } else {
            gl->bindFramebuffer(gl->FRAMEBUFFER, nullptr);
        }
        sentTarget_ = target;
        sentTargetDepthStencil_ = depthStencil;
    }
    const int32_t width = target ? target->__width : backBufferWidth_;
    const int32_t height = target ? target->__height : backBufferHeight_;
    if (sentViewport_[0] != 0 || sentViewport_[2] != width || sentViewport_[3] != height) {
        gl->viewport(0, 0, width, height);
        sentViewport_[0] = 0;
        sentViewport_[1] = 0;
        sentViewport_[2] = width;
        sentViewport_[3] = height;
        sentScissor_[0] = -1;  // a flipped scissor depends on the target height
    }
}

void Context3D::flushScissor() {
    const bool enabled = __state->scissorEnabled;
    if (sentScissorEnabled_ != static_cast<int32_t>(enabled)) {
        if (enabled) {
            gl->enable(gl->SCISSOR_TEST);
        } else {
            gl->disable(gl->SCISSOR_TEST);
        }
        sentScissorEnabled_ = enabled;
    }
    if (!enabled) return;
    const auto& r = *__state->scissorRectangle;
    using runtime::native::image_limit::coordinate;
    const int32_t x = coordinate(std::floor(r.x));
    const int32_t w = coordinate(std::ceil(r.x + r.width)) - x;
    const int32_t top = coordinate(std::floor(r.y));
    const int32_t h = coordinate(std::ceil(r.y + r.height)) - top;
    // The back buffer counts rows from the bottom; a texture target from its top (image row 0).
    const int32_t y = __state->renderToTexture ? top : sentViewport_[3] - (top + h);
    if (sentScissor_[0] != x || sentScissor_[1] != y || sentScissor_[2] != w || sentScissor_[3] != h) {
        gl->scissor(x, y, w < 0 ? 0 : w, h < 0 ? 0 : h);
        sentScissor_[0] = x;
        sentScissor_[1] = y;
        sentScissor_[2] = w;
        sentScissor_[3] = h;
    }
}

void Context3D::__flushGL() {
    auto& s = *__state;
    flushGLProgram_();
    flushFramebuffer();

    const bool blend = !(s.blendEquation == gl->FUNC_ADD && s.blendSourceRGBFactor == gl->ONE &&
                         s.blendDestinationRGBFactor == gl->ZERO && s.blendSourceAlphaFactor == gl->ONE &&
                         s.blendDestinationAlphaFactor == gl->ZERO);
    if (!sentKnown_ || blend != blendEnabled_) {
        if (blend) {
            gl->enable(gl->BLEND);
        } else {
            gl->disable(gl->BLEND);
        }
        blendEnabled_ = blend;
    }
    if (!sentKnown_ || s.blendEquation != sent_.blendEquation) {
        gl->blendEquation(s.blendEquation);
        sent_.blendEquation = s.blendEquation;
    }
    if (!sentKnown_ || s.blendSourceRGBFactor != sent_.blendSourceRGBFactor ||
        s.blendDestinationRGBFactor != sent_.blendDestinationRGBFactor ||
        s.blendSourceAlphaFactor != sent_.blendSourceAlphaFactor ||
        s.blendDestinationAlphaFactor != sent_.blendDestinationAlphaFactor) {
        gl->blendFuncSeparate(s.blendSourceRGBFactor, s.blendDestinationRGBFactor, s.blendSourceAlphaFactor,
                              s.blendDestinationAlphaFactor);
        sent_.blendSourceRGBFactor = s.blendSourceRGBFactor;
        sent_.blendDestinationRGBFactor = s.blendDestinationRGBFactor;
        sent_.blendSourceAlphaFactor = s.blendSourceAlphaFactor;
        sent_.blendDestinationAlphaFactor = s.blendDestinationAlphaFactor;
    }
    if (!sentKnown_ || s.colorMaskRed != sent_.colorMaskRed || s.colorMaskGreen != sent_.colorMaskGreen ||
        s.colorMaskBlue != sent_.colorMaskBlue || s.colorMaskAlpha != sent_.colorMaskAlpha) {
        gl->colorMask(s.colorMaskRed, s.colorMaskGreen, s.colorMaskBlue, s.colorMaskAlpha);
        sent_.colorMaskRed = s.colorMaskRed;
        sent_.colorMaskGreen = s.colorMaskGreen;
        sent_.colorMaskBlue = s.colorMaskBlue;
        sent_.colorMaskAlpha = s.colorMaskAlpha;
    }
    if (!sentKnown_ || s.culling != sent_.culling) {
        const bool cull = s.culling != 3;
        if (sentCullEnabled_ != static_cast<int32_t>(cull)) {
            if (cull) {
                gl->enable(gl->CULL_FACE);
            } else {
                gl->disable(gl->CULL_FACE);
            }
            sentCullEnabled_ = cull;
        }
        if (cull) gl->cullFace(s.culling == 0 ? gl->BACK : s.culling == 1 ? gl->FRONT : gl->FRONT_AND_BACK);
        sent_.culling = s.culling;
    }
    if (!sentKnown_ || s.depthCompareMode != sent_.depthCompareMode || s.depthMask != sent_.depthMask) {
        const bool depth = s.depthCompareMode != gl->ALWAYS || s.depthMask;
        if (sentDepthEnabled_ != static_cast<int32_t>(depth)) {
            if (depth) {
                gl->enable(gl->DEPTH_TEST);
            } else {
                gl->disable(gl->DEPTH_TEST);
            }
            sentDepthEnabled_ = depth;
        }
        gl->depthMask(s.depthMask);
        gl->depthFunc(s.depthCompareMode);
        sent_.depthCompareMode = s.depthCompareMode;
        sent_.depthMask = s.depthMask;
    }
    flushScissor();
    const bool stencil = s.stencilCompareMode != gl->ALWAYS || s.stencilPass != gl->KEEP ||
                         s.stencilFail != gl->KEEP || s.stencilDepthFail != gl->KEEP;
    if (sentStencilEnabled_ != static_cast<int32_t>(stencil)) {
        if (stencil) {
            gl->enable(gl->STENCIL_TEST);
        } else {
            gl->disable(gl->STENCIL_TEST);
        }
        sentStencilEnabled_ = stencil;
    }
    if (!sentKnown_ || s.stencilCompareMode != sent_.stencilCompareMode ||
        s.stencilReferenceValue != sent_.stencilReferenceValue || s.stencilReadMask != sent_.stencilReadMask) {
        gl->stencilFunc(s.stencilCompareMode, s.stencilReferenceValue, s.stencilReadMask);
        sent_.stencilCompareMode = s.stencilCompareMode;
        sent_.stencilReferenceValue = s.stencilReferenceValue;
        sent_.stencilReadMask = s.stencilReadMask;
    }
    if (!sentKnown_ || s.stencilWriteMask != sent_.stencilWriteMask) {
        gl->stencilMask(s.stencilWriteMask);
        sent_.stencilWriteMask = s.stencilWriteMask;
    }
    if (!sentKnown_ || s.stencilFail != sent_.stencilFail || s.stencilDepthFail != sent_.stencilDepthFail ||
        s.stencilPass != sent_.stencilPass) {
        gl->stencilOpSeparate(gl->FRONT_AND_BACK, s.stencilFail, s.stencilDepthFail, s.stencilPass);
        sent_.stencilFail = s.stencilFail;
        sent_.stencilDepthFail = s.stencilDepthFail;
        sent_.stencilPass = s.stencilPass;
    }
    sentKnown_ = true;
    __flushGLTextures();
}

void Context3D::flushGLProgram_() {
    if (__state->program == sent_.program && sentProgramKnown_) return;
    if (__state->program) {
        __state->program->use_();
    } else {
        gl->useProgram(nullptr);
    }
    sent_.program = __state->program;
    sentProgramKnown_ = true;
}

void Context3D::__flushGLTextures() {
    for (size_t i = 0; i < __state->textures.size(); ++i) {
        auto& texture = __state->textures[i];
        if (!texture) {
            // An empty slot (disposed bitmap data has no texture) must not sample whatever an
            // earlier draw left bound on its unit.
            if (!sentUnitEmpty_[i]) {
                const auto& held = sent_.textures[i];
                activeUnit_(static_cast<int32_t>(i));
                gl->bindTexture(held ? held->textureTarget_ : gl->TEXTURE_2D, nullptr);
                sent_.textures[i] = nullptr;
                sentUnitEmpty_[i] = true;
            }
            continue;
        }
        auto& state = __state->samplerStates[i];
        if (!state) state = runtime::make<SamplerState>();
        activeUnit_(static_cast<int32_t>(i));
        if (sent_.textures[i] != texture) {
            gl->bindTexture(texture->textureTarget_, texture->textureID_);
            sent_.textures[i] = texture;
            sentUnitEmpty_[i] = false;
        }
        texture->__setSamplerState(*state);
    }
    // Textures bound outside a draw (uploads, sampler settings) go to unit 0.
    activeUnit_(0);
}

void Context3D::forgetTexture_(textures::TextureBase* texture) {
    if (sentTarget_ == texture) {
        gl->bindFramebuffer(gl->FRAMEBUFFER, nullptr);
        sentTarget_ = nullptr;
        sentViewport_[0] = -1;
    }
    for (auto& t : sent_.textures)
        if (t.get() == texture) t = nullptr;
    sentUnitEmpty_.fill(false);
}

void Context3D::orphanTexture_(const textures::TextureBase* texture, textures::TextureBase::Handle name,
                               textures::TextureBase::Handle framebuffer, textures::TextureBase::Handle depthStencil) {
    if (!acceptsOrphans_) return;
    // Another texture may be made at this address: it must not pass for the bound target.
    if (sentTarget_ == texture) sentTarget_ = reinterpret_cast<const textures::TextureBase*>(-1);
    if (name) orphanTextures_.push_back(std::move(name));
    if (framebuffer) orphanFramebuffers_.push_back(std::move(framebuffer));
    if (depthStencil) orphanRenderbuffers_.push_back(std::move(depthStencil));
}

void Context3D::orphanBuffer_(GL::Handle name) {
    if (acceptsOrphans_ && name) orphanBuffers_.push_back(std::move(name));
}

void Context3D::orphanProgram_(const Program3D* program, Program3D::Handle name) {
    if (!acceptsOrphans_) return;
    // Another program may be made at this address: it must not pass for the one GL uses.
    if (sent_.program == program) sentProgramKnown_ = false;
    if (name) orphanPrograms_.push_back(std::move(name));
}

void Context3D::deleteOrphans_() {
    if (!orphanBuffers_.empty() || !orphanPrograms_.empty()) {
        for (const auto& buffer : orphanBuffers_) gl->deleteBuffer(buffer);
        for (const auto& program : orphanPrograms_) gl->deleteProgram(program);
        orphanBuffers_.clear();
        orphanPrograms_.clear();
    }
    if (orphanTextures_.empty() && orphanFramebuffers_.empty() && orphanRenderbuffers_.empty()) return;
    if (!orphanFramebuffers_.empty()) {
        // Whatever target was bound may be one of these: the next flush binds its own again.
        gl->bindFramebuffer(gl->FRAMEBUFFER, nullptr);
        sentTarget_ = nullptr;
        sentViewport_[0] = -1;
    }
    for (const auto& framebuffer : orphanFramebuffers_) gl->deleteFramebuffer(framebuffer);
    for (const auto& renderbuffer : orphanRenderbuffers_) gl->deleteRenderbuffer(renderbuffer);
    for (const auto& texture : orphanTextures_) gl->deleteTexture(texture);
    orphanFramebuffers_.clear();
    orphanRenderbuffers_.clear();
    orphanTextures_.clear();
}

void Context3D::forgetBoundTextures_() {
    for (auto& t : sent_.textures) t = nullptr;
    sentUnitEmpty_.fill(false);
}

int32_t Context3D::maxAnisotropy_() {
    if (maxAnisotropyValue_ < 0) {
        maxAnisotropyValue_ = 0;
        if (gl->getExtension("EXT_texture_filter_anisotropic")) {
            maxAnisotropyValue_ = static_cast<int32_t>(gl->getFloat(GL_MAX_TEXTURE_MAX_ANISOTROPY));
        }
    }
    return maxAnisotropyValue_;
}

runtime::Ref<Program3D> Context3D::programFor_(const std::string& vertexSource, const std::string& fragmentSource) {
    std::string key = vertexSource;
    key.push_back('\0');
    key += fragmentSource;
    auto found = programs_.find(key);
    if (found != programs_.end()) return found->second;
    auto program = createProgram(1);
    program->uploadSources(vertexSource, fragmentSource);
    programs_.emplace(std::move(key), program);
    return program;
}

void Context3D::__renderStage3D(display::_internal::StageLayerSide& side) {
    auto* stage3D = dynamic_cast<display::Stage3D*>(&side);
    if (!stage3D) return;
    auto layer = stage3D->context3D;
    if (!layer || layer.get() == this || !stage3D->visible) return;
    forgetSent_();
    layer->__present = false;
}

void Context3D::forgetSent_() {
    sentKnown_ = false;
    sentProgramKnown_ = false;
    sentTarget_ = reinterpret_cast<const textures::TextureBase*>(-1);
    sentViewport_[0] = -1;
    sentScissor_[0] = -1;
    sentScissorEnabled_ = sentStencilEnabled_ = sentCullEnabled_ = sentDepthEnabled_ = -1;
    for (auto& t : sent_.textures) t = nullptr;
    sentUnitEmpty_.fill(false);
    sentActiveUnit_ = -1;
    sentArrayOn_ = filledArrayOn_();
    sentAttributeKnown_.fill(false);
}

}  // namespace heron::display3D
