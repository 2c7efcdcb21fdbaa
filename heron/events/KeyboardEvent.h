// One key press or release, sent by the stage to the object with focus ("keyDown", "keyUp").
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "heron/events/Event.h"

#include "runtime/ClassDecl.h"

namespace heron::events {

class KeyboardEvent : public Event {
    RUNTIME_CLASS(KeyboardEvent);

    explicit KeyboardEvent(runtime::EmptyInit e) : Event(e) {}
    // An absent key location counts as 0 (standard).
    explicit KeyboardEvent(std::string type, bool bubbles = false, bool cancelable = false, int32_t charCode = 0,
                           int32_t keyCode = 0, std::optional<int32_t> keyLocation = std::nullopt,
                           bool ctrlKey = false, bool altKey = false, bool shiftKey = false, bool controlKey = false,
                           bool commandKey = false);

    bool altKey = false;
    int32_t charCode = 0;
    bool commandKey = false;
    bool controlKey = false;
    bool ctrlKey = false;
    int32_t keyCode = 0;
    // 0 standard, 1 left, 2 right, 3 numeric keypad.
    int32_t keyLocation = 0;
    bool shiftKey = false;
    bool __updateAfterEventFlag = false;
};

}  // namespace heron::events
