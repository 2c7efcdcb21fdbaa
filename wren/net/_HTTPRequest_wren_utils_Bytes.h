// The HTTP request whose result is a `wren.utils.Bytes` made from the fetched bytes: a new
// buffer over the same storage.
#pragma once

#include "wren/net/_HTTPRequest_Bytes.h"

namespace wren::net {

class _HTTPRequest_wren_utils_Bytes : public _HTTPRequest_Bytes {
    RUNTIME_CLASS(_HTTPRequest_wren_utils_Bytes);

public:
    explicit _HTTPRequest_wren_utils_Bytes(std::optional<std::string> uri = std::nullopt) : _HTTPRequest_Bytes(std::move(uri)) {}

    runtime::Value fromBytes(const runtime::Ref<utils::Bytes>& bytes) override;
};

}  // namespace wren::net
