#include "heron/events/UncaughtErrorEvents.h"

#include "runtime/ClassInfo.h"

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

RUNTIME_REGISTER_CLASS(heron::events::UncaughtErrorEvents, "heron.events.UncaughtErrorEvents",
                       heron::events::EventDispatcher) {
    c.field("__enabled", &heron::events::UncaughtErrorEvents::__enabled);
    c.constructor([](runtime::Args) { return runtime::make<heron::events::UncaughtErrorEvents>(); });
}
