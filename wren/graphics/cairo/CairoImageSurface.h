// A surface drawing straight into memory the program owns, usually an image's own pixels (bitmap
// data lays one over its image and caches it).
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
};

}  // namespace wren::graphics::cairo
