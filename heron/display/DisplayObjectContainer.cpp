#include "heron/display/DisplayObjectContainer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "heron/display/Stage.h"
#include "heron/errors/ArgumentError.h"
#include "heron/errors/ErrorMessages.h"
#include "heron/errors/TypeError.h"
#include "heron/events/Event.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace heron::display {

using geom::Matrix;
using geom::Point;
using geom::Rectangle;
using runtime::Ref;

namespace {
namespace container_detail {

// The child matrix: t applied first, then m.
void childMatrix(Matrix& out, const Matrix& t, const Matrix& m) {
    out.setTo(m.a * t.a + m.c * t.b, m.b * t.a + m.d * t.b, m.a * t.c + m.c * t.d, m.b * t.c + m.d * t.d,
              m.a * t.tx + m.c * t.ty + m.tx, m.b * t.tx + m.d * t.ty + m.ty);
}

void markRenderDirty(DisplayObject& object) {
    if (object.__renderDirty) return;
    object.__renderDirty = true;
    object.__setParentRenderDirty();
}

}  // namespace container_detail
}  // namespace

namespace cont = container_detail;

DisplayObjectContainer::DisplayObjectContainer() {
    __children.emplace();
}

DisplayObjectContainer::~DisplayObjectContainer() {
    // The children may live on elsewhere: their links to this container go with it.
    if (!__children) return;
    for (const auto& child : *__children) {
        if (child && child->parent == this) child->parent = nullptr;
    }
}

size_t DisplayObjectContainer::nextIndex_(size_t i, const DisplayObject* current, const DisplayObject* next) const {
    const auto& children = *__children;
    if (i < children.size() && children[i].get() == current) return i + 1;
    if (!next) return i + 1;
    if (next->parent == this) {
        if (i < children.size() && children[i].get() == next) return i;
        if (i > 0 && i - 1 < children.size() && children[i - 1].get() == next) return i - 1;
        const int32_t at = getChildIndex(next);
        if (at >= 0) return static_cast<size_t>(at);
    }
    if (current->parent == this) {
        const int32_t at = getChildIndex(current);
        if (at >= 0) return static_cast<size_t>(at) + 1;
    }
    return i;
}

// ---- child list --------------------------------------------------------------------------------

void DisplayObjectContainer::refuseStageAsChild(const DisplayObject& child) {
    if (child.stage && static_cast<const DisplayObject*>(child.stage) == &child) {
        throw errors::ArgumentError(std::string(errors::messages::stageAsChild.text));
    }
}

DisplayObject* DisplayObjectContainer::addChild(DisplayObject* child) { return addChildAt(child, get_numChildren()); }

DisplayObject* DisplayObjectContainer::addChildAt(DisplayObject* child, int32_t index) {
    namespace msg = errors::messages;
    if (!child) {
        errors::TypeError error{std::string(msg::nullChild.text)};
        error.errorID = msg::nullChild.id;
        throw error;
    }
    if (child == this) throw errors::ArgumentError(std::string(msg::childOfItself.text));
    refuseStageAsChild(*child);
    if (index > get_numChildren() || index < 0) {
        throw runtime::Exception(std::string(msg::invalidIndexPosition) + std::to_string(index));
    }
    // The child joins the walks down from here, and this container the walks up from the child.
    runtime::admitLink<errors::ArgumentError>(this, child, runtime::LinkKind::Listed, msg::childIsAncestor.text);

    Ref<DisplayObject> keep(child);
    auto& children = *__children;
    if (child->parent == this) {
        const auto at = static_cast<size_t>(index);
        if (at < children.size() && children[at].get() == child) return child;
        auto found = std::find(children.begin(), children.end(), keep);
        if (found != children.end()) children.erase(found);
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(std::min(at, children.size())), keep);
        cont::markRenderDirty(*this);
        return child;
    }

    if (child->parent) child->parent->removeChild(child);
    // A listener of the removal may have changed this list meanwhile.
    const size_t at = std::min(static_cast<size_t>(index), children.size());
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), keep);
    child->parent = this;
    const bool joinsStage = stage && !child->stage;
    if (joinsStage) child->__setStageReference(stage);
    child->__setTransformDirty();
    cont::markRenderDirty(*child);
    cont::markRenderDirty(*this);

    events::Event added("added", true);
    added.target = child;
    child->__dispatchWithCapture(added);
    if (joinsStage) {
        events::Event addedToStage("addedToStage", false, false);
        addedToStage.target = child;
        child->__dispatchWithCapture(addedToStage);
        child->__dispatchChildren(addedToStage);
    }
    return child;
}

