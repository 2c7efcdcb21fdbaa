#include "heron/events/UncaughtErrorEvent.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::events::UncaughtErrorEvent, "heron.events.UncaughtErrorEvent", heron::events::ErrorEvent) {
    using heron::events::UncaughtErrorEvent;
    c
        .field("error", &UncaughtErrorEvent::error);
    c.constructor([](runtime::Args a) {
        return runtime::make<UncaughtErrorEvent>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, true), runtime::argOr(a, 2, true), runtime::arg<runtime::Value>(a, 3));
    });
}
