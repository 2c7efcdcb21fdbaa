// Decoding PNG and JPEG pictures to straight (not premultiplied) RGBA, 4 bytes a pixel, rows top
// to bottom without padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace native::image {

struct DecodedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// Nothing when the bytes are not a whole PNG or JPEG picture, or when its pixels would not fit a
// byte buffer.
[[nodiscard]] std::optional<DecodedImage> decodeImage(const uint8_t* data, size_t length);
[[nodiscard]] std::optional<DecodedImage> decodePng(const uint8_t* data, size_t length);
[[nodiscard]] std::optional<DecodedImage> decodeJpeg(const uint8_t* data, size_t length);

}  // namespace native::image
