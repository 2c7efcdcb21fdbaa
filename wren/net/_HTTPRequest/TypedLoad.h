// What every typed request does with its backend's future: forwards progress to its own
// promise, keeps a failure's body in `responseData` and fails with the failure's text, and
// completes with what `convert` makes of the delivered value (kept in `responseData` too).
// The request owns the backend whose future holds these listeners, so they see it weakly; the
// load in flight keeps it (see NativeHTTPRequest::loadData).
#pragma once

#include "runtime/Value.h"
#include "runtime/Weak.h"
#include "wren/app/Future.h"
#include "wren/net/_HTTPRequestErrorResponse.h"

namespace wren::net::_HTTPRequest {

template <class Request, class Promise, class Convert>
void forwardLoad(Request* request, const runtime::Ref<app::Future>& future, const runtime::Ref<Promise>& promise, Convert convert) {
    const runtime::Weak<Request> front(request);
    future->onProgress([promise](int32_t loaded, int32_t total) { promise->progress(loaded, total); })
        ->onError([front, promise](const runtime::Value& error) {
            const runtime::Ref<Request> self = front.lock();
            const auto record = error.as<_HTTPRequestErrorResponse>();
            if (self) self->responseData = record ? record->responseData : runtime::Value();
            promise->error(record ? record->error : error);
        })
        ->onComplete([front, promise, convert](const runtime::Value& delivered) {
            const runtime::Ref<Request> self = front.lock();
            // Only a backend handed to another request by name leaves its load with none to convert it.
            if (!self) {
                promise->error(runtime::Value("The request was released before its load ended"));
                return;
            }
            self->responseData = convert(*self, delivered);
            promise->completeListener()(self->responseData);
        });
}

}  // namespace wren::net::_HTTPRequest
