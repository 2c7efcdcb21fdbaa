// The progress of a load ("progress"), in bytes loaded and bytes expected.
#pragma once

#include <string>
#include <utility>

#include "heron/events/Event.h"

#include "runtime/ClassDecl.h"

namespace heron::events {

class ProgressEvent : public Event {
    RUNTIME_CLASS(ProgressEvent);

    explicit ProgressEvent(runtime::EmptyInit e) : Event(e) {}
    explicit ProgressEvent(std::string type, bool bubbles = false, bool cancelable = false, double bytesLoaded = 0,
                           double bytesTotal = 0)
        : Event(std::move(type), bubbles, cancelable), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}

    double bytesLoaded = 0;
    double bytesTotal = 0;
};

}  // namespace heron::events
