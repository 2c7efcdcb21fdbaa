#include "heron/display/ShaderParameter.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "heron/display3D/Context3D.h"
#include "heron/display3D/Program3D.h"
#include "runtime/Value.h"
#include "wren/utils/DataPointer.h"

namespace heron::display {

template <class T>
void ShaderParameterOf<T>::__init(display3D::Context3D&, const display3D::Program3D& program) {
    index = isUniform_ ? program.getUniformLocation_(name) : program.getAttributeLocation_(name);
    const auto* reduced = program.noColorTransform_.get();
    reducedIndex_ = !reduced ? -1 : isUniform_ ? reduced->getUniformLocation_(name) : index;
}

template <class T>
void ShaderParameterOf<T>::__update(display3D::Context3D& context, bool reduced) {
    if (value) {
        if constexpr (std::is_same_v<T, bool>) {
            // Packed bits have no array to point at.
            bool bits[16] = {};
            const size_t n = std::min<size_t>(value->size(), 16);
            for (size_t i = 0; i < n; ++i) bits[i] = (*value)[i];
            updateWith_(context, bits, static_cast<int32_t>(n), reduced);
        } else {
            updateWith_(context, value->data(), static_cast<int32_t>(value->size()), reduced);
        }
    } else {
        updateWith_(context, nullptr, 0, reduced);
    }
}

template <class T>
void ShaderParameterOf<T>::updateWith_(display3D::Context3D& context, const T* values, int32_t count, bool reduced) {
    const int32_t location = reduced ? reducedIndex_ : index;
    if (location < 0) return;
    auto& gl = *context.gl;
    const auto at = [values, count](int32_t i) -> double {
        if (i >= count || !values) return 0;
        if constexpr (std::is_same_v<T, bool>) return values[i] ? 1 : 0;
        return static_cast<double>(values[i]);
    };
    if (!isUniform_) {
        if (useArray_) {
            context.enableVertexArray_(location);
            return;
        }
        context.disableVertexArray_(location);
        context.vertexAttrib_(location, __length, at(0), at(1), at(2), at(3));
        return;
    }
    const bool matrix = type.rfind("mat", 0) == 0;
    // What this upload gives the uniform; sent only where its program holds something else.
    const int32_t total = matrix || arrayLength_ > 1 ? __length * arrayLength_ : __length;
    sentValues_.resize(static_cast<size_t>(std::max(total, 0)));
    for (int32_t i = 0; i < total; ++i) sentValues_[static_cast<size_t>(i)] = at(i);
    if (display3D::Program3D* bound = context.__state->program;
        bound && !bound->noteUniform_(location, sentValues_.data(), total))
        return;
    if (matrix || arrayLength_ > 1) {
        if (!uniformMatrix_ || uniformMatrix_->length < total) {
            uniformMatrix_ = wren::utils::ArrayBufferView::_new(total, wren::utils::ArrayBufferView::Float32);
        }
        auto* out = reinterpret_cast<float*>(uniformMatrix_->bytes());
        for (int32_t i = 0; i < total; ++i) out[i] = static_cast<float>(at(i));
        const auto data = wren::utils::DataPointer::fromArrayBufferView(uniformMatrix_);
        if (matrix) {
            if (__length == 16) gl.uniformMatrix4fv(location, arrayLength_, false, data);
            if (__length == 9) gl.uniformMatrix3fv(location, arrayLength_, false, data);
            if (__length == 4) gl.uniformMatrix2fv(location, arrayLength_, false, data);
            return;
        }
    }
    if constexpr (std::is_same_v<T, double>) {
        switch (__length) {
            case 1: gl.uniform1f(location, at(0)); break;
            case 2: gl.uniform2f(location, at(0), at(1)); break;
            case 3: gl.uniform3f(location, at(0), at(1), at(2)); break;
            default: gl.uniform4f(location, at(0), at(1), at(2), at(3)); break;
        }
    } else {
        const auto i = [&at](int32_t k) { return runtime::toInt32(at(k)); };
        switch (__length) {
            case 1: gl.uniform1i(location, i(0)); break;
            case 2: gl.uniform2i(location, i(0), i(1)); break;
            case 3: gl.uniform3i(location, i(0), i(1), i(2)); break;
            default: gl.uniform4i(location, i(0), i(1), i(2), i(3)); break;
        }
    }
}

template <class T>
void ShaderParameterOf<T>::disable_(display3D::Context3D& context) {
    if (!isUniform_ && index >= 0 && useArray_) context.disableVertexArray_(index);
}

template class ShaderParameterOf<bool>;
template class ShaderParameterOf<double>;
template class ShaderParameterOf<int32_t>;

}  // namespace heron::display
