#include "heron/display3D/textures/RectangleTexture.h"

#include "heron/display3D/Context3D.h"

namespace heron::display3D::textures {

RectangleTexture::RectangleTexture(Context3D* context, int32_t width, int32_t height, int32_t format,
                                   bool optimizeForRenderToTexture)
    : TextureBase(context, width, height), __optimizeForRenderToTexture(optimizeForRenderToTexture) {
    auto& gl = *context->gl;
    (void)format;  // only "bgra" exists on this target
    __textureTarget = gl.TEXTURE_2D;
    __internalFormat = Context3D::GL_BGRA;
    __format = Context3D::GL_BGRA;
    gl.bindTexture(__textureTarget, __textureID);
    gl.texImage2D(__textureTarget, 0, __internalFormat, width, height, 0, __format, gl.UNSIGNED_BYTE, {});
    gl.bindTexture(__textureTarget, nullptr);
    context->forgetBoundTextures_();
}

bool RectangleTexture::__setSamplerState(const display::_internal::SamplerState& state) {
    if (!TextureBase::__setSamplerState(state)) return false;
    __applyAnisotropy(state);
    return true;
}

}  // namespace heron::display3D::textures
