#include "heron/events/KeyboardEvent.h"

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
