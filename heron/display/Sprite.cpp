#include "heron/display/Sprite.h"

#include <utility>

#include "heron/display/Graphics.h"
#include "heron/display/Stage.h"
#include "heron/geom/Point.h"
#include "heron/utils/AssetLibrary.h"
#include "runtime/ClassInfo.h"

namespace heron::display {

Sprite::Sprite() {
    __drawableType = DrawableType::SPRITE;
    if (__pendingBindLibrary) {
        // Asset libraries bind nothing to a sprite in this system: the binding is only consumed.
        __pendingBindLibrary = nullptr;
        __pendingBindClassName.reset();
    } else if (__constructor) {
        auto hook = std::move(__constructor);
        __constructor = nullptr;
        hook(this);
    }
}

Sprite::~Sprite() = default;

Graphics& Sprite::get_graphics() {
    if (!__graphics) __graphics = runtime::make<Graphics>(this);
    return *__graphics;
}

bool Sprite::get_tabEnabled() { return __tabEnabled ? *__tabEnabled : __buttonMode; }

const char* Sprite::__getCursor() { return __buttonMode && useHandCursor ? "button" : nullptr; }

void Sprite::stopDrag() {
    if (stage) stage->__stopDrag(this);
}

void Sprite::__setStageReference(Stage* value) {
    if (stage != value && stage && stage->__dragObject.get() == this) stage->__stopDrag(this);
    DisplayObjectContainer::__setStageReference(value);
}

bool Sprite::__hitTestMask(double x, double y) {
    if (DisplayObjectContainer::__hitTestMask(x, y)) return true;
    return __graphics && __graphics->__hitTest(x, y, true, __getRenderTransform());
}

bool Sprite::__hitTest(double x, double y, bool shapeFlag, std::vector<DisplayObject*>* stack, bool interactiveOnly,
                       DisplayObject* hitObject) {
    if (interactiveOnly && !mouseEnabled && !mouseChildren) return false;
    if (!hitObject->get_visible() || __isMask) {
        return __hitTestHitArea(x, y, shapeFlag, stack, interactiveOnly, hitObject);
    }
    if (__mask && !__mask->__hitTestMask(x, y)) {
        return __hitTestHitArea(x, y, shapeFlag, stack, interactiveOnly, hitObject);
    }
    if (__scrollRect) {
        runtime::Ref<geom::Point> point = geom::Point::__pool->get();
        point->setTo(x, y);
        const geom::Matrix& m = __getRenderTransform();
        const double det = m.a * m.d - m.b * m.c;
        if (det == 0) {
            point->setTo(-m.tx, -m.ty);
        } else {
            point->setTo(((x - m.tx) * m.d + (m.ty - y) * m.c) / det, ((y - m.ty) * m.a + (m.tx - x) * m.b) / det);
        }
        const bool inside = __scrollRect->containsPoint(*point);
        geom::Point::__pool->release(point);
        if (!inside) return __hitTestHitArea(x, y, shapeFlag, stack, interactiveOnly, hitObject);
    }
    if (DisplayObjectContainer::__hitTest(x, y, shapeFlag, stack, interactiveOnly, hitObject)) {
        return !stack || interactiveOnly;
    }
    if (!hitArea && __graphics && __graphics->__hitTest(x, y, shapeFlag, __getRenderTransform())) {
        if (stack && (!interactiveOnly || mouseEnabled)) stack->push_back(hitObject);
        return true;
    }
    return __hitTestHitArea(x, y, shapeFlag, stack, interactiveOnly, hitObject);
}

void Sprite::followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const {
    DisplayObjectContainer::followedLinks_(way, links);
    if (way == runtime::LinkWay::Down) links.add(hitArea);
}

bool Sprite::__hitTestHitArea(double x, double y, bool shapeFlag, std::vector<DisplayObject*>* stack, bool,
                              DisplayObject* hitObject) {
    if (!hitArea || hitArea->mouseEnabled) return false;
    runtime::Ref<Sprite> area = hitArea;
    area->mouseEnabled = true;
    bool hit = false;
    try {
        hit = area->__hitTest(x, y, shapeFlag, nullptr, true, hitObject);
    } catch (...) {
        area->mouseEnabled = false;
        throw;
    }
    area->mouseEnabled = false;
    if (stack && hit) stack->push_back(hitObject);
    return hit;
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::Sprite, "heron.display.Sprite", heron::display::DisplayObjectContainer) {
    using heron::display::DisplayObject;
    using heron::display::Graphics;
    using heron::display::Sprite;
    using heron::display::Stage;
    using runtime::Args;
    using runtime::Value;
    using S = Sprite;
    c.field("dropTarget", &S::dropTarget)
        .field("hitArea", &S::hitArea)
        .field("useHandCursor", &S::useHandCursor)
        .field("__buttonMode", &S::__buttonMode)
        .field("__pendingBindClassName", &S::__pendingBindClassName)
        .field("__pendingBindLibrary", &S::__pendingBindLibrary);
    c.property("buttonMode", &S::get_buttonMode, nullptr);
    c.field("graphics", [](S& s) { return Value(&s.get_graphics()); });
    c.unlisted("buttonMode").unlisted("graphics");
    c.method("stopDrag", &S::stopDrag)
        .method("get_buttonMode", &S::get_buttonMode)
        .method("get_tabEnabled", &S::get_tabEnabled)
        .method("__hitTestMask", &S::__hitTestMask)
        .method("__setStageReference", &S::__setStageReference, runtime::mayBeNull<0>);
    c.method("get_graphics", 0, [](S& s, Args) -> Value { return Value(&s.get_graphics()); });
    c.method("__getCursor", 0, [](S& s, Args) -> Value {
        const char* cursor = s.__getCursor();
        return cursor ? Value(cursor) : Value();
    });
    c.inherits({"__hitTest"});
    c.method("__hitTestHitArea", 6, [](S& s, Args a) -> Value {
        auto hitObject = runtime::argOr<DisplayObject*>(a, 5, nullptr);
        return heron::display::DisplayObject_::withStackByName(
            runtime::arg<Value>(a, 3), [&](std::vector<DisplayObject*>* stack) {
                return s.__hitTestHitArea(runtime::arg<double>(a, 0), runtime::arg<double>(a, 1),
                                          runtime::arg<bool>(a, 2), stack, runtime::arg<bool>(a, 4),
                                          hitObject ? hitObject : &s);
            });
    });
    c.staticField("__constructor", &S::__constructor);
    c.constructor([](Args) { return runtime::make<S>(); });
}
