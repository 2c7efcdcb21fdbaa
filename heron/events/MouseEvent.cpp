#include "heron/events/MouseEvent.h"

#include <limits>
#include <utility>

#include "heron/geom/Point.h"

namespace heron::events {

MouseEvent::MouseEvent(std::string type, bool bubbles, bool cancelable, double localX, double localY,
                       runtime::Object* relatedObject, bool ctrlKey, bool altKey, bool shiftKey,
                       bool buttonDown, int32_t delta, bool commandKey, bool controlKey, int32_t clickCount)
    : Event(std::move(type), bubbles, cancelable),
      altKey(altKey),
      buttonDown(buttonDown),
      commandKey(commandKey),
      controlKey(controlKey),
      clickCount(clickCount),
      ctrlKey(ctrlKey),
      delta(delta),
      localX(localX),
      localY(localY),
      relatedObject(relatedObject),
      shiftKey(shiftKey),
      stageX(std::numeric_limits<double>::quiet_NaN()),
      stageY(std::numeric_limits<double>::quiet_NaN()) {}

runtime::Ref<MouseEvent> MouseEvent::__create(std::string type, int32_t, int32_t clickCount, double stageX,
                                              double stageY, const geom::Point& local, runtime::Object* target,
                                              int32_t delta) {
    auto event = runtime::make<MouseEvent>(std::move(type), true, false, local.x, local.y, nullptr, __ctrlKey,
                                           __altKey, __shiftKey, __buttonDown, delta, __commandKey, __controlKey,
                                           clickCount);
    event->stageX = stageX;
    event->stageY = stageY;
    event->target = target;
    return event;
}

}  // namespace heron::events
