#include "wren/net/_HTTPRequest_Bytes.h"

#include "wren/_internal/backend/native/NativeHTTPRequest.h"
#include "wren/app/Promise.h"
#include "wren/net/_HTTPRequest/TypedLoad.h"
#include "runtime/ClassInfo.h"

namespace wren::net {

using runtime::Ref;
using runtime::Value;

RUNTIME_REGISTER_CLASS(_HTTPRequest_Bytes, "wren.net._HTTPRequest_Bytes", _HTTPRequest::AbstractHTTPRequest) {
    c.method("fromBytes", &_HTTPRequest_Bytes::fromBytes, runtime::mayBeNull<0>);
    c.method("load", &_HTTPRequest_Bytes::load);
    c.constructor([](runtime::Args a) { return runtime::make<_HTTPRequest_Bytes>(runtime::arg<std::optional<std::string>>(a, 0)); });
}

Value _HTTPRequest_Bytes::fromBytes(const Ref<utils::Bytes>& bytes) { return Value(bytes); }

Ref<app::Future> _HTTPRequest_Bytes::load(const std::optional<std::string>& address) {
    if (address) uri = address;
    auto promise = runtime::make<app::Promise>();
    _HTTPRequest::forwardLoad(this, __backend->loadData(uri, true, fileDecode()), promise,
                              [](_HTTPRequest_Bytes& self, const Value& delivered) {
                                  if (self.__backend && self.__backend->decoded) return self.fromDecoded(*self.__backend->decoded);
                                  return self.fromBytes(delivered.as<utils::Bytes>());
                              });
    return promise->future;
}

}  // namespace wren::net
