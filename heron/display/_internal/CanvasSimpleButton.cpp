#include "heron/display/_internal/CanvasSimpleButton.h"

#include "heron/display/CanvasRenderer.h"
#include "heron/display/SimpleButton.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

void CanvasSimpleButton::renderDrawable(SimpleButton& object, CanvasRenderer& renderer) {
    if (!object.__renderable || object.__worldAlpha <= 0 || !object.__currentState) return;
    renderer.__pushMaskObject(object);
    renderer.__renderDrawable(object.__currentState.get());
    renderer.__popMaskObject(object);
    renderer.__renderEvent(object);
}

void CanvasSimpleButton::renderDrawableMask(SimpleButton& object, CanvasRenderer& renderer) {
    renderer.__renderDrawableMask(object.__currentState.get());
}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::CanvasSimpleButton, "heron.display._internal.CanvasSimpleButton",
                       runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("renderDrawable", 2,
                   [](runtime::Args a) { return callRoutine(a, &CanvasSimpleButton::renderDrawable); });
    c.staticMethod("renderDrawableMask", 2,
                   [](runtime::Args a) { return callRoutine(a, &CanvasSimpleButton::renderDrawableMask); });
}
