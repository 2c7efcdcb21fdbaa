#include "finch/util/FinBitmapDataUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "heron/display/BitmapData.h"
#include "heron/geom/Matrix.h"
#include "runtime/ClassInfo.h"

namespace finch::util {

runtime::Ref<heron::geom::Matrix> FinBitmapDataUtil::matrix = runtime::make<heron::geom::Matrix>();

runtime::Ref<heron::display::BitmapData> FinBitmapDataUtil::generateRotations(heron::display::BitmapData& brush, int32_t frames,
                                                                             bool antiAliasing, bool autoBuffer) {
    // Zero frames would divide by zero below; one frame is the nearest sheet that makes sense.
    frames = std::max(frames, 1);
    int32_t cell = std::max(brush.width, brush.height);
    if (autoBuffer) cell = static_cast<int32_t>(cell * 1.5);
    const auto rows = static_cast<int32_t>(std::sqrt(static_cast<double>(frames)));
    const auto columns = static_cast<int32_t>(std::ceil(static_cast<double>(frames) / rows));
    const double step = 360.0 / frames;

    auto result = runtime::make<heron::display::BitmapData>(columns * cell, rows * cell, true, 0u);
    const auto halfWidth = static_cast<int32_t>(brush.width * 0.5);
    const auto halfHeight = static_cast<int32_t>(brush.height * 0.5);
    const auto middle = static_cast<int32_t>(cell * 0.5);
    double angle = 0;
    if (rows < 1) return result;

    int32_t y = middle;
    for (int32_t row = 0; row < rows; ++row, y += cell) {
        int32_t x = middle;
        for (int32_t column = 0; column < columns; ++column, x += cell) {
            matrix->identity();
            matrix->translate(-halfWidth, -halfHeight);
            matrix->rotate(angle * std::numbers::pi / 180);
            matrix->translate(x, y);
            angle += step;
            result->draw(&brush, matrix.get(), nullptr, std::nullopt, nullptr, antiAliasing);
        }
    }
    return result;
}

}  // namespace finch::util

RUNTIME_REGISTER_CLASS(finch::util::FinBitmapDataUtil, "finch.util.FinBitmapDataUtil", runtime::Object) {
    using finch::util::FinBitmapDataUtil;
    using runtime::Args;
    using runtime::Value;
    c.staticField("matrix", &FinBitmapDataUtil::matrix);
    c.staticMethod("generateRotations", [](Args a) {
        auto brush = runtime::strictCast<heron::display::BitmapData>(runtime::arg<Value>(a, 0));
        if (!brush) throw runtime::Exception("Null Object Reference");
        return Value(FinBitmapDataUtil::generateRotations(*brush, runtime::argOr(a, 1, 16), runtime::argOr(a, 2, false),
                                                          runtime::argOr(a, 3, false)));
    });
}
