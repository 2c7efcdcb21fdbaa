#include "wren/net/_HTTPRequest_Bytes.h"

#include "wren/_internal/backend/native/NativeHTTPRequest.h"
#include "wren/app/Promise.h"
#include "wren/net/_HTTPRequestErrorResponse.h"
#include "wren/net/_HTTPRequest_String.h"

namespace wren::net {

using runtime::Ref;
using runtime::Value;

namespace {
namespace typed_request_detail {

// Forwards the backend's future to `promise`: progress as it comes, a failure as its text (the
// body it produced goes to the request), a success through `convert`.
template <class Request, class Promise, class Convert>
void forward(Request* request, const Ref<app::Future>& future, const Ref<Promise>& promise, Convert convert) {
    const Ref<Request> self(request);
    future->onProgress([promise](int32_t loaded, int32_t total) { promise->progress(loaded, total); })
        ->onError([self, promise](const Value& error) {
            if (const auto record = error.as<_HTTPRequestErrorResponse>()) {
                self->responseData = record->responseData;
                promise->error(record->error);
            } else {
                self->responseData = nullptr;
                promise->error(error);
            }
        })
        ->onComplete([self, promise, convert](const Value& delivered) {
            self->responseData = convert(*self, delivered);
            promise->completeListener()(self->responseData);
        });
}

}  // namespace typed_request_detail
}  // namespace

RUNTIME_REGISTER_CLASS(_HTTPRequest_Bytes, "wren.net._HTTPRequest_Bytes", _HTTPRequest::AbstractHTTPRequest) {
    c.method("fromBytes", &_HTTPRequest_Bytes::fromBytes);
    c.method("load", &_HTTPRequest_Bytes::load);
    c.constructor([](runtime::Args a) { return runtime::make<_HTTPRequest_Bytes>(runtime::arg<std::optional<std::string>>(a, 0)); });
}

RUNTIME_REGISTER_CLASS(_HTTPRequest_String, "wren.net._HTTPRequest_String", _HTTPRequest::AbstractHTTPRequest) {
    c.method("load", &_HTTPRequest_String::load);
    c.constructor([](runtime::Args a) { return runtime::make<_HTTPRequest_String>(runtime::arg<std::optional<std::string>>(a, 0)); });
}

Value _HTTPRequest_Bytes::fromBytes(const Ref<utils::Bytes>& bytes) { return Value(bytes); }

Ref<app::Future> _HTTPRequest_Bytes::load(const std::optional<std::string>& address) {
    if (address) uri = address;
    auto promise = runtime::make<app::Promise>();
    typed_request_detail::forward(this, __backend->loadData(uri), promise,
                                  [](_HTTPRequest_Bytes& self, const Value& delivered) { return self.fromBytes(delivered.as<utils::Bytes>()); });
    return promise->future;
}

Ref<app::Future> _HTTPRequest_String::load(const std::optional<std::string>& address) {
    if (address) uri = address;
    auto promise = runtime::make<app::Promise_String>();
    typed_request_detail::forward(this, __backend->loadText(uri), promise,
                                  [](_HTTPRequest_String&, const Value& delivered) { return delivered; });
    return promise->future;
}

}  // namespace wren::net
