#include "heron/display3D/textures/RectangleTexture.h"

#include "heron/display3D/Context3D.h"

namespace heron::display3D::textures {

RectangleTexture::RectangleTexture(Context3D* context, int32_t width, int32_t height, int32_t format,
                                   bool optimizeForRenderToTexture)
    : TextureBase(context, width, height), optimizeForRenderToTexture_(optimizeForRenderToTexture) {
    auto& gl = *context->gl;
    (void)format;  // only "bgra" exists on this target
    textureTarget_ = gl.TEXTURE_2D;
    internalFormat_ = Context3D::GL_BGRA;
    format_ = Context3D::GL_BGRA;
    gl.bindTexture(textureTarget_, textureID_);
    gl.texImage2D(textureTarget_, 0, internalFormat_, width, height, 0, format_, gl.UNSIGNED_BYTE, {});
    gl.bindTexture(textureTarget_, nullptr);
    context->forgetBoundTextures_();
}

bool RectangleTexture::__setSamplerState(const display::_internal::SamplerState& state) {
    if (!TextureBase::__setSamplerState(state)) return false;
    applyAnisotropy_(state);
    return true;
}

}  // namespace heron::display3D::textures
