#include "heron/net/URLRequest.h"

#include "heron/net/URLRequestDefaults.h"
#include "heron/net/URLRequestHeader.h"
#include "runtime/ClassInfo.h"

namespace heron::net {

URLRequest::URLRequest(const std::optional<std::string>& url)
    : followRedirects(URLRequestDefaults::followRedirects),
      idleTimeout(URLRequestDefaults::idleTimeout > 0 ? URLRequestDefaults::idleTimeout : 30000.0),
      manageCookies(URLRequestDefaults::manageCookies),
      url(url),
      userAgent(URLRequestDefaults::userAgent) {}

}  // namespace heron::net

RUNTIME_REGISTER_CLASS(heron::net::URLRequest, "heron.net.URLRequest", runtime::Object) {
    using heron::net::URLRequest;
    c.field("contentType", &URLRequest::contentType)
        .field("data", &URLRequest::data)
        .field("followRedirects", &URLRequest::followRedirects)
        .field("idleTimeout", &URLRequest::idleTimeout)
        .field("manageCookies", &URLRequest::manageCookies)
        .field("withCredentials", &URLRequest::withCredentials)
        .field("method", &URLRequest::method)
        .field("requestHeaders", &URLRequest::requestHeaders)
        .field("url", &URLRequest::url)
        .field("userAgent", &URLRequest::userAgent);
    c.constructor([](runtime::Args a) { return runtime::make<URLRequest>(runtime::arg<std::optional<std::string>>(a, 0)); });
}
