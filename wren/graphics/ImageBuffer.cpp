#include "wren/graphics/ImageBuffer.h"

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

void ImageBuffer::setField(std::string_view name, const runtime::Value& value) {
    if (name == "bitsPerPixel") bitsPerPixel = value.toInt32();
    else if (name == "data") data = value.as<utils::UInt8Array>();
    else if (name == "format") format = value.toInt32();
    else if (name == "height") height = value.toInt32();
    else if (name == "premultiplied") premultiplied = value.toBool();
    else if (name == "transparent") transparent = value.toBool();
    else if (name == "width") width = value.toInt32();
    else if (name == "__srcBitmapData") __srcBitmapData = value.asObject();
    else if (name == "__srcCanvas") __srcCanvas = value.asObject();
    else if (name == "__srcContext") __srcContext = value.asObject();
    else if (name == "__srcCustom") __srcCustom = value.asObject();
    else throw runtime::Exception("Invalid field:" + std::string(name));
}

runtime::Value ImageBuffer::field(std::string_view name) const {
    if (name == "bitsPerPixel") return bitsPerPixel;
    if (name == "data") return runtime::Value(data);
    if (name == "format") return format;
    if (name == "height") return height;
    if (name == "premultiplied") return premultiplied;
    if (name == "transparent") return transparent;
    if (name == "width") return width;
    if (name == "__srcBitmapData") return runtime::Value(__srcBitmapData);
    if (name == "__srcCanvas") return runtime::Value(__srcCanvas);
    if (name == "__srcContext") return runtime::Value(__srcContext);
    if (name == "__srcCustom" || name == "src") return runtime::Value(__srcCustom);
    if (name == "stride") return get_stride();
    return {};
}

}  // namespace wren::graphics
