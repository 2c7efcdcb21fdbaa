#include "heron/display/_internal/ShaderBuffer.h"

#include <cstring>
#include "runtime/ClassInfo.h"
#include <utility>

#include "heron/display/BitmapData.h"
#include "heron/display3D/Context3D.h"

namespace heron::display::_internal {

namespace {
// Stores at an index, growing the array when the index is at or past its end.
template <class V, class T>
void storeAt(V& array, size_t index, T&& value) {
    if (index >= array.size()) array.resize(index + 1);
    array[index] = std::forward<T>(value);
}
}  // namespace

ShaderBuffer::ShaderBuffer() = default;
ShaderBuffer::~ShaderBuffer() {
    if (display3D::Context3D* context = paramDataContext_.get(); context && paramDataBuffer)
        context->orphanBuffer_(std::move(paramDataBuffer));
}

void ShaderBuffer::update(const runtime::Ref<GraphicsShader>& value) {
    inputCount = 0;
    overrideIntCount = overrideFloatCount = overrideBoolCount = 0;
    paramBoolCount = paramCount = paramDataLength = paramFloatCount = paramIntCount = 0;
    shader = nullptr;
    if (!value) return;
    value->__init();

    inputCount = static_cast<int32_t>(value->__inputBitmapData.size());
    for (size_t i = 0; i < value->__inputBitmapData.size(); ++i) {
        const auto& input = value->__inputBitmapData[i];
        storeAt(inputs, i, input->input);
        storeAt(inputFilter, i, input->filter);
        storeAt(inputMipFilter, i, input->mipFilter);
        storeAt(inputRefs, i, input);
        storeAt(inputWrap, i, input->wrap);
    }

    paramBoolCount = static_cast<int32_t>(value->__paramBool.size());
    paramFloatCount = static_cast<int32_t>(value->__paramFloat.size());
    paramIntCount = static_cast<int32_t>(value->__paramInt.size());
    paramCount = paramBoolCount + paramFloatCount + paramIntCount;

    size_t slot = 0;
    auto takeSlot = [this, &slot](size_t length, int32_t type) {
        storeAt(paramPositions, slot, paramDataLength);
        storeAt(paramLengths, slot, static_cast<int32_t>(length));
        storeAt(paramTypes, slot, type);
        paramDataLength += static_cast<int32_t>(length);
        ++slot;
    };
    for (size_t j = 0; j < value->__paramBool.size(); ++j) {
        const auto& p = value->__paramBool[j];
        takeSlot(p->value ? p->value->size() : 0, 0);
        storeAt(paramRefs_Bool, j, p);
    }
    for (size_t j = 0; j < value->__paramFloat.size(); ++j) {
        const auto& p = value->__paramFloat[j];
        takeSlot(p->value ? p->value->size() : 0, 1);
        storeAt(paramRefs_Float, j, p);
    }
    for (size_t j = 0; j < value->__paramInt.size(); ++j) {
        const auto& p = value->__paramInt[j];
        takeSlot(p->value ? p->value->size() : 0, 2);
        storeAt(paramRefs_Int, j, p);
    }

    if (paramDataLength > 0 && (!paramData || paramData->length < paramDataLength)) {
        auto grown = wren::utils::ArrayBufferView::_new(paramDataLength, wren::utils::ArrayBufferView::Float32);
        if (paramData) std::memcpy(grown->bytes(), paramData->bytes(), static_cast<size_t>(paramData->byteLength));
        paramData = grown;
    }

    // Packed straight into the typed array's storage.
    auto* out = paramData ? reinterpret_cast<float*>(paramData->bytes()) : nullptr;
    int32_t position = 0;
    size_t boolIndex = 0;
    size_t floatIndex = 0;
    size_t intIndex = 0;
    for (int32_t k = 0; k < paramCount; ++k) {
        const auto length = static_cast<size_t>(paramLengths[static_cast<size_t>(k)]);
        switch (paramTypes[static_cast<size_t>(k)]) {
            case 0: {
                const auto& v = paramRefs_Bool[boolIndex++]->value;
                for (size_t j = 0; j < length; ++j) out[position++] = (v && j < v->size() && (*v)[j]) ? 1.0f : 0.0f;
                break;
            }
            case 1: {
                const auto& v = paramRefs_Float[floatIndex++]->value;
                for (size_t j = 0; j < length; ++j)
                    out[position++] = (v && j < v->size()) ? static_cast<float>((*v)[j]) : 0.0f;
                break;
            }
            default: {
                const auto& v = paramRefs_Int[intIndex++]->value;
                for (size_t j = 0; j < length; ++j)
                    out[position++] = (v && j < v->size()) ? static_cast<float>((*v)[j]) : 0.0f;
                break;
            }
        }
    }
    shader = value;
}

void ShaderBuffer::addBoolOverride(std::string_view name, const std::vector<bool>& values) {
    const auto k = static_cast<size_t>(overrideBoolCount);
    if (k >= overrideBoolNames.size()) overrideBoolNames.resize(k + 1);
    if (k >= overrideBoolValues.size()) overrideBoolValues.resize(k + 1);
    overrideBoolNames[k].assign(name);
    overrideBoolValues[k].assign(values.begin(), values.end());
    ++overrideBoolCount;
}

void ShaderBuffer::addBoolOverride(std::string_view name, bool value) {
    const auto k = static_cast<size_t>(overrideBoolCount);
    if (k >= overrideBoolNames.size()) overrideBoolNames.resize(k + 1);
    if (k >= overrideBoolValues.size()) overrideBoolValues.resize(k + 1);
    overrideBoolNames[k].assign(name);
    overrideBoolValues[k].assign(1, value);
    ++overrideBoolCount;
}

void ShaderBuffer::addFloatOverride(std::string_view name, const std::vector<double>& values) {
    addFloatOverride(name, values.data(), values.size());
}

void ShaderBuffer::addFloatOverride(std::string_view name, const double* values, size_t count) {
    const auto k = static_cast<size_t>(overrideFloatCount);
    if (k >= overrideFloatNames.size()) overrideFloatNames.resize(k + 1);
    if (k >= overrideFloatValues.size()) overrideFloatValues.resize(k + 1);
    overrideFloatNames[k].assign(name);
    overrideFloatValues[k].assign(values, values + count);
    ++overrideFloatCount;
}

void ShaderBuffer::clearOverride() { overrideIntCount = overrideFloatCount = overrideBoolCount = 0; }

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::ShaderBuffer, "heron.display._internal.ShaderBuffer",
                       runtime::Object) {
    using heron::display::_internal::ShaderBuffer;
    c.field("inputCount", &ShaderBuffer::inputCount);
    c.field("paramCount", &ShaderBuffer::paramCount);
    c.field("paramDataLength", &ShaderBuffer::paramDataLength);
    c.method("clearOverride", &ShaderBuffer::clearOverride);
    c.constructor([](runtime::Args) { return runtime::make<ShaderBuffer>(); });
}
