#include "heron/display/_internal/DOMDisplayObject.h"

#include "heron/display/DOMRenderer.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

void DOMDisplayObject::clear(DisplayObject&, DOMRenderer&) {}

void DOMDisplayObject::renderDrawable(DisplayObject& object, DOMRenderer& renderer) { renderer.cacheAndEvent_(object); }

void DOMDisplayObject::renderDrawableClear(DisplayObject&, DOMRenderer&) {}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::DOMDisplayObject, "heron.display._internal.DOMDisplayObject",
                       runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("clear", 2, [](runtime::Args a) { return callRoutine(a, &DOMDisplayObject::clear); });
    c.staticMethod("renderDrawable", 2, [](runtime::Args a) { return callRoutine(a, &DOMDisplayObject::renderDrawable); });
    c.staticMethod("renderDrawableClear", 2,
                   [](runtime::Args a) { return callRoutine(a, &DOMDisplayObject::renderDrawableClear); });
}
