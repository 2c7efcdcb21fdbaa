// The HTTP request whose result is a decoded `wren.graphics.Image` made from the fetched bytes;
// null when they do not decode. A local file is decoded on the file worker, so that large pictures
// leave the main thread free to draw; the image itself is made on the main thread.
#pragma once

#include "wren/net/_HTTPRequest_Bytes.h"

namespace wren::net {

class _HTTPRequest_wren_graphics_Image : public _HTTPRequest_Bytes {
    RUNTIME_CLASS(_HTTPRequest_wren_graphics_Image);

public:
    explicit _HTTPRequest_wren_graphics_Image(std::optional<std::string> uri = std::nullopt) : _HTTPRequest_Bytes(std::move(uri)) {}

    runtime::Value fromBytes(const runtime::Ref<utils::Bytes>& bytes) override;
    [[nodiscard]] _HTTPRequest::FileDecode fileDecode() const override;
    runtime::Value fromDecoded(const runtime::Value& decoded) override;
};

}  // namespace wren::net
