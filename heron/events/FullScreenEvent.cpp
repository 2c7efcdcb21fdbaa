#include "heron/events/FullScreenEvent.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::events::FullScreenEvent, "heron.events.FullScreenEvent", heron::events::ActivityEvent) {
    using heron::events::FullScreenEvent;
    c
        .field("fullScreen", &FullScreenEvent::fullScreen)
        .field("interactive", &FullScreenEvent::interactive);
    c.constructor([](runtime::Args a) {
        return runtime::make<FullScreenEvent>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false), runtime::argOr(a, 2, false), runtime::argOr(a, 3, false), runtime::argOr(a, 4, false));
    });
}
