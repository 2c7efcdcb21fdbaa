// One mouse action: a button going down or up, a click, movement, the pointer crossing an object,
// or the wheel. The stage makes every one through `__create`, which takes the modifier and button
// state from the statics below; the stage keeps those up to date.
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

class MouseEvent : public Event {
    RUNTIME_CLASS(MouseEvent);

    explicit MouseEvent(runtime::EmptyInit e) : Event(e) {}
    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false, double localX = 0,
                        double localY = 0, runtime::Object* relatedObject = nullptr, bool ctrlKey = false,
                        bool altKey = false, bool shiftKey = false, bool buttonDown = false, int32_t delta = 0,
                        bool commandKey = false, bool controlKey = false, int32_t clickCount = 0);

    // `button` (0 primary, 1 middle, 2 secondary) is accepted and not kept; `local` is only read.
    [[nodiscard]] static runtime::Ref<MouseEvent> __create(std::string type, int32_t button, int32_t clickCount,
                                                           double stageX, double stageY, const geom::Point& local,
                                                           runtime::Object* target, int32_t delta = 0);

    bool altKey = false;
    bool buttonDown = false;
    bool commandKey = false;
    bool controlKey = false;
    int32_t clickCount = 0;
    bool ctrlKey = false;
    int32_t delta = 0;
    bool isRelatedObjectInaccessible = false;
    double localX = 0;
    double localY = 0;
    // A heron::display::InteractiveObject (a back-link); null in every event the stage makes.
    runtime::Weak<runtime::Object> relatedObject;
    bool shiftKey = false;
    double stageX = 0;
    double stageY = 0;
    bool __updateAfterEventFlag = false;

    static inline bool __altKey = false;
    static inline bool __buttonDown = false;
    static inline bool __commandKey = false;
    static inline bool __controlKey = false;
    static inline bool __ctrlKey = false;
    static inline bool __shiftKey = false;
};

}  // namespace heron::events
