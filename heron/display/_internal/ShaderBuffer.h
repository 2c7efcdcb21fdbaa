// A snapshot of a graphics shader carried by a shader fill: its texture inputs with their sampling
// settings and every parameter value, packed into one flat array of 32-bit floats, so the recorded
// fill draws with what the shader held when it was recorded. When the fill is drawn, the hardware
// renderer adds per-draw overrides by parameter name (matrix, alpha, colour transform, texture
// size). Recordings take these from their pool and give them back when cleared; arrays are
// overwritten in place and the float store only grows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "heron/display/BitmapData.h"
#include "heron/display/GraphicsShader.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "runtime/Value.h"
#include "wren/graphics/opengl/GLObject.h"
#include "wren/utils/ArrayBufferView.h"

namespace heron::display {
class BitmapData;
}
namespace heron::display3D {
class Context3D;
}

namespace heron::display::_internal {

class ShaderBuffer : public runtime::Object {
    RUNTIME_CLASS(ShaderBuffer);

    ShaderBuffer();
    ~ShaderBuffer() override;

    // Packs the shader (null empties the buffer); overrides added before are dropped.
    void update(const runtime::Ref<GraphicsShader>& shader);
    void addBoolOverride(std::string_view name, const std::vector<bool>& values);
    void addFloatOverride(std::string_view name, const std::vector<double>& values);
    // The same from plain values, written over a spent entry's storage: a draw allocates nothing.
    void addBoolOverride(std::string_view name, bool value);
    void addFloatOverride(std::string_view name, const double* values, size_t count);
    void clearOverride();

    int32_t inputCount = 0;
    std::vector<runtime::Ref<ShaderInput_heron_display_BitmapData>> inputRefs;
    std::vector<std::optional<int32_t>> inputFilter;
    std::vector<std::optional<int32_t>> inputMipFilter;
    std::vector<runtime::Ref<BitmapData>> inputs;
    std::vector<std::optional<int32_t>> inputWrap;
    int32_t overrideBoolCount = 0;
    std::vector<std::string> overrideBoolNames;
    std::vector<std::vector<bool>> overrideBoolValues;
    int32_t overrideFloatCount = 0;
    std::vector<std::string> overrideFloatNames;
    std::vector<std::vector<double>> overrideFloatValues;
    int32_t overrideIntCount = 0;
    std::vector<std::string> overrideIntNames;
    // Each read as an integer array by the consumer.
    std::vector<runtime::Value> overrideIntValues;
    int32_t paramBoolCount = 0;
    int32_t paramCount = 0;
    runtime::Ref<wren::utils::ArrayBufferView> paramData;
    // Made and kept by the consumer, on the context it names beside it; a buffer dropped with
    // its GL buffer unreleased hands that to the context, which deletes it at its next frame.
    runtime::Ref<wren::graphics::opengl::GLObject> paramDataBuffer;
    runtime::Weak<display3D::Context3D> paramDataContext_;
    int32_t paramDataLength = 0;
    // The bytes last uploaded into `paramDataBuffer`, kept by the consumer.
    std::vector<uint8_t> uploadedParamData_;
    // Per parameter slot, for the uploaded bytes: 1 where the slot repeats one element throughout.
    std::vector<uint8_t> repeatedSlots_;
    // Type, position and length of every slot when `repeatedSlots_` was worked out.
    std::vector<int32_t> repeatedLayout_;
    int32_t paramFloatCount = 0;
    int32_t paramIntCount = 0;
    std::vector<int32_t> paramLengths;
    std::vector<int32_t> paramPositions;
    std::vector<runtime::Ref<ShaderParameter_Bool>> paramRefs_Bool;
    std::vector<runtime::Ref<ShaderParameter_Float>> paramRefs_Float;
    std::vector<runtime::Ref<ShaderParameter_Int>> paramRefs_Int;
    // 0 boolean, 1 float, 2 integer, per slot.
    std::vector<int32_t> paramTypes;
    runtime::Ref<GraphicsShader> shader;
};

}  // namespace heron::display::_internal
