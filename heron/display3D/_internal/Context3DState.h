// The 3D context's state record: what the next clear or draw should find in GL. The context
// keeps two, the pending one its setters write and the one last sent, so a flush sends only
// what differs. GL enumerants are stored as they are sent; -1 marks "unknown" in the sent record.
#pragma once

#include <array>
#include <cstdint>

#include "heron/display/_internal/SamplerState.h"
#include "heron/geom/Rectangle.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::display3D {
class Program3D;
namespace textures {
class TextureBase;
}
}  // namespace heron::display3D

namespace heron::display3D::_internal {

inline constexpr int32_t kSamplerSlots = 8;

class Context3DState : public runtime::Object {
public:
    Context3DState() = default;

    bool backBufferEnableDepthAndStencil = false;
    int32_t blendEquation = 0x8006;  // FUNC_ADD
    int32_t blendSourceRGBFactor = 1;
    int32_t blendDestinationRGBFactor = 0;
    int32_t blendSourceAlphaFactor = 1;
    int32_t blendDestinationAlphaFactor = 0;
    bool colorMaskRed = true;
    bool colorMaskGreen = true;
    bool colorMaskBlue = true;
    bool colorMaskAlpha = true;
    // 0 back, 1 front, 2 front and back, 3 none.
    int32_t culling = 3;
    int32_t depthCompareMode = 0x0207;  // ALWAYS
    bool depthMask = false;
    Program3D* program = nullptr;
    runtime::Ref<Program3D> programRef;
    textures::TextureBase* renderToTexture = nullptr;
    runtime::Ref<textures::TextureBase> renderToTextureRef;
    int32_t renderToTextureAntiAlias = 0;
    bool renderToTextureDepthStencil = false;
    int32_t renderToTextureSurfaceSelector = 0;
    std::array<runtime::Ref<display::_internal::SamplerState>, kSamplerSlots> samplerStates;
    bool scissorEnabled = false;
    runtime::Ref<geom::Rectangle> scissorRectangle = runtime::make<geom::Rectangle>();
    int32_t stencilCompareMode = 0x0207;  // ALWAYS
    int32_t stencilFail = 0x1E00;         // KEEP
    int32_t stencilDepthFail = 0x1E00;
    int32_t stencilPass = 0x1E00;
    int32_t stencilReadMask = 0xFF;
    int32_t stencilReferenceValue = 0;
    int32_t stencilWriteMask = 0xFF;
    std::array<runtime::Ref<textures::TextureBase>, kSamplerSlots> textures;
};

}  // namespace heron::display3D::_internal
