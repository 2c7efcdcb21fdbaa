#include "heron/display/InteractiveObject.h"

#include "heron/display/DisplayObjectContainer.h"
#include "runtime/ClassInfo.h"

namespace heron::display {

InteractiveObject::InteractiveObject() = default;

bool InteractiveObject::__allowMouseFocus() { return mouseEnabled && get_tabEnabled(); }

bool InteractiveObject::__getInteractive(std::vector<DisplayObject*>* stack) {
    if (!stack) return true;
    stack->push_back(this);
    if (parent) parent->__getInteractive(stack);
    return true;
}

void InteractiveObject::__tabTest(std::vector<InteractiveObject*>& stack) {
    if (get_tabEnabled()) stack.push_back(this);
}

bool InteractiveObject::get_tabEnabled() { return __tabEnabled.value_or(false); }

int32_t InteractiveObject::get_tabIndex() { return __tabIndex; }

bool InteractiveObject::__hitTest(double x, double y, bool shapeFlag, std::vector<DisplayObject*>* stack,
                                  bool interactiveOnly, DisplayObject* hitObject) {
    if (!hitObject->get_visible() || __isMask) return false;
    if (interactiveOnly && !mouseEnabled) return false;
    return DisplayObject::__hitTest(x, y, shapeFlag, stack, interactiveOnly, hitObject);
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::InteractiveObject, "heron.display.InteractiveObject",
                       heron::display::DisplayObject) {
    using heron::display::DisplayObject;
    using heron::display::InteractiveObject;
    using runtime::Args;
    using runtime::Value;
    using I = InteractiveObject;
    c.field("doubleClickEnabled", &I::doubleClickEnabled)
        .field("focusRect", &I::focusRect)
        .field("mouseEnabled", &I::mouseEnabled)
        .field("needsSoftKeyboard", &I::needsSoftKeyboard);
    c.field(
        "__tabEnabled", [](I& i) { return i.__tabEnabled ? Value(*i.__tabEnabled) : Value(); },
        [](I& i, const Value& v) {
            if (v.isNull()) {
                i.__tabEnabled.reset();
            } else {
                i.__tabEnabled = v.toBool();
            }
        });
    c.field("__tabIndex", &I::__tabIndex);
    c.property("tabEnabled", &I::get_tabEnabled, nullptr).property("tabIndex", &I::get_tabIndex, nullptr);
    c.unlisted("tabEnabled").unlisted("tabIndex");
    c.method("__allowMouseFocus", &I::__allowMouseFocus)
        .method("get_tabEnabled", &I::get_tabEnabled)
        .method("get_tabIndex", &I::get_tabIndex);
    c.method("__getInteractive", 1, [](I& i, Args a) -> Value {
        runtime::Array* array = runtime::arg<Value>(a, 0).asArray();
        if (!array) return i.__getInteractive(nullptr);
        std::vector<runtime::Value>& out = array->edit();
        std::vector<DisplayObject*> stack;
        const bool result = i.__getInteractive(&stack);
        for (DisplayObject* o : stack) out.emplace_back(o);
        return result;
    });
    c.method("__tabTest", 1, [](I& i, Args a) -> Value {
        std::vector<InteractiveObject*> stack;
        i.__tabTest(stack);
        if (runtime::Array* array = runtime::arg<Value>(a, 0).asArray()) {
            runtime::Array* out = array;
            for (InteractiveObject* o : stack) out->edit().emplace_back(o);
        }
        return Value();
    });
    c.inherits({"__hitTest"});
    c.constructor([](Args) { return runtime::make<I>(); });
}
