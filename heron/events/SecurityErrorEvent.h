// A request refused by the server ("securityError", HTTP status 403).
#pragma once

#include <string>

#include "heron/events/ErrorEvent.h"

#include "runtime/ClassDecl.h"

namespace heron::events {

class SecurityErrorEvent : public ErrorEvent {
    RUNTIME_CLASS(SecurityErrorEvent);

    explicit SecurityErrorEvent(runtime::EmptyInit e) : ErrorEvent(e) {}
    explicit SecurityErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                                std::string text = {}, int32_t id = 0)
        : ErrorEvent(std::move(type), bubbles, cancelable, std::move(text), id) {}
};

}  // namespace heron::events
