// A texture of any size without mipmaps: what bitmap data uploads its pixels into and what the
// hardware renderer draws into for bitmap-data targets.
#pragma once

#include "heron/display3D/textures/TextureBase.h"

namespace heron::display3D::textures {

class RectangleTexture : public TextureBase {
public:
    // Format code 1 is "bgra"; storage is allocated at once, uninitialised.
    RectangleTexture(Context3D* context, int32_t width, int32_t height, int32_t format,
                     bool optimizeForRenderToTexture);

    bool __setSamplerState(const display::_internal::SamplerState& state) override;

    bool optimizeForRenderToTexture_ = false;
};

}  // namespace heron::display3D::textures
