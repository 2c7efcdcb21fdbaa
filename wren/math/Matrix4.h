// A 4 × 4 single-precision matrix held in a Float32Array of 16 elements, column-major (element
// 4·column + row; translation in 12, 13, 14). A Matrix4 is a handle: copying it shares the array.
// The hardware renderer loads each object's 2-D transform into elements 0, 1, 4, 5, 12 and 13,
// appends its projection and uploads the 16 values; none of that allocates.
#pragma once

#include <array>

#include "runtime/Ref.h"
#include "wren/utils/ArrayBufferView.h"

namespace wren::math {

class Matrix4 {
public:
    static constexpr std::array<double, 16> __identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Shares `data` when it holds exactly 16 elements; otherwise makes a new identity matrix and
    // leaves `data` untouched.
    explicit Matrix4(const runtime::Ref<utils::Float32Array>& data = nullptr);

    void identity();
    // Replaces this matrix by `matrix` × this: the argument's transformation applies after the
    // one already held. Appending a matrix to itself squares it.
    void append(const Matrix4& matrix);
    void createOrtho(double left, double right, double bottom, double top, double zNear, double zFar);

    // Element `index` (0 to 15) widened to double; TAError.RangeError outside that range.
    [[nodiscard]] double get(int32_t index) const;
    // Stores `value` rounded to single precision and returns it as passed.
    double set(int32_t index, double value);

    [[nodiscard]] const runtime::Ref<utils::Float32Array>& array() const noexcept { return __array; }

private:
    // Always 16 elements: checked when shared, made otherwise.
    runtime::Ref<utils::Float32Array> __array;
};

}  // namespace wren::math
