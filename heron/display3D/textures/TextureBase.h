// A GPU texture of the 3D context: its GL name, size, the sampler state it last applied and,
// once it has been a render target, its framebuffer with optional depth-stencil storage.
#pragma once

#include <cstdint>

#include "heron/display/_internal/SamplerState.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "wren/graphics/Image.h"
#include "wren/graphics/opengl/GLObject.h"

namespace heron::display3D {
class Context3D;
}

namespace heron::display3D::textures {

class TextureBase : public runtime::Object {
public:
    using Handle = runtime::Ref<wren::graphics::opengl::GLObject>;

    TextureBase(Context3D* context, int32_t width, int32_t height);
    ~TextureBase() override;

    void dispose();

    // The framebuffer rendering into this texture, made on first use; depth and stencil storage
    // is attached the first time it is asked for.
    Handle getGLFramebuffer_(bool enableDepthAndStencil, int32_t antiAlias, int32_t surfaceSelector);
    // False when the state equals the kept one; throws "wrap bad enum" / "mipfiter bad enum".
    virtual bool __setSamplerState(const display::_internal::SamplerState& state);
    // Binds the texture and uploads the image's pixels (premultiplied BGRA), its size with them.
    void __uploadFromImage(const runtime::Ref<wren::graphics::Image>& image);
    // Every texel has full alpha: known from the last upload, and lost once the texture has been a
    // render target.
    [[nodiscard]] bool opaque_() const { return opaqueTexels_; }
    // Called before each draw or clear into the texture: what it paints may be translucent.
    void drawnInto_() { opaqueTexels_ = false; }

    // Weak: bitmap data may keep this after its context is gone.
    runtime::Weak<Context3D> __context;
    int32_t format_ = 0;
    Handle glDepthStencilRenderbuffer_;
    Handle __glFramebuffer;
    int32_t __height = 0;
    int32_t internalFormat_ = 0;
    runtime::Ref<display::_internal::SamplerState> samplerState_;
    int32_t textureTarget_ = 0;
    Handle textureID_;
    int32_t __width = 0;

protected:
    bool opaqueTexels_ = false;

    // Anisotropic samples for the filter code (0-3 give 16, 2, 4, 8; else 1), set when the GPU can.
    void applyAnisotropy_(const display::_internal::SamplerState& state);
};

}  // namespace heron::display3D::textures
