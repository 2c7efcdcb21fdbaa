#include "wren/math/Matrix3.h"

#include "runtime/ClassInfo.h"

namespace wren::math {

Matrix3::Matrix3(std::optional<double> a, std::optional<double> b, std::optional<double> c, std::optional<double> d,
                 std::optional<double> tx, std::optional<double> ty) {
    const double values[9] = {a.value_or(1), b.value_or(0), 0, c.value_or(0), d.value_or(1), 0,
                              tx.value_or(0), ty.value_or(0), 1};
    __array = runtime::make<utils::Float32Array>(std::span<const double>(values));
}

void Matrix3::identity() {
    setElement(0, 1);
    setElement(1, 0);
    setElement(3, 0);
    setElement(4, 1);
    setElement(6, 0);
    setElement(7, 0);
}

runtime::Ref<CairoMatrix3> Matrix3::toCairoMatrix3() const {
    return runtime::make<CairoMatrix3>(get_a(), get_b(), get_c(), get_d(), get_tx(), get_ty());
}

Matrix3 Matrix3::fromObject(const runtime::Value& object) {
    auto field = [&](const char* name) -> std::optional<double> {
        if (object.isNull()) return std::nullopt;
        const runtime::Value v = object.field(name);
        if (v.isNull()) return std::nullopt;
        return v.toFloat();
    };
    return Matrix3(field("a"), field("b"), field("c"), field("d"), field("tx"), field("ty"));
}

namespace {
namespace matrix3_reflection {

// The matrix operations by name: a matrix travels as its Float32Array.
class Matrix3_Impl_ : public runtime::Object {
    RUNTIME_CLASS(Matrix3_Impl_);
};

}  // namespace matrix3_reflection
}  // namespace

Matrix3 Matrix3::fromArray(runtime::Ref<utils::Float32Array> array) {
    array->checkRange(0, 9);
    return Matrix3(Over{}, std::move(array));
}

RUNTIME_REGISTER_CLASS(matrix3_reflection::Matrix3_Impl_, "wren.math._Matrix3.Matrix3_Impl_", runtime::Object) {
    c.staticMethod("_new", 6, [](runtime::Args a) {
        auto at = [&](size_t i) { return runtime::arg<std::optional<double>>(a, i); };
        return runtime::Value(Matrix3(at(0), at(1), at(2), at(3), at(4), at(5)).array());
    });
    c.staticMethod("identity", 1, [](runtime::Args a) {
        Matrix3::fromArray(runtime::arg<runtime::Ref<utils::Float32Array>>(a, 0)).identity();
        return runtime::Value();
    });
}

}  // namespace wren::math
