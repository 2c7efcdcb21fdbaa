#include "heron/events/HTTPStatusEvent.h"

#include <utility>

namespace heron::events {

HTTPStatusEvent::HTTPStatusEvent(std::string type, bool bubbles, bool cancelable, int32_t status, bool redirected)
    : Event(std::move(type), bubbles, cancelable),
      redirected(redirected),
      responseHeaders(runtime::make<runtime::Array>()),
      status(status) {}

}  // namespace heron::events
