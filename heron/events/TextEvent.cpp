#include "heron/events/TextEvent.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::events::TextEvent, "heron.events.TextEvent", heron::events::Event) {
    using heron::events::TextEvent;
    c
        .field("text", &TextEvent::text);
    c.constructor([](runtime::Args a) {
        return runtime::make<TextEvent>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false), runtime::argOr(a, 2, false), runtime::argOr(a, 3, std::string()));
    });
}
