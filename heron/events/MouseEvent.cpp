#include "heron/events/MouseEvent.h"

#include <limits>
#include <utility>

#include "heron/geom/Point.h"
#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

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

RUNTIME_REGISTER_CLASS(heron::events::MouseEvent, "heron.events.MouseEvent", heron::events::Event) {
    using heron::events::MouseEvent;
    c
        .field("altKey", &MouseEvent::altKey)
        .field("buttonDown", &MouseEvent::buttonDown)
        .field("commandKey", &MouseEvent::commandKey)
        .field("controlKey", &MouseEvent::controlKey)
        .field("clickCount", &MouseEvent::clickCount)
        .field("ctrlKey", &MouseEvent::ctrlKey)
        .field("delta", &MouseEvent::delta)
        .field("isRelatedObjectInaccessible", &MouseEvent::isRelatedObjectInaccessible)
        .field("localX", &MouseEvent::localX)
        .field("localY", &MouseEvent::localY)
        .field("relatedObject", &MouseEvent::relatedObject)
        .field("shiftKey", &MouseEvent::shiftKey)
        .field("stageX", &MouseEvent::stageX)
        .field("stageY", &MouseEvent::stageY)
        .field("__updateAfterEventFlag", &MouseEvent::__updateAfterEventFlag);
    c.staticField("__altKey", &MouseEvent::__altKey)
        .staticField("__buttonDown", &MouseEvent::__buttonDown)
        .staticField("__commandKey", &MouseEvent::__commandKey)
        .staticField("__controlKey", &MouseEvent::__controlKey)
        .staticField("__ctrlKey", &MouseEvent::__ctrlKey)
        .staticField("__shiftKey", &MouseEvent::__shiftKey);
    c.staticMethod("__create", 8, [](runtime::Args a) -> runtime::Value {
        auto local = runtime::arg<runtime::Ref<heron::geom::Point>>(a, 5);
        return runtime::Value(MouseEvent::__create(
            runtime::arg<std::string>(a, 0), runtime::arg<int32_t>(a, 1), runtime::arg<int32_t>(a, 2),
            runtime::arg<double>(a, 3), runtime::arg<double>(a, 4), *local,
            runtime::argOr<runtime::Object*>(a, 6, nullptr), runtime::argOr<int32_t>(a, 7, 0)));
    });
    c.constructor([](runtime::Args a) {
        return runtime::make<MouseEvent>(
            runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, true), runtime::argOr(a, 2, false),
            runtime::argOr<double>(a, 3, 0.0), runtime::argOr<double>(a, 4, 0.0),
            runtime::argOr<runtime::Object*>(a, 5, nullptr), runtime::argOr(a, 6, false), runtime::argOr(a, 7, false),
            runtime::argOr(a, 8, false), runtime::argOr(a, 9, false), runtime::argOr<int32_t>(a, 10, 0),
            runtime::argOr(a, 11, false), runtime::argOr(a, 12, false), runtime::argOr<int32_t>(a, 13, 0));
    });
}
