#include "finch/util/FinBitmapDataUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "heron/display/BitmapData.h"
#include "heron/geom/Matrix.h"
#include "runtime/ClassInfo.h"
#include "runtime/ImageLimit.h"
#include "runtime/Limits.h"

namespace finch::util {

runtime::Ref<heron::geom::Matrix> FinBitmapDataUtil::matrix = runtime::make<heron::geom::Matrix>();

namespace {
namespace rotation_detail {

int32_t cellOf(const heron::display::BitmapData& brush, bool autoBuffer) {
    const int32_t cell = std::max(brush.width, brush.height);
    return autoBuffer ? runtime::native::image_limit::coordinate(cell * 1.5) : cell;
}

// Columns and rows of a sheet of `frames` cells (at least 1), as near a square as they come.
std::pair<int32_t, int32_t> grid(int32_t frames) {
    const auto rows = static_cast<int32_t>(std::sqrt(static_cast<double>(frames)));
    return {static_cast<int32_t>(std::ceil(static_cast<double>(frames) / rows)), rows};
}

}  // namespace rotation_detail
}  // namespace

int32_t FinBitmapDataUtil::fittingRotations(const heron::display::BitmapData& brush, int32_t frames, bool autoBuffer) {
    // Zero frames would divide by zero; one frame is the nearest sheet that makes sense.
    using runtime::native::image_limit::MaxPixels;
    const auto cell = static_cast<uint64_t>(std::max(rotation_detail::cellOf(brush, autoBuffer), 1));
    // No more cells than the limit's pixels hold: the search below starts within a few rows of
    // the answer.
    const auto most = static_cast<int32_t>(std::min<uint64_t>(MaxPixels / (cell * cell), INT32_MAX));
    for (frames = std::min(std::max(frames, 1), most); frames > 0; --frames) {
        const auto [columns, rows] = rotation_detail::grid(frames);
        if (runtime::native::image_limit::fits(static_cast<uint64_t>(columns) * cell, static_cast<uint64_t>(rows) * cell))
            return frames;
    }
    return 0;
}

runtime::Ref<heron::display::BitmapData> FinBitmapDataUtil::generateRotations(heron::display::BitmapData& brush, int32_t frames,
                                                                             bool antiAliasing, bool autoBuffer) {
    frames = fittingRotations(brush, frames, autoBuffer);
    // Each frame is drawn on its own: however small the brush that lets the sheet fit, the frames
    // meet the object limit.
    runtime::limits::within(frames, runtime::limits::MaxObjects, "Rotation count");
    if (frames == 0) return runtime::make<heron::display::BitmapData>(0, 0, true, 0u);
    const int32_t cell = rotation_detail::cellOf(brush, autoBuffer);
    const auto [columns, rows] = rotation_detail::grid(frames);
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
    c.staticMethod("generateRotations", 4, [](Args a) {
        auto brush = runtime::argOr<runtime::Ref<heron::display::BitmapData>>(a, 0, nullptr);
        return Value(FinBitmapDataUtil::generateRotations(*brush, runtime::argOr(a, 1, 16), runtime::argOr(a, 2, false),
                                                          runtime::argOr(a, 3, false)));
    });
}
