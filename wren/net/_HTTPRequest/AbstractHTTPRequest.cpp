#include "wren/net/_HTTPRequest/AbstractHTTPRequest.h"

#include "wren/_internal/backend/native/NativeHTTPRequest.h"
#include "runtime/ClassInfo.h"

namespace wren::net::_HTTPRequest {

RUNTIME_REGISTER_CLASS(AbstractHTTPRequest, "wren.net._HTTPRequest.AbstractHTTPRequest", runtime::Object) {
    using R = AbstractHTTPRequest;
    c.field("contentType", &R::contentType);
    c.field("data", &R::data);
    c.field("enableResponseHeaders", &R::enableResponseHeaders);
    c.field("followRedirects", &R::followRedirects);
    c.field("formData", &R::formData);
    c.field("headers", &R::headers);
    c.field("method", &R::method);
    c.field("responseData", &R::responseData);
    c.field("responseHeaders", &R::responseHeaders);
    c.field("responseStatus", &R::responseStatus);
    c.field("timeout", &R::timeout);
    c.field("uri", &R::uri);
    c.field("userAgent", &R::userAgent);
    c.field("withCredentials", &R::withCredentials);
    c.field("manageCookies", &R::manageCookies);
    c.field("__backend", &R::__backend);
    c.constructor([](runtime::Args a) { return runtime::make<R>(runtime::arg<std::optional<std::string>>(a, 0)); });
}

AbstractHTTPRequest::AbstractHTTPRequest(std::optional<std::string> uri)
    : contentType("application/x-www-form-urlencoded"),
      formData(runtime::make<runtime::DynamicObject>()),
      headers(runtime::make<runtime::Array>()),
      method("GET"),
      uri(std::move(uri)),
      __backend(runtime::make<wren::_internal::backend::native::NativeHTTPRequest>()) {
    __backend->init(this);
}

// A load still under way keeps the backend, whose link back to this request reads null once it goes.
AbstractHTTPRequest::~AbstractHTTPRequest() = default;

}  // namespace wren::net::_HTTPRequest
