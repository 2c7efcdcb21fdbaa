#include "heron/events/NativeWindowBoundsEvent.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::events::NativeWindowBoundsEvent, "heron.events.NativeWindowBoundsEvent", heron::events::Event) {
    using heron::events::NativeWindowBoundsEvent;
    c
        .field("beforeBounds", &NativeWindowBoundsEvent::beforeBounds)
        .field("afterBounds", &NativeWindowBoundsEvent::afterBounds);
    c.constructor([](runtime::Args a) {
        return runtime::make<NativeWindowBoundsEvent>(
            runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false), runtime::argOr(a, 2, false),
            runtime::argOr<runtime::Ref<heron::geom::Rectangle>>(a, 3, nullptr),
            runtime::argOr<runtime::Ref<heron::geom::Rectangle>>(a, 4, nullptr));
    });
}