runtime::Ref<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    if (!child || child->parent != this) return child;
    Ref<DisplayObject> keep(child);
    child->__setTransformDirty();
    cont::markRenderDirty(*child);
    cont::markRenderDirty(*this);

    events::Event removed("removed", true);
    removed.target = child;
    child->__dispatchWithCapture(removed);

    if (stage) {
        if (child->stage && stage->__focus.get() == child) stage->set_focus(nullptr);
        events::Event removedFromStage("removedFromStage", false, false);
        removedFromStage.target = child;
        child->__dispatchWithCapture(removedFromStage);
        child->__dispatchChildren(removedFromStage);
        child->__setStageReference(nullptr);
    }
    child->parent = nullptr;
    auto& children = *__children;
    auto found = std::find(children.begin(), children.end(), keep);
    if (found != children.end()) children.erase(found);
    __removedChildren->push(runtime::Value(keep));
    child->__setTransformDirty();
    return keep;
}

runtime::Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int32_t index) {
    if (index < 0 || index >= get_numChildren()) return nullptr;
    return removeChild((*__children)[static_cast<size_t>(index)].get());
}

DisplayObject* DisplayObjectContainer::getChildAt(int32_t index) const {
    if (index < 0 || index >= get_numChildren()) return nullptr;
    return (*__children)[static_cast<size_t>(index)].get();
}

DisplayObject* DisplayObjectContainer::getChildByName(const std::optional<std::string>& name) const {
    for (const auto& child : *__children) {
        if (child->__name == name) return child.get();
    }
    return nullptr;
}

int32_t DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    const auto& children = *__children;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].get() == child) return static_cast<int32_t>(i);
    }
    return -1;
}

void DisplayObjectContainer::forgetChildThatFailedToConstruct_(const DisplayObject* child) noexcept {
    if (!__children) return;
    auto& children = *__children;
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (it->get() != child) continue;
        (void)it->detach();
        children.erase(it);
        return;
    }
}

bool DisplayObjectContainer::contains(const DisplayObject* child) const {
    for (const DisplayObject* current = child; current; current = current->parent) {
        if (current == this) return true;
    }
    return false;
}

// ---- walks over the tree -----------------------------------------------------------------------

void DisplayObjectContainer::__cleanup() {
    DisplayObject::__cleanup();
    for (const auto& child : *__children) child->__cleanup();
    std::vector<runtime::Value>& list = __removedChildren->__array->editAsHolder();
    if (list.empty()) return;
    // Taken out before it is walked: a removed object may hold this container again (taken under
    // what it was removed from, or given it by name), and its clean-up then finds nothing left here
    // instead of walking back into it.
    std::vector<runtime::Value> removed;
    removed.swap(list);
    for (const runtime::Value& item : removed) {
        // A list that a caller filled by name may hold anything.
        auto* object = dynamic_cast<DisplayObject*>(item.asObject().get());
        if (object && !object->stage) object->__cleanup();
    }
    removed.clear();
    // The list keeps its room for the next removals.
    if (list.empty()) list.swap(removed);
}

void DisplayObjectContainer::__dispatchChildren(events::Event& event) {
    forEachChild_([&event](DisplayObject* child) {
        event.target = child;
        if (!child->__dispatchWithCapture(event)) return false;
        child->__dispatchChildren(event);
        return true;
    });
}

void DisplayObjectContainer::__enterFrame(int32_t deltaTime) {
    DisplayObject::__enterFrame(deltaTime);
    forEachChild_([deltaTime](DisplayObject* child) {
        child->__enterFrame(deltaTime);
        return true;
    });
}

void DisplayObjectContainer::__setStageReference(Stage* value) {
    DisplayObject::__setStageReference(value);
    for (size_t i = 0; i < __children->size(); ++i) (*__children)[i]->__setStageReference(value);
}

