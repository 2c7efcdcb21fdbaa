#include "wren/net/_HTTPRequest_wren_utils_Bytes.h"

#include "wren/utils/Bytes.h"
#include "runtime/ClassInfo.h"

namespace wren::net {

RUNTIME_REGISTER_CLASS(_HTTPRequest_wren_utils_Bytes, "wren.net._HTTPRequest_wren_utils_Bytes", _HTTPRequest_Bytes) {
    c.constructor([](runtime::Args a) { return runtime::make<_HTTPRequest_wren_utils_Bytes>(runtime::arg<std::optional<std::string>>(a, 0)); });
    c.method("fromBytes", &_HTTPRequest_wren_utils_Bytes::fromBytes);
}

runtime::Value _HTTPRequest_wren_utils_Bytes::fromBytes(const runtime::Ref<utils::Bytes>& bytes) { return runtime::Value(utils::Bytes::fromBytes(bytes)); }

}  // namespace wren::net
