#include "heron/geom/Matrix3D.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"
#include "runtime/ValueConversions.h"

namespace heron::geom {

namespace {
namespace matrix3d_detail {

runtime::Ref<_Vector::FloatVector> identityVector() {
    return runtime::make<_Vector::FloatVector>(0, false,
                                               std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

}  // namespace matrix3d_detail
}  // namespace

Matrix3D::Matrix3D(const _Vector::FloatVector* v) {
    if (v && v->get_length() == 16) {
        rawData = runtime::make<_Vector::FloatVector>(0, false, v->elements());
    } else {
        rawData = matrix3d_detail::identityVector();
    }
}

void Matrix3D::append(const Matrix3D& lhs) {
    std::array<double, 16> t{};
    std::array<double, 16> l{};
    for (int32_t i = 0; i < 16; ++i) {
        t[static_cast<size_t>(i)] = rawData->get(i);
        l[static_cast<size_t>(i)] = lhs.rawData->get(i);
    }
    for (size_t i = 0; i < 4; ++i) {
        for (size_t j = 0; j < 4; ++j) {
            const double value =
                t[4 * i] * l[j] + t[4 * i + 1] * l[4 + j] + t[4 * i + 2] * l[8 + j] + t[4 * i + 3] * l[12 + j];
            rawData->set(static_cast<int32_t>(4 * i + j), value);
        }
    }
}

void Matrix3D::appendTranslation(double x, double y, double z) {
    rawData->set(12, rawData->get(12) + x);
    rawData->set(13, rawData->get(13) + y);
    rawData->set(14, rawData->get(14) + z);
}

void Matrix3D::copyRawDataFrom(const _Vector::FloatVector& v, int32_t index, bool transposeFirst) {
    if (transposeFirst) transpose();
    // The index comes by name: counted wide, and never past what the raw data may grow to (one
    // more is RangeError there).
    const int64_t count = std::min<int64_t>(int64_t{v.get_length()} - index, runtime::limits::MaxElements + 1);
    for (int64_t i = 0; i < count; ++i) rawData->set(static_cast<int32_t>(i), v.get(static_cast<int32_t>(index + i)));
    if (transposeFirst) transpose();
}

void Matrix3D::identity() { rawData = matrix3d_detail::identityVector(); }

void Matrix3D::transpose() {
    const auto copy = rawData->copy();
    static constexpr int32_t to[12] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14};
    static constexpr int32_t from[12] = {4, 8, 12, 1, 9, 13, 2, 6, 14, 3, 7, 11};
    for (size_t i = 0; i < 12; ++i) rawData->set(to[i], copy->get(from[i]));
}

}  // namespace heron::geom

RUNTIME_REGISTER_CLASS(heron::geom::Matrix3D, "heron.geom.Matrix3D", runtime::Object) {
    using heron::_Vector::FloatVector;
    using heron::geom::Matrix3D;
    using runtime::Args;
    using runtime::Value;
    c.field("rawData", &Matrix3D::rawData);
    c.method("appendTranslation", &Matrix3D::appendTranslation)
        .method("identity", &Matrix3D::identity)
        .method("transpose", &Matrix3D::transpose);
    c.method("append", 1, [](Matrix3D& m, Args a) -> Value {
        m.append(*runtime::arg<runtime::Ref<Matrix3D>>(a, 0));
        return Value();
    });
    c.method("copyRawDataFrom", 3, [](Matrix3D& m, Args a) -> Value {
        m.copyRawDataFrom(*runtime::arg<runtime::Ref<FloatVector>>(a, 0), runtime::argOr<int32_t>(a, 1, 0),
                          runtime::argOr(a, 2, false));
        return Value();
    });
    c.constructor(
        [](Args a) { return runtime::make<Matrix3D>(runtime::argOr<runtime::Ref<FloatVector>>(a, 0, nullptr).get()); });
}
