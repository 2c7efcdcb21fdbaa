#include "heron/display/_internal/DOMSimpleButton.h"

#include "heron/_Vector/ObjectVector.h"
#include "heron/display/DOMRenderer.h"
#include "heron/display/SimpleButton.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

void DOMSimpleButton::renderDrawable(SimpleButton& object, DOMRenderer& renderer) {
    renderer.__pushMaskObject(object, true);
    if (object.__previousStates) {
        // Held: drawing a state may change the list.
        const auto states = object.__previousStates->__array->items;
        for (const auto& state : states) renderer.__renderDrawable(state.as<DisplayObject>().get());
        object.__previousStates->set_length(0);
    }
    if (object.__currentState) {
        if (object.__currentState->stage != object.stage) object.__currentState->__setStageReference(object.stage);
        renderer.__renderDrawable(object.__currentState.get());
    }
    renderer.__popMaskObject(object, true);
    renderer.__renderEvent(object);
}

void DOMSimpleButton::renderDrawableClear(SimpleButton&, DOMRenderer&) {}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::DOMSimpleButton, "heron.display._internal.DOMSimpleButton",
                       runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("renderDrawable", 2, [](runtime::Args a) { return callRoutine(a, &DOMSimpleButton::renderDrawable); });
    c.staticMethod("renderDrawableClear", 2,
                   [](runtime::Args a) { return callRoutine(a, &DOMSimpleButton::renderDrawableClear); });
}
