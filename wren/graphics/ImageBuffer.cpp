#include "wren/graphics/ImageBuffer.h"

#include "wren/_internal/graphics/ByteViews.h"

namespace wren::graphics {

ImageBuffer::ImageBuffer(runtime::Ref<utils::UInt8Array> data, int32_t width, int32_t height, int32_t bitsPerPixel,
                         int32_t format)
    : bitsPerPixel(bitsPerPixel), data(std::move(data)), format(format), height(height), width(width) {}

runtime::Ref<ImageBuffer> ImageBuffer::clone() const {
    auto copy = runtime::make<ImageBuffer>(data, width, height, bitsPerPixel);
    if (data) copy->data = _internal::graphics::ByteViews::copyFromStoreStart(*data);
    copy->format = format;
    copy->premultiplied = premultiplied;
    copy->transparent = transparent;
    return copy;
}

int32_t ImageBuffer::get_stride() const {
    const int64_t bytesPerPixel = static_cast<int64_t>(static_cast<double>(bitsPerPixel) * 0.125);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(width) * bytesPerPixel));
}

}  // namespace wren::graphics
