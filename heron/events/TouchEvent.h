// One touch point's action: down, move, up, tap, or crossing an object. The stage makes every one
// through `__create` and then fills in the point's id, primary flag and pressure.
#pragma once

#include <cstdint>
#include <string>

#include "heron/events/Event.h"
#include "runtime/Weak.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::geom {
class Point;
}

namespace heron::events {

class TouchEvent : public Event {
    RUNTIME_CLASS(TouchEvent);

    explicit TouchEvent(runtime::EmptyInit e) : Event(e) {}
    explicit TouchEvent(std::string type, bool bubbles = true, bool cancelable = false, int32_t touchPointID = 0,
                        bool isPrimaryTouchPoint = false, double localX = 0, double localY = 0, double sizeX = 0,
                        double sizeY = 0, double pressure = 0, runtime::Object* relatedObject = nullptr,
                        bool ctrlKey = false, bool altKey = false, bool shiftKey = false, bool commandKey = false,
                        bool controlKey = false);

    // `touch` is accepted and not used; `local` is only read.
    [[nodiscard]] static runtime::Ref<TouchEvent> __create(std::string type, runtime::Object* touch, double stageX,
                                                           double stageY, const geom::Point& local,
                                                           runtime::Object* target);

    bool altKey = false;
    bool commandKey = false;
    bool controlKey = false;
    bool ctrlKey = false;
    bool isPrimaryTouchPoint = false;
    double localX = 0;
    double localY = 0;
    double pressure = 0;
    // A heron::display::InteractiveObject (a back-link); null in every event the stage makes.
    runtime::Weak<runtime::Object> relatedObject;
    bool shiftKey = false;
    double sizeX = 0;
    double sizeY = 0;
    double stageX = 0;
    double stageY = 0;
    int32_t touchPointID = 0;
    bool __updateAfterEventFlag = false;
};

}  // namespace heron::events
