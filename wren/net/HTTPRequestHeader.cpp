#include "wren/net/HTTPRequestHeader.h"

#include "runtime/ClassInfo.h"

namespace wren::net {

RUNTIME_REGISTER_CLASS(HTTPRequestHeader, "wren.net.HTTPRequestHeader", runtime::Object) {
    c.field("name", &HTTPRequestHeader::name).field("value", &HTTPRequestHeader::value);
    c.constructor([](runtime::Args a) {
        return runtime::make<HTTPRequestHeader>(runtime::arg<std::optional<std::string>>(a, 0),
                                                runtime::arg<std::optional<std::string>>(a, 1));
    });
}

}  // namespace wren::net