void DisplayObjectContainer::__setWorldTransformInvalid() {
    if (__worldTransformInvalid) return;
    __worldTransformInvalid = true;
    for (const auto& child : *__children) child->__setWorldTransformInvalid();
}

void DisplayObjectContainer::__update(bool transformOnly, bool updateChildren) {
    DisplayObject::__update(transformOnly, updateChildren);
    if (!updateChildren) return;
    for (const auto& child : *__children) child->__update(transformOnly, true);
}

void DisplayObjectContainer::__tabTest(std::vector<InteractiveObject*>& stack) {
    InteractiveObject::__tabTest(stack);
    if (!__tabChildren) return;
    for (size_t i = 0; i < __children->size(); ++i) {
        DisplayObject* child = (*__children)[i].get();
        auto* interactive = dynamic_cast<InteractiveObject*>(child);
        if (interactive && child->__getInteractive(nullptr)) interactive->__tabTest(stack);
    }
}

// ---- bounds ------------------------------------------------------------------------------------

void DisplayObjectContainer::__getBounds(Rectangle& rect, const Matrix& matrix) {
    DisplayObject::__getBounds(rect, matrix);
    if (__children->empty()) return;
    Ref<Matrix> m = Matrix::__pool->get();
    for (const auto& child : *__children) {
        if (child->__scaleX == 0 || child->__scaleY == 0) continue;
        cont::childMatrix(*m, *child->__transform, matrix);
        child->__getBounds(rect, *m);
    }
    Matrix::__pool->release(m);
}

void DisplayObjectContainer::__getFilterBounds(Rectangle& rect, const Matrix& matrix) {
    DisplayObject::__getFilterBounds(rect, matrix);
    if (__scrollRect || __children->empty()) return;
    Ref<Matrix> m = Matrix::__pool->get();
    for (const auto& child : *__children) {
        if (child->__isMask || child->__scaleX == 0 || child->__scaleY == 0) continue;
        cont::childMatrix(*m, *child->__transform, matrix);
        Ref<Rectangle> r = Rectangle::__pool->get();
        child->__getFilterBounds(*r, *m);
        rect.__expand(r->x, r->y, r->width, r->height);
        Rectangle::__pool->release(r);
    }
    Matrix::__pool->release(m);
}

void DisplayObjectContainer::__getRenderBounds(Rectangle& rect, const Matrix& matrix) {
    if (__scrollRect) {
        DisplayObject::__getRenderBounds(rect, matrix);
        return;
    }
    DisplayObject::__getBounds(rect, matrix);
    if (__children->empty()) return;
    Ref<Matrix> m = Matrix::__pool->get();
    for (const auto& child : *__children) {
        if (child->__isMask || child->__scaleX == 0 || child->__scaleY == 0) continue;
        cont::childMatrix(*m, *child->__transform, matrix);
        child->__getRenderBounds(rect, *m);
    }
    Matrix::__pool->release(m);
}

// ---- hit testing -------------------------------------------------------------------------------

bool DisplayObjectContainer::__hitTest(double x, double y, bool shapeFlag, std::vector<DisplayObject*>* stack,
                                       bool interactiveOnly, DisplayObject* hitObject) {
    if (!hitObject->get_visible() || __isMask || (interactiveOnly && !mouseEnabled && !mouseChildren)) return false;
    if (__mask && !__mask->__hitTestMask(x, y)) return false;
    if (__scrollRect) {
        Ref<Point> point = Point::__pool->get();
        point->setTo(x, y);
        __globalToLocal(*point, *point);
        const bool inside = __scrollRect->containsPoint(*point);
        Point::__pool->release(point);
        if (!inside) return false;
    }

    const auto& children = *__children;
    if (!interactiveOnly) {
        bool hit = false;
        for (size_t i = children.size(); i-- > 0;) {
            if (i >= children.size()) continue;
            DisplayObject* child = children[i].get();
            if (child->__hitTest(x, y, shapeFlag, stack, false, child)) {
                hit = true;
                if (!stack) break;
            }
        }
        return hit;
    }
    if (!stack || !mouseChildren) {
        for (size_t i = children.size(); i-- > 0;) {
            if (i >= children.size()) continue;
            DisplayObject* child = children[i].get();
            if (child->__hitTest(x, y, shapeFlag, nullptr, true, child)) {
                if (stack) stack->push_back(hitObject);
                return true;
            }
        }
        return false;
    }
    const size_t length = stack->size();
    bool hit = false;
    for (size_t i = children.size(); i-- > 0;) {
        if (i >= children.size()) continue;
        DisplayObject* child = children[i].get();
        const bool interactive = child->__getInteractive(nullptr);
        if (!interactive && !(mouseEnabled && !hit)) continue;
        if (child->__hitTest(x, y, shapeFlag, stack, true, child)) {
            hit = true;
            if (interactive && stack->size() > length) break;
        }
    }
    if (!hit) return false;
    stack->insert(stack->begin() + static_cast<std::ptrdiff_t>(length), hitObject);
    return true;
}

