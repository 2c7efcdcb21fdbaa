#include "heron/events/NativeWindowDisplayStateEvent.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::events::NativeWindowDisplayStateEvent, "heron.events.NativeWindowDisplayStateEvent", heron::events::Event) {
    using heron::events::NativeWindowDisplayStateEvent;
    c
        .field("beforeDisplayState", &NativeWindowDisplayStateEvent::beforeDisplayState)
        .field("afterDisplayState", &NativeWindowDisplayStateEvent::afterDisplayState);
    c.constructor([](runtime::Args a) {
        return runtime::make<NativeWindowDisplayStateEvent>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false), runtime::argOr(a, 2, false), runtime::arg<std::optional<int32_t>>(a, 3), runtime::arg<std::optional<int32_t>>(a, 4));
    });
}
