// The parameters of a display shader, one object per attribute or uniform that its GLSL declares:
// booleans, floats and integers. A uniform uploads its `value` when the shader is bound; an
// attribute reads per-vertex data once the renderer marks it as an array, else one constant value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/utils/ArrayBufferView.h"

namespace heron::display3D {
class Context3D;
class Program3D;
}  // namespace heron::display3D

namespace heron::display {

namespace ShaderParameter_ {
enum class Kind : uint8_t { Bool, Float, Int };
}

template <class T>
class ShaderParameterOf : public runtime::Object {
public:
    ShaderParameterOf() = default;

    // Finds the parameter's location in the linked program (and in its no-colour-transform form).
    void __init(display3D::Context3D& context, const display3D::Program3D& program);
    // Sends `value` (or the given values) for the draw: uniform upload, or a constant attribute.
    // `reduced`: the program's no-colour-transform form is the one bound.
    void __update(display3D::Context3D& context, bool reduced = false);
    void updateWith_(display3D::Context3D& context, const T* values, int32_t count, bool reduced = false);
    void disable_(display3D::Context3D& context);

    // GL location: attribute index or uniform location; -1 when the program dropped it.
    int32_t index = -1;
    // Uniform location in the program's no-colour-transform form (attributes share `index`).
    int32_t reducedIndex_ = -1;
    std::string name;
    // The GLSL type name ("vec4", "mat4", "bool", ...).
    std::string type;
    runtime::Nullable<std::vector<T>> value;
    int32_t arrayLength_ = 1;
    bool isUniform_ = false;
    // Components of one element: 1 to 4 for scalars and vectors, 4, 9 or 16 for matrices.
    int32_t __length = 1;
    // Per-vertex data from a vertex buffer instead of one constant value.
    bool useArray_ = false;

private:
    runtime::Ref<wren::utils::ArrayBufferView> uniformMatrix_;
    std::vector<float> scratch_;
    std::vector<double> sentValues_;
};

using ShaderParameter_Bool = ShaderParameterOf<bool>;
using ShaderParameter_Float = ShaderParameterOf<double>;
using ShaderParameter_Int = ShaderParameterOf<int32_t>;

extern template class ShaderParameterOf<bool>;
extern template class ShaderParameterOf<double>;
extern template class ShaderParameterOf<int32_t>;

}  // namespace heron::display
