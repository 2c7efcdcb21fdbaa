#include "heron/display/_internal/CanvasTilemap.h"

#include "heron/display/CanvasRenderer.h"
#include "heron/display/Tilemap.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

void CanvasTilemap::renderDrawable(Tilemap& object, CanvasRenderer& renderer) {
    renderer.__updateCacheBitmap(object, false);
    renderer.__renderEvent(object);
}

void CanvasTilemap::renderDrawableMask(Tilemap&, CanvasRenderer&) {}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::CanvasTilemap, "heron.display._internal.CanvasTilemap",
                       runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("renderDrawable", 2, [](runtime::Args a) { return callRoutine(a, &CanvasTilemap::renderDrawable); });
    c.staticMethod("renderDrawableMask", 2,
                   [](runtime::Args a) { return callRoutine(a, &CanvasTilemap::renderDrawableMask); });
}
