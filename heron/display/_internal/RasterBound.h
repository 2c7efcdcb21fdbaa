// How large a raster of vector graphics or text a display renderer draws for the target it draws
// into. Drawn at the density it is shown at, a raster more than RasterPerTarget times its target's
// size shows most of itself off the target, so past that it is drawn less dense and stretched:
// what a scale written anywhere above it costs is a frame's work, not the picture limit's 256 MB
// for every field redrawn. A floor keeps small targets from blurring what they show of a large
// drawing, and is all a renderer draws before it knows its target.
#pragma once

#include <algorithm>
#include <cstdint>

#include "runtime/ImageLimit.h"

namespace heron::display::_internal {

inline constexpr uint64_t RasterPerTarget = 16;
inline constexpr uint64_t RasterFloorPixels = uint64_t{1} << 22;
static_assert(RasterFloorPixels <= runtime::native::image_limit::MaxPixels);

// The most pixels a raster drawn for a target of `targetPixels` holds (0: a target not known yet).
[[nodiscard]] constexpr uint64_t rasterPixels(uint64_t targetPixels) noexcept {
    using runtime::native::image_limit::MaxPixels;
    if (targetPixels >= MaxPixels / RasterPerTarget) return MaxPixels;
    return std::max(targetPixels * RasterPerTarget, RasterFloorPixels);
}

}  // namespace heron::display::_internal
