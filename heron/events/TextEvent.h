// Text typed into an object with focus ("textInput") or a text field link clicked ("link");
// also the base of the error events.
#pragma once

#include <string>
#include <utility>

#include "heron/events/Event.h"

#include "runtime/ClassDecl.h"

namespace heron::events {

class TextEvent : public Event {
    RUNTIME_CLASS(TextEvent);

    explicit TextEvent(runtime::EmptyInit e) : Event(e) {}
    // An absent (null) text is the empty string.
    explicit TextEvent(std::string type, bool bubbles = false, bool cancelable = false, std::string text = {})
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)) {}

    std::string text;
};

}  // namespace heron::events
