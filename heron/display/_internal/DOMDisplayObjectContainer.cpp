#include "heron/display/_internal/DOMDisplayObjectContainer.h"

#include "heron/_Vector/ObjectVector.h"
#include "heron/display/Bitmap.h"
#include "heron/display/DOMRenderer.h"
#include "heron/display/DisplayObjectContainer.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "runtime/ClassInfo.h"

#include <vector>

namespace heron::display::_internal {

namespace {

// The removed children that no stage took back, held while they are drawn and cleaned up.
std::vector<runtime::Ref<DisplayObject>> orphans_(DisplayObjectContainer& container) {
    std::vector<runtime::Ref<DisplayObject>> orphans;
    const auto& removed = *container.__removedChildren;
    for (int32_t k = 0; k < removed.get_length(); ++k) {
        auto child = removed.get(k).as<DisplayObject>();
        if (child && !child->stage) orphans.push_back(child);
    }
    return orphans;
}

}  // namespace

void DOMDisplayObjectContainer::renderDrawable(DisplayObjectContainer& object, DOMRenderer& renderer) {
    const auto removed = orphans_(object);
    for (const auto& child : removed) renderer.__renderDrawable(child.get());
    for (const auto& child : removed) child->__cleanup();
    object.__removedChildren->set_length(0);
    renderer.cacheAndEvent_(object);
    const auto children = *object.__children;
    if (object.__cacheBitmap && !object.__isCacheBitmapRender) {
        for (const auto& child : children) renderer.__renderDrawableClear(child.get());
        object.__cacheBitmap->stage = object.stage;
        return;
    }
    renderer.__pushMaskObject(object, true);
    for (const auto& child : children) {
        renderer.__renderDrawable(child.get());
        if (renderer.__stage) child->__renderDirty = false;
    }
    if (renderer.__stage) object.__renderDirty = false;
    renderer.__popMaskObject(object, true);
}

void DOMDisplayObjectContainer::renderDrawableClear(DisplayObjectContainer& object, DOMRenderer& renderer) {
    const auto removed = orphans_(object);
    for (const auto& child : removed) renderer.__renderDrawableClear(child.get());
    for (const auto& child : removed) child->__cleanup();
    object.__removedChildren->set_length(0);
    const auto children = *object.__children;
    for (const auto& child : children) renderer.__renderDrawableClear(child.get());
}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::DOMDisplayObjectContainer,
                       "heron.display._internal.DOMDisplayObjectContainer", runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("renderDrawable", 2,
                   [](runtime::Args a) { return callRoutine(a, &DOMDisplayObjectContainer::renderDrawable); });
    c.staticMethod("renderDrawableClear", 2,
                   [](runtime::Args a) { return callRoutine(a, &DOMDisplayObjectContainer::renderDrawableClear); });
}
