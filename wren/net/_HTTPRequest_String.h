// The HTTP request whose result is text: `load` fetches a local file or an http(s) address and
// completes with its contents decoded as UTF-8.
#pragma once

#include <optional>
#include <string>

#include "wren/app/Future.h"
#include "wren/net/_HTTPRequest/AbstractHTTPRequest.h"

namespace wren::net {

class _HTTPRequest_String : public _HTTPRequest::AbstractHTTPRequest {
    RUNTIME_CLASS(_HTTPRequest_String);

public:
    explicit _HTTPRequest_String(std::optional<std::string> uri = std::nullopt) : AbstractHTTPRequest(std::move(uri)) {}

    // Loads `uri` (or the request's own `uri` when it is null). Never throws: a failure arrives as
    // the future's error, the failure's text; `responseData` then holds the body received, if any.
    runtime::Ref<app::Future> load(const std::optional<std::string>& uri = std::nullopt);
};

}  // namespace wren::net
