#include "heron/display/_internal/CanvasBitmapData.h"

#include "heron/display/BitmapData.h"
#include "heron/display/CanvasRenderer.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

void CanvasBitmapData::renderDrawable(BitmapData&, CanvasRenderer&) {}

void CanvasBitmapData::renderDrawableMask(BitmapData&, CanvasRenderer&) {}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::CanvasBitmapData, "heron.display._internal.CanvasBitmapData",
                       runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("renderDrawable", 2, [](runtime::Args a) { return callRoutine(a, &CanvasBitmapData::renderDrawable); });
    c.staticMethod("renderDrawableMask", 2,
                   [](runtime::Args a) { return callRoutine(a, &CanvasBitmapData::renderDrawableMask); });
}
