#include "heron/net/URLRequestDefaults.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::net::URLRequestDefaults, "heron.net.URLRequestDefaults", runtime::Object) {
    using heron::net::URLRequestDefaults;
    c.staticField("followRedirects", &URLRequestDefaults::followRedirects)
        .staticField("idleTimeout", &URLRequestDefaults::idleTimeout)
        .staticField("manageCookies", &URLRequestDefaults::manageCookies)
        .staticField("userAgent", &URLRequestDefaults::userAgent);
}
