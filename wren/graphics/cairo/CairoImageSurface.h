// A surface drawing straight into memory the program owns, usually an image's own pixels (bitmap
// data lays one over its image and caches it). The memory is lent to the native layer for as
// long as a handle on the surface lives; dropping the last handle withdraws it, and the surface
// then stops touching it.
#pragma once

#include <cstdint>

#include "runtime/Ref.h"
#include "wren/graphics/Image.h"
#include "wren/graphics/cairo/CairoSurface.h"

namespace wren::graphics::cairo {

class CairoImageSurface : public CairoSurface {
public:
    CairoImageSurface() = default;
    explicit CairoImageSurface(runtime::Value handle) : CairoSurface(std::move(handle)) {}

    // `data` is a pixel address (a data pointer's value); `format` 0 is ARGB32, premultiplied,
    // one native-endian word per pixel. The memory must already be lent to the native layer.
    static CairoImageSurface create(double data, int32_t format, int32_t width, int32_t height, int32_t stride);
    // Over the image's pixels in place, in whatever layout the image holds them.
    static CairoImageSurface fromImage(const runtime::Ref<Image>& image);

    static int32_t get_width(const CairoImageSurface& surface);
    static int32_t get_height(const CairoImageSurface& surface);

    // Keeps the lent pixels alive and lent while this handle (or a copy) lives.
    runtime::Ref<runtime::Object> __pixelLoan;
};

}  // namespace wren::graphics::cairo
