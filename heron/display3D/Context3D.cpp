#include "heron/display3D/Context3D.h"

#include <cmath>
#include <string>

#include "heron/display/DisplayObjectRenderer.h"
#include "heron/display/Stage.h"
#include "heron/display/Stage3D.h"
#include "runtime/Exception.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/DataPointer.h"

namespace heron::display3D {

using display::_internal::SamplerState;

Context3D::Context3D(display::Stage* stage, runtime::Ref<wren::graphics::RenderContext> context,
                     runtime::Ref<_internal::Context3DState> contextState, display::Stage3D* stage3D)
    : __context(std::move(context)), __stage(stage), __stage3D(stage3D),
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

Context3D::~Context3D() = default;

void Context3D::sendClear(double red, double green, double blue, double alpha, double depth, int32_t stencil,
                          int32_t mask) {
    int32_t bits = 0;
    // A clear obeys the write masks: open the ones it needs; the next flush puts the pending ones back.
    if (mask & 1) {
        bits |= gl->COLOR_BUFFER_BIT;
        gl->clearColor(red, green, blue, alpha);
        if (!__sent.colorMaskRed || !__sent.colorMaskGreen || !__sent.colorMaskBlue || !__sent.colorMaskAlpha) {
            gl->colorMask(true, true, true, true);
            __sent.colorMaskRed = __sent.colorMaskGreen = __sent.colorMaskBlue = __sent.colorMaskAlpha = true;
        }
    }
    if (mask & 2) {
        bits |= gl->DEPTH_BUFFER_BIT;
        gl->clearDepthf(depth);
        if (!__sent.depthMask) {
            gl->depthMask(true);
            __sent.depthMask = true;
        }
    }
    if (mask & 4) {
        bits |= gl->STENCIL_BUFFER_BIT;
        gl->clearStencil(stencil);
        if (__sent.stencilWriteMask != 0xFF) {
            gl->stencilMask(0xFF);
            __sent.stencilWriteMask = 0xFF;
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

void Context3D::__clearWhole(double red, double green, double blue, double alpha, double depth, int32_t stencil,
                             int32_t mask) {
    flushFramebuffer();
    if (__sentScissorEnabled != 0) {
        gl->disable(gl->SCISSOR_TEST);
        __sentScissorEnabled = 0;
    }
    sendClear(red, green, blue, alpha, depth, stencil, mask);
    // Only a colour clear stands for the frame's clear; a mask's stencil clear does not.
    if (!__state->renderToTexture && (mask & 1)) __cleared = true;
}

void Context3D::configureBackBuffer(int32_t width, int32_t height, int32_t antiAlias, bool enableDepthAndStencil,
                                    bool, bool) {
    __backBufferWidth = width < 0 ? 0 : width;
    __backBufferHeight = height < 0 ? 0 : height;
    __backBufferAntiAlias = antiAlias;
    __state->backBufferEnableDepthAndStencil = enableDepthAndStencil;
    // The viewport follows the new size at the next flush.
    __sentViewport[0] = -1;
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
        if (auto renderer = __stageRenderer.lock(); renderer && __stage) {
            renderer->__clear();
        } else {
            __clearWhole(0, 0, 0, 0, 1, 0, 1);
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
    const int32_t count = numTriangles == -1 ? indexBuffer.__numIndices : numTriangles * 3;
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
    for (size_t i = 0; i < program->__samplerStates.size() && i < __state->samplerStates.size(); ++i) {
        const auto& declared = program->__samplerStates[i];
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
        gl->disableVertexAttribArray(index);
        return;
    }
    gl->bindBuffer(gl->ARRAY_BUFFER, buffer->__id);
    gl->enableVertexAttribArray(index);
    const auto offset = wren::utils::DataPointer::fromInt(bufferOffset * 4);
    if (format == 0) {
        gl->vertexAttribPointer(index, 4, gl->UNSIGNED_BYTE, true, buffer->__stride, offset);
    } else {
        gl->vertexAttribPointer(index, format, gl->FLOAT, false, buffer->__stride, offset);
    }
}

void Context3D::__setGLBlend(int32_t equation, int32_t sourceRGB, int32_t destinationRGB, int32_t sourceAlpha,
                             int32_t destinationAlpha) {
    __state->blendEquation = equation;
    __state->blendSourceRGBFactor = sourceRGB;
    __state->blendDestinationRGBFactor = destinationRGB;
    __state->blendSourceAlphaFactor = sourceAlpha;
    __state->blendDestinationAlphaFactor = destinationAlpha;
}

void Context3D::__setGLStencil(int32_t compareMode, int32_t reference, int32_t readMask, int32_t writeMask,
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
    const bool depthStencil = target ? __state->renderToTextureDepthStencil : __state->backBufferEnableDepthAndStencil;
    if (target != __sentTarget || (target && depthStencil && !__sentTargetDepthStencil)) {
        if (target) {
            gl->bindFramebuffer(gl->FRAMEBUFFER, target->__getGLFramebuffer(depthStencil,
                                                                            __state->renderToTextureAntiAlias,
                                                                            __state->renderToTextureSurfaceSelector));
        } else {
            gl->bindFramebuffer(gl->FRAMEBUFFER, nullptr);
        }
        __sentTarget = target;
        __sentTargetDepthStencil = depthStencil;
    }
    const int32_t width = target ? target->__width : __backBufferWidth;
    const int32_t height = target ? target->__height : __backBufferHeight;
    if (__sentViewport[0] != 0 || __sentViewport[2] != width || __sentViewport[3] != height) {
        gl->viewport(0, 0, width, height);
        __sentViewport[0] = 0;
        __sentViewport[1] = 0;
        __sentViewport[2] = width;
        __sentViewport[3] = height;
        __sentScissor[0] = -1;  // a flipped scissor depends on the target height
    }
}

void Context3D::flushScissor() {
    const bool enabled = __state->scissorEnabled;
    if (__sentScissorEnabled != static_cast<int32_t>(enabled)) {
        if (enabled) {
            gl->enable(gl->SCISSOR_TEST);
        } else {
            gl->disable(gl->SCISSOR_TEST);
        }
        __sentScissorEnabled = enabled;
    }
    if (!enabled) return;
    const auto& r = *__state->scissorRectangle;
    const auto x = static_cast<int32_t>(std::floor(r.x));
    const auto w = static_cast<int32_t>(std::ceil(r.x + r.width)) - x;
    const auto top = static_cast<int32_t>(std::floor(r.y));
    const auto h = static_cast<int32_t>(std::ceil(r.y + r.height)) - top;
    // The back buffer counts rows from the bottom; a texture target from its top (image row 0).
    const int32_t y = __state->renderToTexture ? top : __sentViewport[3] - (top + h);
    if (__sentScissor[0] != x || __sentScissor[1] != y || __sentScissor[2] != w || __sentScissor[3] != h) {
        gl->scissor(x, y, w < 0 ? 0 : w, h < 0 ? 0 : h);
        __sentScissor[0] = x;
        __sentScissor[1] = y;
        __sentScissor[2] = w;
        __sentScissor[3] = h;
    }
}

void Context3D::__flushGL() {
    auto& s = *__state;
    __flushGLProgram();
    flushFramebuffer();

    const bool blend = !(s.blendEquation == gl->FUNC_ADD && s.blendSourceRGBFactor == gl->ONE &&
                         s.blendDestinationRGBFactor == gl->ZERO && s.blendSourceAlphaFactor == gl->ONE &&
                         s.blendDestinationAlphaFactor == gl->ZERO);
    if (!__sentKnown || blend != __blendEnabled) {
        if (blend) {
            gl->enable(gl->BLEND);
        } else {
            gl->disable(gl->BLEND);
        }
        __blendEnabled = blend;
    }
    if (!__sentKnown || s.blendEquation != __sent.blendEquation) {
        gl->blendEquation(s.blendEquation);
        __sent.blendEquation = s.blendEquation;
    }
    if (!__sentKnown || s.blendSourceRGBFactor != __sent.blendSourceRGBFactor ||
        s.blendDestinationRGBFactor != __sent.blendDestinationRGBFactor ||
        s.blendSourceAlphaFactor != __sent.blendSourceAlphaFactor ||
        s.blendDestinationAlphaFactor != __sent.blendDestinationAlphaFactor) {
        gl->blendFuncSeparate(s.blendSourceRGBFactor, s.blendDestinationRGBFactor, s.blendSourceAlphaFactor,
                              s.blendDestinationAlphaFactor);
        __sent.blendSourceRGBFactor = s.blendSourceRGBFactor;
        __sent.blendDestinationRGBFactor = s.blendDestinationRGBFactor;
        __sent.blendSourceAlphaFactor = s.blendSourceAlphaFactor;
        __sent.blendDestinationAlphaFactor = s.blendDestinationAlphaFactor;
    }
    if (!__sentKnown || s.colorMaskRed != __sent.colorMaskRed || s.colorMaskGreen != __sent.colorMaskGreen ||
        s.colorMaskBlue != __sent.colorMaskBlue || s.colorMaskAlpha != __sent.colorMaskAlpha) {
        gl->colorMask(s.colorMaskRed, s.colorMaskGreen, s.colorMaskBlue, s.colorMaskAlpha);
        __sent.colorMaskRed = s.colorMaskRed;
        __sent.colorMaskGreen = s.colorMaskGreen;
        __sent.colorMaskBlue = s.colorMaskBlue;
        __sent.colorMaskAlpha = s.colorMaskAlpha;
    }
    if (!__sentKnown || s.culling != __sent.culling) {
        const bool cull = s.culling != 3;
        if (__sentCullEnabled != static_cast<int32_t>(cull)) {
            if (cull) {
                gl->enable(gl->CULL_FACE);
            } else {
                gl->disable(gl->CULL_FACE);
            }
            __sentCullEnabled = cull;
        }
        if (cull) gl->cullFace(s.culling == 0 ? gl->BACK : s.culling == 1 ? gl->FRONT : gl->FRONT_AND_BACK);
        __sent.culling = s.culling;
    }
    if (!__sentKnown || s.depthCompareMode != __sent.depthCompareMode || s.depthMask != __sent.depthMask) {
        const bool depth = s.depthCompareMode != gl->ALWAYS || s.depthMask;
        if (__sentDepthEnabled != static_cast<int32_t>(depth)) {
            if (depth) {
                gl->enable(gl->DEPTH_TEST);
            } else {
                gl->disable(gl->DEPTH_TEST);
            }
            __sentDepthEnabled = depth;
        }
        gl->depthMask(s.depthMask);
        gl->depthFunc(s.depthCompareMode);
        __sent.depthCompareMode = s.depthCompareMode;
        __sent.depthMask = s.depthMask;
    }
    flushScissor();
    const bool stencil = s.stencilCompareMode != gl->ALWAYS || s.stencilPass != gl->KEEP ||
                         s.stencilFail != gl->KEEP || s.stencilDepthFail != gl->KEEP;
    if (__sentStencilEnabled != static_cast<int32_t>(stencil)) {
        if (stencil) {
            gl->enable(gl->STENCIL_TEST);
        } else {
            gl->disable(gl->STENCIL_TEST);
        }
        __sentStencilEnabled = stencil;
    }
    if (!__sentKnown || s.stencilCompareMode != __sent.stencilCompareMode ||
        s.stencilReferenceValue != __sent.stencilReferenceValue || s.stencilReadMask != __sent.stencilReadMask) {
        gl->stencilFunc(s.stencilCompareMode, s.stencilReferenceValue, s.stencilReadMask);
        __sent.stencilCompareMode = s.stencilCompareMode;
        __sent.stencilReferenceValue = s.stencilReferenceValue;
        __sent.stencilReadMask = s.stencilReadMask;
    }
    if (!__sentKnown || s.stencilWriteMask != __sent.stencilWriteMask) {
        gl->stencilMask(s.stencilWriteMask);
        __sent.stencilWriteMask = s.stencilWriteMask;
    }
    if (!__sentKnown || s.stencilFail != __sent.stencilFail || s.stencilDepthFail != __sent.stencilDepthFail ||
        s.stencilPass != __sent.stencilPass) {
        gl->stencilOpSeparate(gl->FRONT_AND_BACK, s.stencilFail, s.stencilDepthFail, s.stencilPass);
        __sent.stencilFail = s.stencilFail;
        __sent.stencilDepthFail = s.stencilDepthFail;
        __sent.stencilPass = s.stencilPass;
    }
    __sentKnown = true;
    __flushGLTextures();
}

void Context3D::__flushGLProgram() {
    if (__state->program == __sent.program && __sentProgramKnown) return;
    if (__state->program) {
        __state->program->__use();
    } else {
        gl->useProgram(nullptr);
    }
    __sent.program = __state->program;
    __sentProgramKnown = true;
}

void Context3D::__flushGLTextures() {
    for (size_t i = 0; i < __state->textures.size(); ++i) {
        auto& texture = __state->textures[i];
        if (!texture) continue;
        auto& state = __state->samplerStates[i];
        if (!state) state = runtime::make<SamplerState>();
        gl->activeTexture(gl->TEXTURE0 + static_cast<int32_t>(i));
        if (__sent.textures[i] != texture) {
            gl->bindTexture(texture->__textureTarget, texture->__textureID);
            __sent.textures[i] = texture;
        }
        texture->__setSamplerState(*state);
    }
    gl->activeTexture(gl->TEXTURE0);
}

void Context3D::__forgetTexture(textures::TextureBase* texture) {
    if (__sentTarget == texture) {
        gl->bindFramebuffer(gl->FRAMEBUFFER, nullptr);
        __sentTarget = nullptr;
        __sentViewport[0] = -1;
    }
    for (auto& t : __sent.textures)
        if (t.get() == texture) t = nullptr;
}

void Context3D::forgetBoundTextures_() {
    for (auto& t : __sent.textures) t = nullptr;
}

int32_t Context3D::__maxAnisotropy() {
    if (__maxAnisotropyValue < 0) {
        __maxAnisotropyValue = 0;
        if (gl->getExtension("EXT_texture_filter_anisotropic")) {
            __maxAnisotropyValue = static_cast<int32_t>(gl->getFloat(GL_MAX_TEXTURE_MAX_ANISOTROPY));
        }
    }
    return __maxAnisotropyValue;
}

runtime::Ref<Program3D> Context3D::__programFor(const std::string& vertexSource, const std::string& fragmentSource) {
    std::string key = vertexSource;
    key.push_back('\0');
    key += fragmentSource;
    auto found = __programs.find(key);
    if (found != __programs.end()) return found->second;
    auto program = createProgram(1);
    program->uploadSources(vertexSource, fragmentSource);
    __programs.emplace(std::move(key), program);
    return program;
}

void Context3D::__renderStage3D(display::_internal::StageLayerSide& side) {
    auto* stage3D = dynamic_cast<display::Stage3D*>(&side);
    if (!stage3D) return;
    auto layer = stage3D->context3D;
    if (!layer || layer.get() == this || !stage3D->visible) return;
    // The layer's context drew into the shared back buffer with GL calls of its own: what this
    // context believes GL holds is no longer true.
    __sentKnown = false;
    __sentProgramKnown = false;
    __sentTarget = reinterpret_cast<const textures::TextureBase*>(-1);
    __sentViewport[0] = -1;
    __sentScissor[0] = -1;
    __sentScissorEnabled = __sentStencilEnabled = __sentCullEnabled = __sentDepthEnabled = -1;
    for (auto& t : __sent.textures) t = nullptr;
    layer->__present = false;
}

}  // namespace heron::display3D
