// The program that draws mask shapes into the stencil buffer: colour writes are off while it runs,
// fragments whose texel is fully transparent are discarded and every other one marks the stencil.
#pragma once

#include "heron/display/BitmapData.h"
#include "heron/display/Shader.h"

namespace heron::display::_internal {

class Context3DMaskShader : public Shader {
public:
    Context3DMaskShader();

    void setGeneratedField_(const std::string& name, const runtime::Ref<runtime::Object>& object) override;

    runtime::Ref<ShaderParameter_Float> heron_Position;
    runtime::Ref<ShaderParameter_Float> heron_TextureCoord;
    runtime::Ref<ShaderParameter_Float> heron_Matrix;
    runtime::Ref<ShaderInput_heron_display_BitmapData> heron_Texture;

    // 1 × 1 opaque black: bitmaps mask their whole rectangle whatever their pixels.
    static const runtime::Ref<BitmapData>& opaqueBitmapData();
};

}  // namespace heron::display::_internal
