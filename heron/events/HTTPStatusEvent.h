// The status of an HTTP response ("httpStatus", "httpResponseStatus"); the URL loader fills the
// answering address and the response headers before the second.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "heron/events/Event.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::events {

class HTTPStatusEvent : public Event {
    RUNTIME_CLASS(HTTPStatusEvent);

    explicit HTTPStatusEvent(runtime::EmptyInit e) : Event(e) {}
    explicit HTTPStatusEvent(std::string type, bool bubbles = false, bool cancelable = false, int32_t status = 0,
                             bool redirected = false);

    bool redirected = false;
    // Request-header records (name, value); a new empty array after construction.
    runtime::Ref<runtime::Array> responseHeaders;
    // Null until the loader sets it.
    runtime::Nullable<std::string> responseURL;
    int32_t status = 0;
};

}  // namespace heron::events
