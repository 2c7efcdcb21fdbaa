#include "wren/net/_HTTPRequest_String.h"

#include "wren/_internal/backend/native/NativeHTTPRequest.h"
#include "wren/app/Promise.h"
#include "wren/net/_HTTPRequest/TypedLoad.h"
#include "runtime/ClassInfo.h"

namespace wren::net {

RUNTIME_REGISTER_CLASS(_HTTPRequest_String, "wren.net._HTTPRequest_String", _HTTPRequest::AbstractHTTPRequest) {
    c.method("load", &_HTTPRequest_String::load);
    c.constructor([](runtime::Args a) { return runtime::make<_HTTPRequest_String>(runtime::arg<std::optional<std::string>>(a, 0)); });
}

runtime::Ref<app::Future> _HTTPRequest_String::load(const std::optional<std::string>& address) {
    if (address) uri = address;
    auto promise = runtime::make<app::Promise_String>();
    _HTTPRequest::forwardLoad(this, __backend->loadText(uri), promise,
                              [](_HTTPRequest_String&, const runtime::Value& delivered) { return delivered; });
    return promise->future;
}

}  // namespace wren::net
