#include "heron/events/ProgressEvent.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::events::ProgressEvent, "heron.events.ProgressEvent", heron::events::Event) {
    using heron::events::ProgressEvent;
    c
        .field("bytesLoaded", &ProgressEvent::bytesLoaded)
        .field("bytesTotal", &ProgressEvent::bytesTotal);
    c.constructor([](runtime::Args a) {
        return runtime::make<ProgressEvent>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false), runtime::argOr(a, 2, false), runtime::argOr<double>(a, 3, 0.0), runtime::argOr<double>(a, 4, 0.0));
    });
}
