// The dispatcher of uncaught-error events that each loader info owns. While the stage's instance
// is enabled, every listener call of the display layer is guarded and an escaping exception goes
// to the stage's error handler; removing the last "uncaughtError" listener disables it.
#pragma once

#include <string>

#include "heron/events/EventDispatcher.h"

#include "runtime/ClassDecl.h"

namespace heron::events {

class UncaughtErrorEvents : public EventDispatcher {
    RUNTIME_CLASS(UncaughtErrorEvents);

    UncaughtErrorEvents() : EventDispatcher(nullptr) {}

    void addEventListener(const std::string& type, const EventListener& listener, bool useCapture = false,
                          int32_t priority = 0, bool useWeakReference = false) override;
    void removeEventListener(const std::string& type, const EventListener& listener, bool useCapture = false) override;

    bool __enabled = true;
};

}  // namespace heron::events
