#include "runtime/ImageLimit.h"

#include <algorithm>
#include <cmath>

namespace runtime::native::image_limit {

Size fit(double width, double height, Fit how, double margin, uint64_t maxPixels) noexcept {
    maxPixels = std::min(maxPixels, MaxPixels);
    const double longest = static_cast<double>(MaxSide) - margin;
    const auto held = [longest](double side) { return side > longest ? longest : side; };
    // An empty picture has no pixels to count, and an endless side no proportions to keep.
    if (!(width > 0) || !(height > 0)) return {held(width), held(height)};
    if (std::isinf(width)) width = longest;
    if (std::isinf(height)) height = longest;
    const auto raster = [margin](double side) { return static_cast<uint64_t>(std::ceil(side + margin)); };
    const auto fitting = [&](double w, double h) {
        const uint64_t rw = raster(w), rh = raster(h);
        return fits(rw, rh) && rw * rh <= maxPixels;
    };
    if (fitting(width, height)) return {width, height};
    if (how != Fit::Proportions) {
        width = held(width);
        height = held(height);
        if (fitting(width, height)) return {width, height};
        if (how == Fit::Crop) {
            height = std::floor(static_cast<double>(maxPixels / raster(width))) - margin;
            return {width, height};
        }
    }
    // The scale both the side limit and the pixel count allow, then a pixel less on the longer
    // side at a time while the rounded raster is still over.
    double scale = std::min({longest / width, longest / height,
                             std::sqrt(static_cast<double>(maxPixels) / ((width + margin) * (height + margin)))});
    const double step = 1 / std::max(width, height);
    // Ends: each pass takes a pixel off the longer side, which the scale holds to `longest`.
    while (scale > 0 && !fitting(width * scale, height * scale)) scale = std::max(scale - step, 0.0);
    return {width * scale, height * scale};
}

}  // namespace runtime::native::image_limit
