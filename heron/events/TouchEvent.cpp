#include "heron/events/TouchEvent.h"

#include <limits>
#include <utility>

#include "heron/geom/Point.h"

namespace heron::events {

TouchEvent::TouchEvent(std::string type, bool bubbles, bool cancelable, int32_t touchPointID,
                       bool isPrimaryTouchPoint, double localX, double localY, double sizeX, double sizeY,
                       double pressure, runtime::Object* relatedObject, bool ctrlKey, bool altKey,
                       bool shiftKey, bool commandKey, bool controlKey)
    : Event(std::move(type), bubbles, cancelable),
      altKey(altKey),
      commandKey(commandKey),
      controlKey(controlKey),
      ctrlKey(ctrlKey),
      isPrimaryTouchPoint(isPrimaryTouchPoint),
      localX(localX),
      localY(localY),
      pressure(pressure),
      relatedObject(relatedObject),
      shiftKey(shiftKey),
      sizeX(sizeX),
      sizeY(sizeY),
      stageX(std::numeric_limits<double>::quiet_NaN()),
      stageY(std::numeric_limits<double>::quiet_NaN()),
      touchPointID(touchPointID) {}

runtime::Ref<TouchEvent> TouchEvent::__create(std::string type, runtime::Object*, double stageX, double stageY,
                                              const geom::Point& local, runtime::Object* target) {
    auto event = runtime::make<TouchEvent>(std::move(type), true, false, 0, true, local.x, local.y, 1, 1, 1);
    event->stageX = stageX;
    event->stageY = stageY;
    event->target = target;
    return event;
}

}  // namespace heron::events
