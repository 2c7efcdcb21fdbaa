// Process-wide defaults that every new URL request copies when it is made.
#pragma once

#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"

namespace heron::net {

class URLRequestDefaults : public runtime::Object {
    RUNTIME_CLASS(URLRequestDefaults);

    URLRequestDefaults() = delete;

    static inline bool followRedirects = true;
    // Milliseconds; 0 or below means the requests' own 30000.
    static inline double idleTimeout = 0;
    static inline bool manageCookies = true;
    static inline runtime::Nullable<std::string> userAgent;
};

}  // namespace heron::net
