// An event with an activation flag; here only the base of the full-screen event.
#pragma once

#include <string>
#include <utility>

#include "heron/events/Event.h"

#include "runtime/ClassDecl.h"

namespace heron::events {

class ActivityEvent : public Event {
    RUNTIME_CLASS(ActivityEvent);

    explicit ActivityEvent(runtime::EmptyInit e) : Event(e) {}
    explicit ActivityEvent(std::string type, bool bubbles = false, bool cancelable = false, bool activating = false)
        : Event(std::move(type), bubbles, cancelable), activating(activating) {}

    bool activating = false;
};

}  // namespace heron::events
