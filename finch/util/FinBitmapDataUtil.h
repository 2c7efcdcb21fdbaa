// Bakes a sheet of rotated copies of a bitmap, the source of the sprites' pre-rotated graphics:
// frame k shows the brush turned by k * 360 / frames degrees, centred in its square cell, the
// cells filling the sheet row by row.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::display {
class BitmapData;
}
namespace heron::geom {
class Matrix;
}

namespace finch::util {

class FinBitmapDataUtil : public runtime::Object {
    RUNTIME_CLASS(FinBitmapDataUtil);
    FinBitmapDataUtil() = delete;

    // A frame count below 1 is taken as 1. With `autoBuffer` the cells are half as large again, so
    // that the corners of a turned brush stay inside them. A sheet is never larger than a bitmap
    // can be: it holds fewer frames then (fittingRotations), and none when not even one fits. More
    // frames than the object limit that still fit are refused.
    [[nodiscard]] static runtime::Ref<heron::display::BitmapData> generateRotations(heron::display::BitmapData& brush,
                                                                                  int32_t frames = 16, bool antiAliasing = false,
                                                                                  bool autoBuffer = false);
    // The most frames, up to `frames` (at least 1 asked), whose sheet fits the bitmap limit;
    // 0 when a single cell does not.
    [[nodiscard]] static int32_t fittingRotations(const heron::display::BitmapData& brush, int32_t frames,
                                                  bool autoBuffer = false);

    // Scratch for each cell's placement.
    static runtime::Ref<heron::geom::Matrix> matrix;
};

}  // namespace finch::util
