#include "wren/net/_HTTPRequestErrorResponse.h"

#include "runtime/ClassInfo.h"

namespace wren::net {

RUNTIME_REGISTER_CLASS(_HTTPRequestErrorResponse, "wren.net._HTTPRequestErrorResponse", runtime::Object) {
    c.field("error", &_HTTPRequestErrorResponse::error).field("responseData", &_HTTPRequestErrorResponse::responseData);
    c.constructor([](runtime::Args a) {
        return runtime::make<_HTTPRequestErrorResponse>(runtime::arg<runtime::Value>(a, 0), runtime::arg<runtime::Value>(a, 1));
    });
}

}  // namespace wren::net
