// The stage entered or left full screen ("fullScreen"). `activating` is always false on it.
#pragma once

#include <string>

#include "heron/events/ActivityEvent.h"

#include "runtime/ClassDecl.h"

namespace heron::events {

class FullScreenEvent : public ActivityEvent {
    RUNTIME_CLASS(FullScreenEvent);

    explicit FullScreenEvent(runtime::EmptyInit e) : ActivityEvent(e) {}
    explicit FullScreenEvent(std::string type, bool bubbles = false, bool cancelable = false, bool fullScreen = false,
                             bool interactive = false)
        : ActivityEvent(std::move(type), bubbles, cancelable), fullScreen(fullScreen), interactive(interactive) {}

    bool fullScreen = false;
    bool interactive = false;
};

}  // namespace heron::events
