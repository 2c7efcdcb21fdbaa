#include "heron/events/SecurityErrorEvent.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::events::SecurityErrorEvent, "heron.events.SecurityErrorEvent", heron::events::ErrorEvent) {
    using heron::events::SecurityErrorEvent;
    c.constructor([](runtime::Args a) {
        return runtime::make<SecurityErrorEvent>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false), runtime::argOr(a, 2, false), runtime::argOr(a, 3, std::string()), runtime::argOr<int32_t>(a, 4, 0));
    });
}
