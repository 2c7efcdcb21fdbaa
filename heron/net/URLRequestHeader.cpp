#include "heron/net/URLRequestHeader.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::net::URLRequestHeader, "heron.net.URLRequestHeader", runtime::Object) {
    using heron::net::URLRequestHeader;
    c.field("name", &URLRequestHeader::name).field("value", &URLRequestHeader::value);
    c.constructor([](runtime::Args a) {
        return runtime::make<URLRequestHeader>(runtime::arg<std::optional<std::string>>(a, 0),
                                               runtime::arg<std::optional<std::string>>(a, 1));
    });
}
