#include "heron/events/TouchEvent.h"

#include <limits>
#include <utility>

#include "heron/geom/Point.h"
#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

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

RUNTIME_REGISTER_CLASS(heron::events::TouchEvent, "heron.events.TouchEvent", heron::events::Event) {
    using heron::events::TouchEvent;
    c
        .field("altKey", &TouchEvent::altKey)
        .field("commandKey", &TouchEvent::commandKey)
        .field("controlKey", &TouchEvent::controlKey)
        .field("ctrlKey", &TouchEvent::ctrlKey)
        .field("isPrimaryTouchPoint", &TouchEvent::isPrimaryTouchPoint)
        .field("localX", &TouchEvent::localX)
        .field("localY", &TouchEvent::localY)
        .field("pressure", &TouchEvent::pressure)
        .field("relatedObject", &TouchEvent::relatedObject)
        .field("shiftKey", &TouchEvent::shiftKey)
        .field("sizeX", &TouchEvent::sizeX)
        .field("sizeY", &TouchEvent::sizeY)
        .field("stageX", &TouchEvent::stageX)
        .field("stageY", &TouchEvent::stageY)
        .field("touchPointID", &TouchEvent::touchPointID)
        .field("__updateAfterEventFlag", &TouchEvent::__updateAfterEventFlag);
    c.staticMethod("__create", 6, [](runtime::Args a) -> runtime::Value {
        auto local = runtime::arg<runtime::Ref<heron::geom::Point>>(a, 4);
        return runtime::Value(TouchEvent::__create(runtime::arg<std::string>(a, 0),
                                                   runtime::argOr<runtime::Object*>(a, 1, nullptr),
                                                   runtime::arg<double>(a, 2), runtime::arg<double>(a, 3), *local,
                                                   runtime::argOr<runtime::Object*>(a, 5, nullptr)));
    });
    c.constructor([](runtime::Args a) {
        return runtime::make<TouchEvent>(
            runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, true), runtime::argOr(a, 2, false),
            runtime::argOr<int32_t>(a, 3, 0), runtime::argOr(a, 4, false), runtime::argOr<double>(a, 5, 0.0),
            runtime::argOr<double>(a, 6, 0.0), runtime::argOr<double>(a, 7, 0.0), runtime::argOr<double>(a, 8, 0.0),
            runtime::argOr<double>(a, 9, 0.0), runtime::argOr<runtime::Object*>(a, 10, nullptr),
            runtime::argOr(a, 11, false), runtime::argOr(a, 12, false), runtime::argOr(a, 13, false),
            runtime::argOr(a, 14, false), runtime::argOr(a, 15, false));
    });
}
