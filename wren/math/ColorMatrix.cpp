#include "wren/math/ColorMatrix.h"

#include <cmath>
#include <string>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

namespace wren::math::_ColorMatrix {

using runtime::Ref;

namespace {
namespace color_matrix_detail {

Ref<utils::UInt8Array> fillTable(Ref<utils::UInt8Array>& table, const ColorMatrix& matrix, int32_t multiplierIndex,
                                 int32_t offsetIndex, int32_t first) {
    // Callers by name can hand over anything: the matrix is read, and a missing one refused, before
    // the table is touched.
    const double m = matrix->get(multiplierIndex);
    const double o = matrix->get(offsetIndex);
    if (!table) table = runtime::make<utils::UInt8Array>(256);
    uint8_t* out = table->data();
    if (first > 0) out[0] = 0;
    for (int32_t i = first; i < 256; ++i) {
        const int32_t v = runtime::toInt32(std::floor(static_cast<double>(i) * m + o * 255));
        out[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    return table;
}

}  // namespace color_matrix_detail
}  // namespace

Ref<utils::UInt8Array> ColorMatrix_Impl_::getRedTable(const ColorMatrix& matrix) {
    return color_matrix_detail::fillTable(__redTable, matrix, 0, 4, 0);
}
Ref<utils::UInt8Array> ColorMatrix_Impl_::getGreenTable(const ColorMatrix& matrix) {
    return color_matrix_detail::fillTable(__greenTable, matrix, 6, 9, 0);
}
Ref<utils::UInt8Array> ColorMatrix_Impl_::getBlueTable(const ColorMatrix& matrix) {
    return color_matrix_detail::fillTable(__blueTable, matrix, 12, 14, 0);
}
Ref<utils::UInt8Array> ColorMatrix_Impl_::getAlphaTable(const ColorMatrix& matrix) {
    return color_matrix_detail::fillTable(__alphaTable, matrix, 18, 19, 1);
}
runtime::Value ColorMatrix_Impl_::toPlatformColorTransform_(const ColorMatrix&) { return nullptr; }

RUNTIME_REGISTER_CLASS(ColorMatrix_Impl_, "wren.math._ColorMatrix.ColorMatrix_Impl_", runtime::Object) {
    using runtime::Args;
    auto matrixArg = [](Args a) { return runtime::arg<Ref<utils::Float32Array>>(a, 0); };
    c.staticMethod("getRedTable", 1, [matrixArg](Args a) { return runtime::Value(ColorMatrix_Impl_::getRedTable(matrixArg(a))); })
        .staticMethod("getGreenTable", 1, [matrixArg](Args a) { return runtime::Value(ColorMatrix_Impl_::getGreenTable(matrixArg(a))); })
        .staticMethod("getBlueTable", 1, [matrixArg](Args a) { return runtime::Value(ColorMatrix_Impl_::getBlueTable(matrixArg(a))); })
        .staticMethod("getAlphaTable", 1, [matrixArg](Args a) { return runtime::Value(ColorMatrix_Impl_::getAlphaTable(matrixArg(a))); })
        .staticMethod("toPlatformColorTransform_", 1, [matrixArg](Args a) { return ColorMatrix_Impl_::toPlatformColorTransform_(matrixArg(a)); });
    // The shared tables are listed among the statics but are not reachable by name.
    for (const char* name : {"__redTable", "__greenTable", "__blueTable", "__alphaTable"}) {
        c.staticField(name, [name]() -> runtime::Value { throw runtime::Exception("Invalid field:" + std::string(name)); });
    }
}

}  // namespace wren::math::_ColorMatrix
