#include "heron/events/KeyboardEvent.h"

#include "runtime/ClassInfo.h"

#include <utility>

namespace heron::events {

KeyboardEvent::KeyboardEvent(std::string type, bool bubbles, bool cancelable, int32_t charCode, int32_t keyCode,
                             std::optional<int32_t> keyLocation, bool ctrlKey, bool altKey, bool shiftKey,
                             bool controlKey, bool commandKey)
    : Event(std::move(type), bubbles, cancelable),
      altKey(altKey),
      charCode(charCode),
      commandKey(commandKey),
      controlKey(controlKey),
      ctrlKey(ctrlKey),
      keyCode(keyCode),
      keyLocation(keyLocation.value_or(0)),
      shiftKey(shiftKey) {}

}  // namespace heron::events

RUNTIME_REGISTER_CLASS(heron::events::KeyboardEvent, "heron.events.KeyboardEvent", heron::events::Event) {
    using heron::events::KeyboardEvent;
    c
        .field("altKey", &KeyboardEvent::altKey)
        .field("charCode", &KeyboardEvent::charCode)
        .field("commandKey", &KeyboardEvent::commandKey)
        .field("controlKey", &KeyboardEvent::controlKey)
        .field("ctrlKey", &KeyboardEvent::ctrlKey)
        .field("keyCode", &KeyboardEvent::keyCode)
        .field("keyLocation", &KeyboardEvent::keyLocation)
        .field("shiftKey", &KeyboardEvent::shiftKey)
        .field("__updateAfterEventFlag", &KeyboardEvent::__updateAfterEventFlag);
    c.constructor([](runtime::Args a) {
        return runtime::make<KeyboardEvent>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false), runtime::argOr(a, 2, false), runtime::argOr<int32_t>(a, 3, 0), runtime::argOr<int32_t>(a, 4, 0), runtime::arg<std::optional<int32_t>>(a, 5), runtime::argOr(a, 6, false), runtime::argOr(a, 7, false), runtime::argOr(a, 8, false), runtime::argOr(a, 9, false), runtime::argOr(a, 10, false));
    });
}
