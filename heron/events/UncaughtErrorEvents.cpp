#include "heron/events/UncaughtErrorEvents.h"

namespace heron::events {

void UncaughtErrorEvents::addEventListener(const std::string& type, const EventListener& listener, bool useCapture,
                                           int32_t priority, bool useWeakReference) {
    EventDispatcher::addEventListener(type, listener, useCapture, priority, useWeakReference);
    if (hasEventListener("uncaughtError")) __enabled = true;
}

void UncaughtErrorEvents::removeEventListener(const std::string& type, const EventListener& listener,
                                              bool useCapture) {
    EventDispatcher::removeEventListener(type, listener, useCapture);
    if (!hasEventListener("uncaughtError")) __enabled = false;
}

}  // namespace heron::events
