#include "heron/display/_internal/CanvasTextField.h"

#include "heron/display/CanvasRenderer.h"
#include "heron/display/Graphics.h"
#include "heron/display/_internal/CanvasGraphics.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "heron/text/TextField.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

void CanvasTextField::renderDrawable(text::TextField&, CanvasRenderer&) {}

void CanvasTextField::renderDrawableMask(text::TextField& object, CanvasRenderer& renderer) {
    if (object.__graphics) CanvasGraphics::renderMask(*object.__graphics, renderer);
}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::CanvasTextField, "heron.display._internal.CanvasTextField",
                       runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("renderDrawable", 2, [](runtime::Args a) { return callRoutine(a, &CanvasTextField::renderDrawable); });
    c.staticMethod("renderDrawableMask", 2,
                   [](runtime::Args a) { return callRoutine(a, &CanvasTextField::renderDrawableMask); });
}
