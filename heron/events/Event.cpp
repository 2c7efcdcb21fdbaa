#include "heron/events/Event.h"

#include "runtime/ClassInfo.h"

#include <utility>

namespace heron::events {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : bubbles(bubbles), cancelable(cancelable), type(std::move(type)) {}

void Event::preventDefault() {
    if (cancelable) __preventDefault = true;
}

void Event::stopPropagation() { __isCanceled = true; }

void Event::stopImmediatePropagation() {
    __isCanceled = true;
    __isCanceledNow = true;
}

}  // namespace heron::events

RUNTIME_REGISTER_CLASS(heron::events::Event, "heron.events.Event", runtime::Object) {
    using heron::events::Event;
    c.field("bubbles", &Event::bubbles)
        .field("cancelable", &Event::cancelable)
        .field("currentTarget", &Event::currentTarget)
        .field("eventPhase", &Event::eventPhase)
        .field("target", &Event::target)
        .field("type", &Event::type)
        .field("__isCanceled", &Event::__isCanceled)
        .field("__isCanceledNow", &Event::__isCanceledNow)
        .field("__preventDefault", &Event::__preventDefault);
    c.method("preventDefault", &Event::preventDefault)
        .method("isDefaultPrevented", &Event::isDefaultPrevented)
        .method("stopPropagation", &Event::stopPropagation)
        .method("stopImmediatePropagation", &Event::stopImmediatePropagation);
    c.constructor([](runtime::Args a) {
        return runtime::make<Event>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false),
                                    runtime::argOr(a, 2, false));
    });
}
