// The shader of vector-graphics fills, and the base of framework shaders: sampler "bitmap" and the
// heron_* parameters the renderer fills for every fill. Shader fills record a snapshot of one of
// these in a shader buffer; any other shader is not captured.
#pragma once

#include <optional>
#include <string>

#include "heron/display/Shader.h"

namespace heron::display {

class GraphicsShader : public Shader {
    RUNTIME_CLASS(GraphicsShader);

public:
    // Keeps sources a subclass set before construction; else the default graphics sources.
    explicit GraphicsShader(runtime::Value byteCode = runtime::Value());
    GraphicsShader(std::string vertexSource, std::string fragmentSource);

    void setGeneratedField_(const std::string& name, const runtime::Ref<runtime::Object>& object) override;

    runtime::Ref<ShaderInput_heron_display_BitmapData> bitmap;
    runtime::Ref<ShaderParameter_Float> heron_Alpha;
    runtime::Ref<ShaderParameter_Float> heron_ColorMultiplier;
    runtime::Ref<ShaderParameter_Float> heron_ColorOffset;
    runtime::Ref<ShaderParameter_Bool> heron_HasColorTransform;
    runtime::Ref<ShaderParameter_Float> heron_Matrix;
    runtime::Ref<ShaderParameter_Float> heron_Position;
    runtime::Ref<ShaderParameter_Float> heron_TextureCoord;
    runtime::Ref<ShaderParameter_Float> heron_TextureSize;

    static const char* const kDefaultVertexSource;
    static const char* const kDefaultFragmentSource;
};

}  // namespace heron::display
