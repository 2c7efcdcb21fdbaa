#include "heron/display/_internal/DOMBitmap.h"

#include "heron/display/Bitmap.h"
#include "heron/display/DOMRenderer.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

void DOMBitmap::clear(Bitmap&, DOMRenderer&) {}

void DOMBitmap::renderDrawable(Bitmap& object, DOMRenderer& renderer) { renderer.cacheAndEvent_(object); }

void DOMBitmap::renderDrawableClear(Bitmap&, DOMRenderer&) {}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::DOMBitmap, "heron.display._internal.DOMBitmap", runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("clear", 2, [](runtime::Args a) { return callRoutine(a, &DOMBitmap::clear); });
    c.staticMethod("renderDrawable", 2, [](runtime::Args a) { return callRoutine(a, &DOMBitmap::renderDrawable); });
    c.staticMethod("renderDrawableClear", 2,
                   [](runtime::Args a) { return callRoutine(a, &DOMBitmap::renderDrawableClear); });
}
