// A failure reported away from any call ("error"), e.g. a GPU context that cannot be made.
#pragma once

#include <cstdint>
#include <string>

#include "heron/events/TextEvent.h"

#include "runtime/ClassDecl.h"

namespace heron::events {

class ErrorEvent : public TextEvent {
    RUNTIME_CLASS(ErrorEvent);

    explicit ErrorEvent(runtime::EmptyInit e) : TextEvent(e) {}
    explicit ErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                        std::string text = {}, int32_t id = 0)
        : TextEvent(std::move(type), bubbles, cancelable, std::move(text)), errorID(id) {}

    int32_t errorID = 0;
};

}  // namespace heron::events
