#include "heron/events/ErrorEvent.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::events::ErrorEvent, "heron.events.ErrorEvent", heron::events::TextEvent) {
    using heron::events::ErrorEvent;
    c
        .field("errorID", &ErrorEvent::errorID);
    c.constructor([](runtime::Args a) {
        return runtime::make<ErrorEvent>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false), runtime::argOr(a, 2, false), runtime::argOr(a, 3, std::string()), runtime::argOr<int32_t>(a, 4, 0));
    });
}