bool DisplayObjectContainer::__hitTestMask(double x, double y) {
    const auto& children = *__children;
    for (size_t i = children.size(); i-- > 0;) {
        if (children[i]->__hitTestMask(x, y)) return true;
    }
    return false;
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::DisplayObjectContainer, "heron.display.DisplayObjectContainer",
                       heron::display::InteractiveObject) {
    using heron::display::DisplayObject;
    using heron::display::DisplayObjectContainer;
    using heron::display::InteractiveObject;
    using heron::geom::Matrix;
    using heron::geom::Rectangle;
    using runtime::Args;
    using runtime::Value;
    using C = DisplayObjectContainer;
    c.field("mouseChildren", &C::mouseChildren);
    c.field("numChildren", [](C& c) { return Value(c.get_numChildren()); });
    c.field("tabChildren", [](C& c) { return Value(c.get_tabChildren()); });
    c.field("__removedChildren", &C::__removedChildren).field("__tabChildren", &C::__tabChildren);
    c.method("addChild", &C::addChild, runtime::mayBeNull<0>)
        .method("addChildAt", &C::addChildAt, runtime::mayBeNull<0>);
    c.method("removeChild", &C::removeChild, runtime::mayBeNull<0>).method("removeChildAt", &C::removeChildAt);
    c.method("getChildAt", &C::getChildAt).method("getChildByName", &C::getChildByName);
    c.method("getChildIndex", &C::getChildIndex, runtime::mayBeNull<0>)
        .method("contains", &C::contains, runtime::mayBeNull<0>);
    c.method("get_numChildren", &C::get_numChildren).method("get_tabChildren", &C::get_tabChildren);
    c.method("__cleanup", &C::__cleanup)
        .method("__enterFrame", &C::__enterFrame)
        .method("__setWorldTransformInvalid", &C::__setWorldTransformInvalid)
        .method("__update", &C::__update)
        .method("__hitTestMask", &C::__hitTestMask);
    // The rectangle given grows in place, as for a direct caller.
    const auto bounds = [](void (C::*grow)(Rectangle&, const Matrix&)) {
        return [grow](C& c, Args a) -> Value {
            auto rect = runtime::arg<runtime::Ref<Rectangle>>(a, 0);
            auto matrix = runtime::arg<runtime::Ref<Matrix>>(a, 1);
            (c.*grow)(*rect, *matrix);
            return Value();
        };
    };
    c.method("__getFilterBounds", 2, bounds(&C::__getFilterBounds))
        .method("__getRenderBounds", 2, bounds(&C::__getRenderBounds));
    c.inherits({"__getBounds", "__hitTest", "__tabTest"});
    c.method("__setStageReference", 1, [](C& c, Args a) -> Value {
        c.__setStageReference(runtime::argOr<heron::display::Stage*>(a, 0, nullptr));
        return Value();
    });
    c.method("__dispatchChildren", 1, [](C& c, Args a) -> Value {
        if (auto event = runtime::argOr<runtime::Ref<heron::events::Event>>(a, 0, nullptr))
            c.__dispatchChildren(*event);
        return Value();
    });
    c.constructor([](Args) { return runtime::make<C>(); });
}
