#include "heron/display/_internal/CanvasVideo.h"

#include "heron/display/CanvasRenderer.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

void CanvasVideo::render(DisplayObject&, CanvasRenderer&) {}

void CanvasVideo::renderDrawable(DisplayObject& object, CanvasRenderer& renderer) { renderer.__renderEvent(object); }

void CanvasVideo::renderDrawableMask(DisplayObject&, CanvasRenderer&) {}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::CanvasVideo, "heron.display._internal.CanvasVideo", runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("render", 2, [](runtime::Args a) { return callRoutine(a, &CanvasVideo::render); });
    c.staticMethod("renderDrawable", 2, [](runtime::Args a) { return callRoutine(a, &CanvasVideo::renderDrawable); });
    c.staticMethod("renderDrawableMask", 2,
                   [](runtime::Args a) { return callRoutine(a, &CanvasVideo::renderDrawableMask); });
}
