#include "heron/display/_internal/Context3DDisplayObjectContainer.h"

#include "heron/display/DisplayObjectContainer.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/_internal/Context3DDisplayObject.h"
#include "heron/display/_internal/Context3DShape.h"

namespace heron::display::_internal {

namespace {

// Releases the resources of children removed since the last draw that are still off-stage.
void containerCleanUpOrphans(DisplayObject& object) {
    auto* container = dynamic_cast<DisplayObjectContainer*>(&object);
    if (!container || !container->__removedChildren) return;
    auto& removed = *container->__removedChildren;
    if (removed.get_length() == 0) return;
    for (const auto& item : removed.__array->items) {
        auto* child = dynamic_cast<DisplayObject*>(item.asObject().get());
        if (child && !child->stage) child->__cleanup();
    }
    removed.set_length(0);
}

[[nodiscard]] size_t containerChildCount(const DisplayObject& object) {
    return object.__children ? object.__children->size() : 0;
}

}  // namespace

void Context3DDisplayObjectContainer::renderDrawable(DisplayObject& container, OpenGLRenderer& renderer) {
    containerCleanUpOrphans(container);
    if (!container.__renderable || container.__worldAlpha <= 0) return;
    Context3DDisplayObject::renderDrawable(container, renderer);
    if (container.__cacheBitmap && !container.__isCacheBitmapRender) return;
    if (containerChildCount(container) == 0) return;
    renderer.__pushMaskObject(container);
    // By index against the live count: a render listener may change the child list.
    const bool onStage = renderer.__stage != nullptr;
    for (size_t i = 0; i < containerChildCount(container); ++i) {
        runtime::Ref<DisplayObject> child = (*container.__children)[i];
        renderer.__renderDrawable(child.get());
        if (onStage) child->__renderDirty = false;
    }
    if (onStage) container.__renderDirty = false;
    if (containerChildCount(container) > 0) renderer.__popMaskObject(container);
}

void Context3DDisplayObjectContainer::renderDrawableMask(DisplayObject& container, OpenGLRenderer& renderer) {
    containerCleanUpOrphans(container);
    if (container.__graphics) Context3DShape::renderMask(container, renderer);
    for (size_t i = 0; i < containerChildCount(container); ++i) {
        runtime::Ref<DisplayObject> child = (*container.__children)[i];
        renderer.__renderDrawableMask(child.get());
    }
}

}  // namespace heron::display::_internal
