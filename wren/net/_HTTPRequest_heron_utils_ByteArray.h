// The HTTP request whose result is the display layer's byte array (`heron.utils.ByteArray`) made
// from the fetched bytes, sharing their storage.
#pragma once

#include "wren/net/_HTTPRequest_Bytes.h"

namespace wren::net {

class _HTTPRequest_heron_utils_ByteArray : public _HTTPRequest_Bytes {
    RUNTIME_CLASS(_HTTPRequest_heron_utils_ByteArray);

public:
    explicit _HTTPRequest_heron_utils_ByteArray(std::optional<std::string> uri = std::nullopt) : _HTTPRequest_Bytes(std::move(uri)) {}

    runtime::Value fromBytes(const runtime::Ref<utils::Bytes>& bytes) override;
};

}  // namespace wren::net
