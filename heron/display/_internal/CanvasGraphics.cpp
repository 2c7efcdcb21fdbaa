#include "heron/display/_internal/CanvasGraphics.h"

#include "heron/display/CanvasRenderer.h"
#include "heron/display/Graphics.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

void CanvasGraphics::renderMask(Graphics&, CanvasRenderer&) {}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::CanvasGraphics, "heron.display._internal.CanvasGraphics",
                       runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("renderMask", 2, [](runtime::Args a) { return callRoutine(a, &CanvasGraphics::renderMask); });
}
