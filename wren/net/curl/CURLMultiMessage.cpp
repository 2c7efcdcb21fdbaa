#include "wren/net/curl/CURLMultiMessage.h"

#include "runtime/ClassInfo.h"

namespace wren::net::curl {

RUNTIME_REGISTER_CLASS(CURLMultiMessage, "wren.net.curl.CURLMultiMessage", runtime::Object) {
    c.field("curl", &CURLMultiMessage::curl).field("result", &CURLMultiMessage::result);
    c.constructor([](runtime::Args a) {
        return runtime::make<CURLMultiMessage>(runtime::arg<runtime::Ref<CURL>>(a, 0), runtime::arg<int32_t>(a, 1));
    });
}

}  // namespace wren::net::curl
