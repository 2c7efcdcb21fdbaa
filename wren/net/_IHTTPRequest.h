// What every HTTP request is to the display layer's URL loader: a handle whose settings and
// results it reaches by name (status, headers, response data).
#pragma once

namespace wren::net {

class _IHTTPRequest {
public:
    virtual ~_IHTTPRequest() = default;
};

}  // namespace wren::net
