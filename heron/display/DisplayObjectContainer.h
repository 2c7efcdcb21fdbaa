// A display object holding an ordered list of children (index 0 at the back): it keeps every
// child's `parent` and `stage` consistent, announces changes with "added"/"removed" and
// "addedToStage"/"removedFromStage", and passes the per-frame hook, the update pass, bounds,
// hit tests and Tab collection down the tree. The stage, sprites and loaders are containers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "heron/_Vector/ObjectVector.h"
#include "heron/display/InteractiveObject.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::display {

class DisplayObjectContainer : public InteractiveObject {
    RUNTIME_CLASS(DisplayObjectContainer);

    DisplayObjectContainer();
    ~DisplayObjectContainer() override;
    // Takes `child` out of the list without touching it or its count: only for a child whose
    // constructor threw after it joined, while its memory is given back.
    void forgetChildThatFailedToConstruct_(const DisplayObject* child) noexcept;

    void __cleanup() override;
    void __dispatchChildren(events::Event& event) override;
    void __enterFrame(int32_t deltaTime) override;
    void __getBounds(geom::Rectangle& rect, const geom::Matrix& matrix) override;
    void __getFilterBounds(geom::Rectangle& rect, const geom::Matrix& matrix) override;
    void __getRenderBounds(geom::Rectangle& rect, const geom::Matrix& matrix) override;
    bool __hitTest(double x, double y, bool shapeFlag, std::vector<DisplayObject*>* stack, bool interactiveOnly,
                   DisplayObject* hitObject) override;
    bool __hitTestMask(double x, double y) override;
    void __setStageReference(Stage* stage) override;
    void __setWorldTransformInvalid() override;
    void __update(bool transformOnly, bool updateChildren) override;
    void __tabTest(std::vector<InteractiveObject*>& stack) override;

    // A stage is no one's child, however it would join a list: added, or written into one by name.
    static void refuseStageAsChild(const DisplayObject& child);

    virtual DisplayObject* addChild(DisplayObject* child);
    virtual DisplayObject* addChildAt(DisplayObject* child, int32_t index);
    // The child comes back held: the container has let go of it, and a removed-children list
    // written fixed by name keeps no hold either.
    virtual runtime::Ref<DisplayObject> removeChild(DisplayObject* child);
    virtual runtime::Ref<DisplayObject> removeChildAt(int32_t index);

    [[nodiscard]] DisplayObject* getChildAt(int32_t index) const;
    [[nodiscard]] DisplayObject* getChildByName(const std::optional<std::string>& name) const;
    [[nodiscard]] int32_t getChildIndex(const DisplayObject* child) const;
    [[nodiscard]] bool contains(const DisplayObject* child) const;
    [[nodiscard]] int32_t get_numChildren() const { return static_cast<int32_t>(__children->size()); }
    [[nodiscard]] bool get_tabChildren() const { return __tabChildren; }

    // Calls f on each child in index order. Children that f removes or moves neither make the
    // walk skip a sibling nor visit one twice; children appended meanwhile are visited.
    template <class F>
    void forEachChild_(F&& f);

    bool mouseChildren = true;
    // Removed children, kept until the renderer or `__cleanup` releases their render resources.
    runtime::Ref<_Vector::ObjectVector> __removedChildren = runtime::make<_Vector::ObjectVector>();
    bool __tabChildren = true;

private:
    // Where the walk goes on once `current` (at `index` when its step began) has been handled.
    [[nodiscard]] size_t nextIndex_(size_t index, const DisplayObject* current, const DisplayObject* next) const;
};

template <class F>
void DisplayObjectContainer::forEachChild_(F&& f) {
    size_t i = 0;
    while (i < __children->size()) {
        runtime::Ref<DisplayObject> current = (*__children)[i];
        runtime::Ref<DisplayObject> next = i + 1 < __children->size() ? (*__children)[i + 1] : nullptr;
        if (!f(current.get())) return;
        i = nextIndex_(i, current.get(), next.get());
    }
}

}  // namespace heron::display
