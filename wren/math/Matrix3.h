// A 2-D affine transform held as nine single-precision numbers in a Float32Array, column-major:
// a, b, 0, c, d, 0, tx, ty, 1. A Matrix3 is a handle: copying it shares the array. The software
// renderers keep reusable ones and overwrite the six affine values for each transform.
#pragma once

#include <optional>

#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/math/CairoMatrix3.h"
#include "wren/utils/ArrayBufferView.h"

namespace wren::math {

class Matrix3 {
public:
    // A missing (null) argument takes its position's default.
    explicit Matrix3(std::optional<double> a = std::nullopt, std::optional<double> b = std::nullopt,
                     std::optional<double> c = std::nullopt, std::optional<double> d = std::nullopt,
                     std::optional<double> tx = std::nullopt, std::optional<double> ty = std::nullopt);

    // Writes the identity into the six affine elements; elements 2, 5 and 8 are left alone.
    void identity();

    // The six affine values, read widened to double and stored rounded to single precision.
    [[nodiscard]] double get_a() const { return element(0); }
    [[nodiscard]] double get_b() const { return element(1); }
    [[nodiscard]] double get_c() const { return element(3); }
    [[nodiscard]] double get_d() const { return element(4); }
    [[nodiscard]] double get_tx() const { return element(6); }
    [[nodiscard]] double get_ty() const { return element(7); }
    double set_a(double v) { return setElement(0, v); }
    double set_b(double v) { return setElement(1, v); }
    double set_c(double v) { return setElement(3, v); }
    double set_d(double v) { return setElement(4, v); }
    double set_tx(double v) { return setElement(6, v); }
    double set_ty(double v) { return setElement(7, v); }

    // The record the native library receives; built anew on every call.
    [[nodiscard]] runtime::Ref<CairoMatrix3> toCairoMatrix3() const;
    // From an object with fields "a", "b", "c", "d", "tx" and "ty"; a missing or null field takes
    // the constructor's default for its position.
    [[nodiscard]] static Matrix3 fromObject(const runtime::Value& object);

    [[nodiscard]] const runtime::Ref<utils::Float32Array>& array() const noexcept { return __array; }

    // A handle on an existing array of nine elements (shared); TAError.RangeError when it holds
    // fewer, a null array gives null.
    [[nodiscard]] static Matrix3 fromArray(runtime::Ref<utils::Float32Array> array);

private:
    struct Over {};
    Matrix3(Over, runtime::Ref<utils::Float32Array> array) : __array(std::move(array)) {}

    [[nodiscard]] double element(int32_t i) const { return __array->data()[i]; }
    double setElement(int32_t i, double v) {
        __array->data()[i] = static_cast<float>(v);
        return v;
    }

    // Always nine elements: made by the constructor and never replaced.
    runtime::Ref<utils::Float32Array> __array;
};

}  // namespace wren::math
