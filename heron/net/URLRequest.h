// The description of a network or file request: address, method, body, extra headers and the
// transfer options, some taken from URLRequestDefaults when the request is made. The URL loader
// turns it into an application-layer HTTP request; sounds and the library entry read its address.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::net {

class URLRequestHeader;

class URLRequest : public runtime::Object {
    RUNTIME_CLASS(URLRequest);

    explicit URLRequest(const std::optional<std::string>& url = std::nullopt);

    runtime::Nullable<std::string> contentType;
    // Bytes, a plain object of form fields, or any value sent as its text.
    runtime::Value data;
    bool followRedirects = true;
    double idleTimeout = 30000;
    bool manageCookies = true;
    bool withCredentials = false;
    std::string method = "GET";
    std::vector<runtime::Ref<URLRequestHeader>> requestHeaders;
    runtime::Nullable<std::string> url;
    runtime::Nullable<std::string> userAgent;
};

}  // namespace heron::net
