#include "wren/net/_HTTPRequest_wren_graphics_Image.h"

#include "wren/graphics/Image.h"
#include "runtime/ClassInfo.h"

namespace wren::net {

RUNTIME_REGISTER_CLASS(_HTTPRequest_wren_graphics_Image, "wren.net._HTTPRequest_wren_graphics_Image", _HTTPRequest_Bytes) {
    c.constructor([](runtime::Args a) { return runtime::make<_HTTPRequest_wren_graphics_Image>(runtime::arg<std::optional<std::string>>(a, 0)); });
    c.method("fromBytes", &_HTTPRequest_wren_graphics_Image::fromBytes);
}

runtime::Value _HTTPRequest_wren_graphics_Image::fromBytes(const runtime::Ref<utils::Bytes>& bytes) { return runtime::Value(graphics::Image::fromBytes(bytes)); }

_HTTPRequest::FileDecode _HTTPRequest_wren_graphics_Image::fileDecode() const {
    return [](const runtime::Ref<utils::Bytes>& bytes) { return runtime::Value(graphics::Image::decodeBuffer(bytes)); };
}

runtime::Value _HTTPRequest_wren_graphics_Image::fromDecoded(const runtime::Value& decoded) {
    return runtime::Value(graphics::Image::fromDecodedBuffer(decoded.as<graphics::ImageBuffer>()));
}

}  // namespace wren::net
