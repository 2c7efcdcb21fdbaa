// The display layer's event-based loader: runs one transfer of a URL request through a typed
// HTTP request and reports it as events on itself ("open", "progress", "httpResponseStatus",
// "httpStatus", then "complete", "ioError" or "securityError"), leaving the result in `data` as
// bytes, text or URL variables according to `dataFormat`.
#pragma once

#include <cstdint>

#include "heron/events/EventDispatcher.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace wren::net::_HTTPRequest {
class AbstractHTTPRequest;
}

namespace heron::net {

class URLRequest;

class URLLoader : public events::EventDispatcher {
    RUNTIME_CLASS(URLLoader);

    // Loads `request` at once when one is given.
    explicit URLLoader(const runtime::Ref<URLRequest>& request = nullptr);

    // Returns before the transfer ends; every outcome arrives as an event.
    void load(const runtime::Ref<URLRequest>& request);

    void __prepareRequest(const runtime::Ref<wren::net::_HTTPRequest::AbstractHTTPRequest>& httpRequest,
                          const runtime::Ref<URLRequest>& request);
    void __dispatchResponseStatus();
    void __dispatchStatus();
    void httpRequest_onProgress(int32_t bytesLoaded, int32_t bytesTotal);
    void httpRequest_onError(const runtime::Value& error);

    // Reads an error value as a number the way the 403 test needs it: a text by its leading
    // decimal number, anything that is not a number as 0.
    [[nodiscard]] static double errorNumber_(const runtime::Value& error);

    int32_t bytesLoaded = 0;
    int32_t bytesTotal = 0;
    runtime::Value data;
    // 0 bytes, 1 text, 2 URL variables; anything else reads as text.
    runtime::Value dataFormat = runtime::Value(1);
    runtime::Ref<wren::net::_HTTPRequest::AbstractHTTPRequest> __httpRequest;

private:
    void completeWith(runtime::Value result);
};

}  // namespace heron::net
