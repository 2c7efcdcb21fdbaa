#include "heron/display/_internal/CanvasDisplayObject.h"

#include "heron/display/CanvasRenderer.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Graphics.h"
#include "heron/display/_internal/CanvasGraphics.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

void CanvasDisplayObject::renderDrawable(DisplayObject& object, CanvasRenderer& renderer) {
    // A mask with no area hides the object, but its listeners still hear the render event.
    if (!object.__mask || (object.__mask->get_width() > 0 && object.__mask->get_height() > 0))
        renderer.__updateCacheBitmap(object, false);
    renderer.__renderEvent(object);
}

void CanvasDisplayObject::renderDrawableMask(DisplayObject& object, CanvasRenderer& renderer) {
    if (object.__graphics) CanvasGraphics::renderMask(*object.__graphics, renderer);
}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::CanvasDisplayObject, "heron.display._internal.CanvasDisplayObject",
                       runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("renderDrawable", 2,
                   [](runtime::Args a) { return callRoutine(a, &CanvasDisplayObject::renderDrawable); });
    c.staticMethod("renderDrawableMask", 2,
                   [](runtime::Args a) { return callRoutine(a, &CanvasDisplayObject::renderDrawableMask); });
}
