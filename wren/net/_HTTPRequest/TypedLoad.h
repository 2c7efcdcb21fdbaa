// What every typed request does with its backend's future: forwards progress to its own
// promise, keeps a failure's body in `responseData` and fails with the failure's text, and
// completes with what `convert` makes of the delivered value (kept in `responseData` too).
#pragma once

#include "runtime/Value.h"
#include "wren/app/Future.h"
#include "wren/net/_HTTPRequestErrorResponse.h"

namespace wren::net::_HTTPRequest {

template <class Request, class Promise, class Convert>
void forwardLoad(Request* request, const runtime::Ref<app::Future>& future, const runtime::Ref<Promise>& promise, Convert convert) {
    const runtime::Ref<Request> self(request);
    future->onProgress([promise](int32_t loaded, int32_t total) { promise->progress(loaded, total); })
        ->onError([self, promise](const runtime::Value& error) {
            if (const auto record = error.as<_HTTPRequestErrorResponse>()) {
                self->responseData = record->responseData;
                promise->error(record->error);
            } else {
                self->responseData = nullptr;
                promise->error(error);
            }
        })
        ->onComplete([self, promise, convert](const runtime::Value& delivered) {
            self->responseData = convert(*self, delivered);
            promise->completeListener()(self->responseData);
        });
}

}  // namespace wren::net::_HTTPRequest
