#include "heron/display/_internal/DOMTilemap.h"

#include "heron/display/DOMRenderer.h"
#include "heron/display/Tilemap.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

void DOMTilemap::clear(Tilemap&, DOMRenderer&) {}

void DOMTilemap::renderDrawable(Tilemap& object, DOMRenderer& renderer) { renderer.cacheAndEvent_(object); }

void DOMTilemap::renderDrawableClear(Tilemap&, DOMRenderer&) {}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::DOMTilemap, "heron.display._internal.DOMTilemap", runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("clear", 2, [](runtime::Args a) { return callRoutine(a, &DOMTilemap::clear); });
    c.staticMethod("renderDrawable", 2, [](runtime::Args a) { return callRoutine(a, &DOMTilemap::renderDrawable); });
    c.staticMethod("renderDrawableClear", 2,
                   [](runtime::Args a) { return callRoutine(a, &DOMTilemap::renderDrawableClear); });
}
