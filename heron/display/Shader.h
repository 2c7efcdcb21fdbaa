// A GPU program of the display layer described by two GLSL sources. Its attribute and uniform
// declarations become parameter and input objects; the program is compiled once per 3D context
// (shaders with equal sources share one) with the GL ES precision header in front. The hardware
// renderer fills the parameters per draw and binds them through `__update`, or from a shader
// buffer through `__updateFromBuffer` for recorded shader fills.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "heron/display/ShaderInput_heron_display_BitmapData.h"
#include "heron/display/ShaderParameter.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::display3D {
class Context3D;
class Program3D;
}  // namespace heron::display3D

namespace heron::display::_internal {
class ShaderBuffer;
}

namespace heron::display {

class Shader : public runtime::Object {
    RUNTIME_CLASS(Shader);

public:
    // Precision hints: 0 full, 1 fast.
    static constexpr int32_t PRECISION_FULL = 0;
    static constexpr int32_t PRECISION_FAST = 1;

    explicit Shader(runtime::Value byteCode = runtime::Value());
    ~Shader() override;

    // Creates the data object and, once a context is known, compiles and builds the parameters.
    void __init();
    void __initGL();
    // Makes the program current on the context and sends every parameter and input.
    void __update();
    void __updateFromBuffer(_internal::ShaderBuffer& shaderBuffer, int32_t bufferOffset);
    // Turns per-vertex attributes off again after a draw.
    void disable_();
    // Forgets per-draw values so the shader keeps no drawn object alive.
    void clearUseArray_();

    // Generated shaders bind parameters to fields of the same name.
    virtual void setGeneratedField_(const std::string& name, const runtime::Ref<runtime::Object>& object);

    [[nodiscard]] std::optional<std::string> get_glVertexSource() const { return __glVertexSource; }
    [[nodiscard]] std::optional<std::string> get_glFragmentSource() const { return __glFragmentSource; }
    void set_glVertexSource(std::optional<std::string> value);
    void set_glFragmentSource(std::optional<std::string> value);

    runtime::Value byteCode;
    // The parameters and inputs by name.
    std::map<std::string, runtime::Ref<runtime::Object>> data;
    int32_t precisionHint = PRECISION_FULL;
    runtime::Ref<display3D::Program3D> program;

    runtime::Ref<ShaderParameter_Float> __alpha;
    runtime::Ref<ShaderInput_heron_display_BitmapData> __bitmap;
    runtime::Ref<ShaderParameter_Float> __colorMultiplier;
    runtime::Ref<ShaderParameter_Float> __colorOffset;
    display3D::Context3D* __context = nullptr;
    runtime::Nullable<std::string> __glFragmentSource;
    bool glSourceDirty_ = true;
    runtime::Nullable<std::string> __glVertexSource;
    runtime::Ref<ShaderParameter_Bool> hasColorTransform_;
    std::vector<runtime::Ref<ShaderInput_heron_display_BitmapData>> __inputBitmapData;
    bool __isGenerated = false;
    runtime::Ref<ShaderParameter_Float> __matrix;
    int32_t numPasses_ = 1;
    std::vector<runtime::Ref<ShaderParameter_Bool>> __paramBool;
    std::vector<runtime::Ref<ShaderParameter_Float>> __paramFloat;
    std::vector<runtime::Ref<ShaderParameter_Int>> __paramInt;
    bool paramsBuilt_ = false;
    // The sources changed since the parameters were built from them.
    bool paramsStale_ = false;
    runtime::Ref<ShaderParameter_Float> __position;
    runtime::Ref<ShaderInput_heron_display_BitmapData> __texture;
    runtime::Ref<ShaderParameter_Float> __textureCoord;
    runtime::Ref<ShaderParameter_Float> textureSize_;

    // The header both stages get on GL ES; `full` picks high precision where the fragment stage
    // has it.
    [[nodiscard]] static std::string precisionHeader_(bool full);

    // A bool uniform of the sources that switches colour work on besides the display layer's own:
    // the no-colour-transform program has it off as well, and a draw that sets it gets the full
    // program. Named in the constructor, before a program is built.
    void addColorTransformSwitch_(std::string name) { colorTransformSwitches_.push_back(std::move(name)); }
    std::vector<std::string> colorTransformSwitches_;

    // Declares what these sources draw without a colour transform: their bitmap sample, its alpha
    // times float parameters of these names at most. While they are the shader's sources, a draw of
    // opaque bitmaps with each of those parameters at 1 paints opaque pixels.
    void declareSampleOpacity_(std::string vertexSource, std::string fragmentSource,
                               std::vector<std::string> alphaFactors);
    // Set by each update from a buffer: the draw it prepared paints opaque pixels only, so blending
    // them with what lies under them changes nothing.
    bool drawsOpaque_ = false;

private:
    void processGLData_(const std::string& source, const std::string& storageType);
    void linkParameters_();
    // Gives the program its no-colour-transform form, once per program, where the sources have the
    // colour-transform switch as a uniform.
    void buildNoColorTransform_(const std::string& header);
    // The program a draw binds: the no-colour-transform form where the draw has none and it exists.
    [[nodiscard]] display3D::Program3D* programForDraw_(bool colorTransform) const;
    [[nodiscard]] bool bufferHasColorTransform_(const _internal::ShaderBuffer& buffer) const;
    // The value the buffer gives the bool parameter of that name.
    [[nodiscard]] static bool bufferSwitchOn_(const _internal::ShaderBuffer& buffer, const std::string& name);
    // Whether the draw of this buffer, which has no colour transform, paints opaque pixels only.
    [[nodiscard]] bool bufferDrawsOpaque_(const _internal::ShaderBuffer& buffer) const;

    std::string opaqueVertexSource_;
    std::string opaqueFragmentSource_;
    std::vector<std::string> alphaFactors_;
    // The declaration holds for the sources of the built program.
    bool sampleOpacityKnown_ = false;
};

}  // namespace heron::display
