// The HTTP request whose result is a `wren.text.Font` made from the fetched bytes;
// null when they hold no font face.
#pragma once

#include "wren/net/_HTTPRequest_Bytes.h"

namespace wren::net {

class _HTTPRequest_wren_text_Font : public _HTTPRequest_Bytes {
    RUNTIME_CLASS(_HTTPRequest_wren_text_Font);

public:
    explicit _HTTPRequest_wren_text_Font(std::optional<std::string> uri = std::nullopt) : _HTTPRequest_Bytes(std::move(uri)) {}

    runtime::Value fromBytes(const runtime::Ref<utils::Bytes>& bytes) override;
};

}  // namespace wren::net
