#include "wren/math/Matrix3.h"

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

}  // namespace wren::math
