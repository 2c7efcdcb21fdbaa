// The record handed to display-layer listeners: a type string, the flags fixed at creation, the
// targets the dispatcher fills in, the propagation phase and the flags through which listeners
// stop propagation or cancel the default action. Every display-layer event class derives from it.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Weak.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::events {

class Event : public runtime::Object {
    RUNTIME_CLASS(Event);

    // Creation by name without the constructor: every field zero, false or null.
    explicit Event(runtime::EmptyInit) : eventPhase(0) {}
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);

    void preventDefault();
    [[nodiscard]] bool isDefaultPrevented() const { return __preventDefault; }
    void stopPropagation();
    void stopImmediatePropagation();

    bool bubbles = false;
    bool cancelable = false;
    // Targets are weak: a display object keeps its own render event, so a strong link here would
    // keep the object alive through its own event, and a listener may keep the event longer than
    // its targets live.
    runtime::Weak<runtime::Object> currentTarget;
    int32_t eventPhase = 2;
    runtime::Weak<runtime::Object> target;
    std::string type;
    bool __isCanceled = false;
    bool __isCanceledNow = false;
    bool __preventDefault = false;
};

}  // namespace heron::events
