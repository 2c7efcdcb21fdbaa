// Focus moving between interactive objects ("focusIn", "focusOut"), or the stage asking whether it
// may move ("keyFocusChange", "mouseFocusChange": preventing the default keeps the focus).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "heron/events/Event.h"

#include "runtime/Weak.h"
#include "runtime/ClassDecl.h"


namespace heron::events {

class FocusEvent : public Event {
    RUNTIME_CLASS(FocusEvent);

    explicit FocusEvent(runtime::EmptyInit e) : Event(e) {}
    explicit FocusEvent(std::string type, bool bubbles = false, bool cancelable = false,
                        runtime::Object* relatedObject = nullptr, bool shiftKey = false,
                        int32_t keyCode = 0)
        : Event(std::move(type), bubbles, cancelable), keyCode(keyCode), relatedObject(relatedObject),
          shiftKey(shiftKey) {}

    int32_t keyCode = 0;
    // The object about to receive the focus, or the one that had it; a back-link.
    runtime::Weak<runtime::Object> relatedObject;
    bool shiftKey = false;
};

}  // namespace heron::events
