#include "heron/display/_internal/CanvasDisplayObjectContainer.h"

#include "heron/_Vector/ObjectVector.h"
#include "heron/display/CanvasRenderer.h"
#include "heron/display/DisplayObjectContainer.h"
#include "heron/display/Graphics.h"
#include "heron/display/_internal/CanvasDisplayObject.h"
#include "heron/display/_internal/CanvasGraphics.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

namespace {

// Children removed since the last frame that did not go to another stage are cleaned up, whether
// or not the container is drawn.
void cleanupRemovedChildren_(DisplayObjectContainer& container) {
    auto& removed = *container.__removedChildren;
    for (int32_t k = 0; k < removed.get_length(); ++k) {
        auto child = removed.get(k).as<DisplayObject>();
        if (child && !child->stage) child->__cleanup();
    }
    removed.set_length(0);
}

}  // namespace

void CanvasDisplayObjectContainer::renderDrawable(DisplayObjectContainer& object, CanvasRenderer& renderer) {
    cleanupRemovedChildren_(object);
    if (!object.__renderable || object.__worldAlpha <= 0) return;
    if (object.__mask && (object.__mask->get_width() <= 0 || object.__mask->get_height() <= 0)) return;
    CanvasDisplayObject::renderDrawable(object, renderer);
    if (object.__cacheBitmap && !object.__isCacheBitmapRender) return;
    renderer.__pushMaskObject(object);
    // Held: a render listener may change the child list.
    const auto children = *object.__children;
    for (const auto& child : children) {
        renderer.__renderDrawable(child.get());
        if (renderer.__stage) child->__renderDirty = false;
    }
    if (renderer.__stage) object.__renderDirty = false;
    renderer.__popMaskObject(object);
}

void CanvasDisplayObjectContainer::renderDrawableMask(DisplayObjectContainer& object, CanvasRenderer& renderer) {
    cleanupRemovedChildren_(object);
    if (object.__graphics) CanvasGraphics::renderMask(*object.__graphics, renderer);
    const auto children = *object.__children;
    for (const auto& child : children) renderer.__renderDrawableMask(child.get());
}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::CanvasDisplayObjectContainer,
                       "heron.display._internal.CanvasDisplayObjectContainer", runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("renderDrawable", 2,
                   [](runtime::Args a) { return callRoutine(a, &CanvasDisplayObjectContainer::renderDrawable); });
    c.staticMethod("renderDrawableMask", 2,
                   [](runtime::Args a) { return callRoutine(a, &CanvasDisplayObjectContainer::renderDrawableMask); });
}
