// A load that failed ("ioError"); bubbles unless told otherwise.
#pragma once

#include <string>

#include "heron/events/ErrorEvent.h"

#include "runtime/ClassDecl.h"

namespace heron::events {

class IOErrorEvent : public ErrorEvent {
    RUNTIME_CLASS(IOErrorEvent);

    explicit IOErrorEvent(runtime::EmptyInit e) : ErrorEvent(e) {}
    explicit IOErrorEvent(std::string type, bool bubbles = true, bool cancelable = false,
                          std::string text = {}, int32_t id = 0)
        : ErrorEvent(std::move(type), bubbles, cancelable, std::move(text), id) {}
};

}  // namespace heron::events
