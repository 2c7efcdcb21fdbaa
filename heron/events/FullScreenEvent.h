// The stage entered or left full screen ("fullScreen"). `activating` is always false on it.
#pragma once

#include "heron/events/ActivityEvent.h"

namespace heron::events {

class FullScreenEvent : public ActivityEvent {
public:
    explicit FullScreenEvent(std::string type, bool bubbles = false, bool cancelable = false, bool fullScreen = false,
                             bool interactive = false)
        : ActivityEvent(std::move(type), bubbles, cancelable), fullScreen(fullScreen), interactive(interactive) {}

    bool fullScreen = false;
    bool interactive = false;
};

}  // namespace heron::events
