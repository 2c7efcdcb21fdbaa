#include "heron/events/IOErrorEvent.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::events::IOErrorEvent, "heron.events.IOErrorEvent", heron::events::ErrorEvent) {
    using heron::events::IOErrorEvent;
    c.constructor([](runtime::Args a) {
        return runtime::make<IOErrorEvent>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, true), runtime::argOr(a, 2, false), runtime::argOr(a, 3, std::string()), runtime::argOr<int32_t>(a, 4, 0));
    });
}
