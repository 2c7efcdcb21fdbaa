// The HTTP request whose result is a decoded `wren.media.AudioBuffer` made from the fetched bytes;
// null when they cannot be decoded.
#pragma once

#include "wren/net/_HTTPRequest_Bytes.h"

namespace wren::net {

class _HTTPRequest_wren_media_AudioBuffer : public _HTTPRequest_Bytes {
    RUNTIME_CLASS(_HTTPRequest_wren_media_AudioBuffer);

public:
    explicit _HTTPRequest_wren_media_AudioBuffer(std::optional<std::string> uri = std::nullopt) : _HTTPRequest_Bytes(std::move(uri)) {}

    runtime::Value fromBytes(const runtime::Ref<utils::Bytes>& bytes) override;
};

}  // namespace wren::net
