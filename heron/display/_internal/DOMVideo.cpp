#include "heron/display/_internal/DOMVideo.h"

#include "heron/display/DOMRenderer.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

void DOMVideo::render(DisplayObject&, DOMRenderer&) {}

void DOMVideo::renderDrawable(DisplayObject& object, DOMRenderer& renderer) { renderer.__renderEvent(object); }

void DOMVideo::renderDrawableClear(DisplayObject&, DOMRenderer&) {}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::DOMVideo, "heron.display._internal.DOMVideo", runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("render", 2, [](runtime::Args a) { return callRoutine(a, &DOMVideo::render); });
    c.staticMethod("renderDrawable", 2, [](runtime::Args a) { return callRoutine(a, &DOMVideo::renderDrawable); });
    c.staticMethod("renderDrawableClear", 2,
                   [](runtime::Args a) { return callRoutine(a, &DOMVideo::renderDrawableClear); });
}
