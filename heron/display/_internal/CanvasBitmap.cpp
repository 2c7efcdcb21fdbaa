#include "heron/display/_internal/CanvasBitmap.h"

#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/CanvasRenderer.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "runtime/ClassInfo.h"
#include "wren/graphics/Image.h"

namespace heron::display::_internal {

void CanvasBitmap::renderDrawable(Bitmap& object, CanvasRenderer& renderer) {
    renderer.__updateCacheBitmap(object, false);
    object.pixelsDrawn_();
    renderer.__renderEvent(object);
}

void CanvasBitmap::renderDrawableMask(Bitmap& object, CanvasRenderer& renderer) {
    // The context is untyped: its "rect" member is found by name, and a context without one fails
    // as a call of a missing function.
    const runtime::Value& context = renderer.context;
    const runtime::Value rect = context.hasField("rect") ? context.field("rect") : runtime::Value();
    const runtime::Value args[] = {runtime::Value(0), runtime::Value(0), runtime::Value(object.get_width()),
                                   runtime::Value(object.get_height())};
    rect.call(args);
}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::CanvasBitmap, "heron.display._internal.CanvasBitmap",
                       runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("renderDrawable", 2, [](runtime::Args a) { return callRoutine(a, &CanvasBitmap::renderDrawable); });
    c.staticMethod("renderDrawableMask", 2,
                   [](runtime::Args a) { return callRoutine(a, &CanvasBitmap::renderDrawableMask); });
}
