// The description of one HTTP transfer and, once it has run, of its outcome. It only carries
// values: its backend (one per request, for the request's whole life) reads the settings when a
// transfer starts and writes the status and response headers back; the typed requests add `load`
// and store the converted response in `responseData`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/net/_IHTTPRequest.h"
#include "wren/utils/Bytes.h"

namespace wren::_internal::backend::native {
class NativeHTTPRequest;
}

namespace wren::net::_HTTPRequest {

// A conversion that the file worker runs on the bytes it has read, so that a costly one (image
// decoding) keeps off the main thread. It gets the worker's own buffer, touches nothing else and
// answers an object of its own making, or null with the reason recorded on its thread.
using FileDecode = runtime::Value (*)(const runtime::Ref<utils::Bytes>& bytes);

class AbstractHTTPRequest : public runtime::Object, public _IHTTPRequest {
    RUNTIME_CLASS(AbstractHTTPRequest);

public:
    explicit AbstractHTTPRequest(std::optional<std::string> uri = std::nullopt);
    ~AbstractHTTPRequest() override;

    runtime::Nullable<std::string> contentType;
    runtime::Ref<utils::Bytes> data;
    bool enableResponseHeaders = false;
    bool followRedirects = true;
    runtime::Ref<runtime::DynamicObject> formData;  // name -> any value, in insertion order
    runtime::Ref<runtime::Array> headers;           // of HTTPRequestHeader
    runtime::Nullable<std::string> method;
    runtime::Value responseData;
    runtime::Ref<runtime::Array> responseHeaders;   // of HTTPRequestHeader, or null
    int32_t responseStatus = 0;
    int32_t timeout = 30000;
    runtime::Nullable<std::string> uri;
    runtime::Nullable<std::string> userAgent;
    bool withCredentials = false;
    bool manageCookies = true;
    runtime::Ref<wren::_internal::backend::native::NativeHTTPRequest> __backend;
};

}  // namespace wren::net::_HTTPRequest
