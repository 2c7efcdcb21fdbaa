// The current GL target's pixels as 0xRRGGBB, the top row first, for tests that read back what a
// window is about to present.
#pragma once

#include <cstdint>

#include "NativeEntryCall.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/DataPointer.h"

namespace testsupport {

// Writes width × height pixels into `out`, row by row from the top.
inline void readBackRGB(int32_t width, int32_t height, int32_t* out) {
    auto bytes = wren::utils::ArrayBufferView::_new(width * height * 4, wren::utils::ArrayBufferView::UInt8);
    nativeEntry<"iiiiiidv">("wren_gl_read_pixels")(0, 0, width, height, 0x1908, 0x1401,
                                                   wren::utils::DataPointer::fromArrayBufferView(bytes).toFloat());
    const uint8_t* p = bytes->bytes();
    // GL rows run from the bottom.
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* q = p + ((height - 1 - y) * width + x) * 4;
            out[y * width + x] = (q[0] << 16) | (q[1] << 8) | q[2];
        }
    }
}

}  // namespace testsupport
