// The store of one picture's pixels: a byte view plus the numbers that say how to read it. Images,
// the pixel operations, the data views and bitmap data read and write its fields directly; a
// buffer is shared by reference and only clone() copies its bytes.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/graphics/PixelFormat.h"
#include "wren/utils/UInt8Array.h"

namespace wren::graphics {

// Its fields can be read and written by name, which is how the native decoder fills one.
class ImageBuffer : public runtime::Object {
    RUNTIME_CLASS(ImageBuffer);

public:
    // Holds `data` by reference; its length is not compared with the dimensions.
    explicit ImageBuffer(runtime::Ref<utils::UInt8Array> data = nullptr, int32_t width = 0, int32_t height = 0,
                         int32_t bitsPerPixel = 32, int32_t format = PixelFormat::RGBA32);

    // Same numbers and flags, and a byte store of its own starting at offset 0.
    [[nodiscard]] runtime::Ref<ImageBuffer> clone() const;

    [[nodiscard]] runtime::Ref<runtime::Object> get_src() const { return __srcCustom; }
    // Bytes per row: width × whole bytes per pixel (wraps as a 32-bit product would).
    [[nodiscard]] int32_t get_stride() const;

    int32_t bitsPerPixel = 32;
    runtime::Ref<utils::UInt8Array> data;
    int32_t format = PixelFormat::RGBA32;
    int32_t height = 0;
    bool premultiplied = false;
    bool transparent = true;
    int32_t width = 0;
    runtime::Ref<runtime::Object> __srcBitmapData;
    runtime::Ref<runtime::Object> __srcCanvas;
    runtime::Ref<runtime::Object> __srcContext;
    runtime::Ref<runtime::Object> __srcCustom;
};

}  // namespace wren::graphics
