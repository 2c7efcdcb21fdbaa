#include "heron/events/ActivityEvent.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::events::ActivityEvent, "heron.events.ActivityEvent", heron::events::Event) {
    using heron::events::ActivityEvent;
    c
        .field("activating", &ActivityEvent::activating);
    c.constructor([](runtime::Args a) {
        return runtime::make<ActivityEvent>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false), runtime::argOr(a, 2, false), runtime::argOr(a, 3, false));
    });
}
