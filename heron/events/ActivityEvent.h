// An event with an activation flag; here only the base of the full-screen event.
#pragma once

#include <string>
#include <utility>

#include "heron/events/Event.h"

namespace heron::events {

class ActivityEvent : public Event {
public:
    explicit ActivityEvent(std::string type, bool bubbles = false, bool cancelable = false, bool activating = false)
        : Event(std::move(type), bubbles, cancelable), activating(activating) {}

    bool activating = false;
};

}  // namespace heron::events
