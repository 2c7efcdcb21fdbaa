#include "wren/graphics/ImageBuffer.h"

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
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

RUNTIME_REGISTER_CLASS(ImageBuffer, "wren.graphics.ImageBuffer", runtime::Object) {
    c.field("bitsPerPixel", &ImageBuffer::bitsPerPixel)
        .field("data", &ImageBuffer::data)
        .field("format", &ImageBuffer::format)
        .field("height", &ImageBuffer::height)
        .field("premultiplied", &ImageBuffer::premultiplied)
        .field("transparent", &ImageBuffer::transparent)
        .field("width", &ImageBuffer::width)
        .field("__srcBitmapData", &ImageBuffer::__srcBitmapData)
        .field("__srcCanvas", &ImageBuffer::__srcCanvas)
        .field("__srcContext", &ImageBuffer::__srcContext)
        .field("__srcCustom", &ImageBuffer::__srcCustom);
    c.property("src", &ImageBuffer::get_src, nullptr).property("stride", &ImageBuffer::get_stride, nullptr);
    c.method("clone", &ImageBuffer::clone).method("get_src", &ImageBuffer::get_src).method("get_stride", &ImageBuffer::get_stride);
    c.constructor([](runtime::Args a) {
        return runtime::make<ImageBuffer>(runtime::argOr<runtime::Ref<utils::UInt8Array>>(a, 0, nullptr),
                                          runtime::argOr<int32_t>(a, 1, 0), runtime::argOr<int32_t>(a, 2, 0),
                                          runtime::argOr<int32_t>(a, 3, 32), runtime::argOr<int32_t>(a, 4, PixelFormat::RGBA32));
    });
}

}  // namespace wren::graphics
