// Small images for the pixel tests: made blank in a chosen format and premultiplication state,
// written and read as straight 0xRRGGBBAA colours through the packed colour type.
#pragma once

#include <cstring>
#include <vector>

#include "wren/graphics/Image.h"
#include "wren/math/RGBA.h"

namespace image_fixtures {

using runtime::Ref;
using wren::graphics::Image;

struct PixelState {
    int32_t format;
    bool premultiplied;
};

inline const PixelState kPixelStates[] = {{0, false}, {0, true}, {1, false}, {1, true}, {2, false}, {2, true}};

inline Ref<Image> blankImage(int32_t w, int32_t h, PixelState state = {0, false}, bool transparent = true) {
    auto image = runtime::make<Image>(nullptr, 0, 0, w, h);
    image->buffer->format = state.format;
    image->buffer->premultiplied = state.premultiplied;
    image->buffer->transparent = transparent;
    return image;
}

inline uint8_t* pixelBytes(const Image& image, int32_t x, int32_t y) {
    return image.buffer->data->bytes() + (static_cast<size_t>(y) * image.buffer->width + x) * 4;
}

inline void putPixel(const Image& image, int32_t x, int32_t y, uint32_t straight) {
    wren::math::RGBA(straight).writePixel(pixelBytes(image, x, y), image.buffer->format, image.buffer->premultiplied);
}

inline uint32_t pixelAt(Image& image, int32_t x, int32_t y) { return static_cast<uint32_t>(image.getPixel32(x, y)); }

inline std::vector<uint8_t> allBytes(const Image& image) {
    const auto& d = *image.buffer->data;
    return {d.bytes(), d.bytes() + d.byteLength};
}

inline void fillPattern(const Image& image, uint32_t seed) {
    for (int32_t y = 0; y < image.buffer->height; ++y)
        for (int32_t x = 0; x < image.buffer->width; ++x)
            putPixel(image, x, y, ((seed + static_cast<uint32_t>(x) * 16 + static_cast<uint32_t>(y)) << 8) | 0xFF);
}

}  // namespace image_fixtures
