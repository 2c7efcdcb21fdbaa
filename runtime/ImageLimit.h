// The largest picture either side of the native seam makes: a side that a texture can hold, and
// 256 MB of pixels. The image decoders refuse a larger one from its header, bitmap data before
// allocating it; whatever the program sizes for itself (a game, a raster of vector graphics or
// text, a surface to test hits on) is brought within it by `fit`, the one rule for doing so.
#pragma once

#include <cstdint>

#include "runtime/Limits.h"

namespace runtime::native::image_limit {

inline constexpr uint64_t MaxSide = 16384;
inline constexpr uint64_t MaxPixels = uint64_t{1} << 26;
// A byte store a caller sizes holds whatever the image code can fill, and no more.
static_assert(static_cast<uint64_t>(runtime::limits::MaxBytes) == MaxPixels * 4,
              "runtime::limits::MaxBytes is the bytes of the largest picture");

[[nodiscard]] constexpr bool fits(uint64_t width, uint64_t height) noexcept {
    return width <= MaxSide && height <= MaxSide && width * height <= MaxPixels;
}

// How far from a surface's origin a pixel coordinate (an edge, a position, a scroll) lies once it
// is an int: thousands of sides past any surface either way, and little enough that sums and
// differences of a few coordinates cannot overflow.
inline constexpr int32_t MaxCoordinate = 1 << 28;

// A pixel coordinate or size as an int, held within ±MaxCoordinate; NaN gives 0.
[[nodiscard]] inline int32_t coordinate(double v) noexcept { return clampToInt32(v, -MaxCoordinate, MaxCoordinate); }

// What a size past the limit gives up to come within it.
enum class Fit {
    // Both sides shrink by one scale: the picture keeps its proportions (a game's screen, shown
    // scaled up to the stage).
    Proportions,
    // Each side is held to the side limit on its own, then both shrink by one scale: a raster
    // whose sides are each stretched back to their place.
    Sides,
    // Each side is held to the side limit, then the height is cut: the picture is drawn from its
    // top left as far as a bitmap reaches (text that runs on far past the screen).
    Crop,
};

struct Size {
    double width = 0;
    double height = 0;
};

// `width` x `height` brought within the limit as `how` says, for a raster of ceil(side + margin)
// pixels a side: unchanged when that fits, else as large as fits and never larger on either side.
// A size with a side that is not above 0 has no pixels: only its other side is held. `maxPixels`
// holds the raster to fewer pixels than the limit (never more).
[[nodiscard]] Size fit(double width, double height, Fit how, double margin = 0,
                       uint64_t maxPixels = MaxPixels) noexcept;

}  // namespace runtime::native::image_limit
