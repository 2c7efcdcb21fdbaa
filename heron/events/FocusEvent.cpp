#include "heron/events/FocusEvent.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::events::FocusEvent, "heron.events.FocusEvent", heron::events::Event) {
    using heron::events::FocusEvent;
    c
        .field("keyCode", &FocusEvent::keyCode)
        .field("relatedObject", &FocusEvent::relatedObject)
        .field("shiftKey", &FocusEvent::shiftKey);
    c.constructor([](runtime::Args a) {
        return runtime::make<FocusEvent>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false),
                                         runtime::argOr(a, 2, false), runtime::argOr<runtime::Object*>(a, 3, nullptr),
                                         runtime::argOr(a, 4, false), runtime::argOr<int32_t>(a, 5, 0));
    });
}
