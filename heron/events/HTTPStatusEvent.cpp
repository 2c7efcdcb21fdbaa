#include "heron/events/HTTPStatusEvent.h"

#include "runtime/ClassInfo.h"

#include <utility>

namespace heron::events {

HTTPStatusEvent::HTTPStatusEvent(std::string type, bool bubbles, bool cancelable, int32_t status, bool redirected)
    : Event(std::move(type), bubbles, cancelable),
      redirected(redirected),
      responseHeaders(runtime::make<runtime::Array>()),
      status(status) {}

}  // namespace heron::events

RUNTIME_REGISTER_CLASS(heron::events::HTTPStatusEvent, "heron.events.HTTPStatusEvent", heron::events::Event) {
    using heron::events::HTTPStatusEvent;
    c
        .field("redirected", &HTTPStatusEvent::redirected)
        .field("responseHeaders", &HTTPStatusEvent::responseHeaders)
        .field("responseURL", &HTTPStatusEvent::responseURL)
        .field("status", &HTTPStatusEvent::status);
    c.constructor([](runtime::Args a) {
        return runtime::make<HTTPStatusEvent>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false), runtime::argOr(a, 2, false), runtime::argOr<int32_t>(a, 3, 0), runtime::argOr(a, 4, false));
    });
}
