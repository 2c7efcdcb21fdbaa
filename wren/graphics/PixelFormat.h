// The byte orders an image buffer can keep its pixels in. A colour value "in a format" is the
// pixel's four bytes in memory order read as one 32-bit integer, most significant byte first.
#pragma once

#include <cstdint>

namespace wren::graphics {

struct PixelFormat {
    static constexpr int32_t RGBA32 = 0;  // bytes R G B A, colour 0xRRGGBBAA
    static constexpr int32_t ARGB32 = 1;  // bytes A R G B, colour 0xAARRGGBB
    static constexpr int32_t BGRA32 = 2;  // bytes B G R A, colour 0xBBGGRRAA
};

}  // namespace wren::graphics
