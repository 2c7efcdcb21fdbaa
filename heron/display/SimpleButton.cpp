#include "heron/display/SimpleButton.h"

#include <utility>

#include "heron/display/DisplayObjectContainer.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

namespace heron::display {

using geom::Matrix;
using geom::Rectangle;
using runtime::Ref;

namespace {
namespace simple_button_detail {

void markRenderDirty(DisplayObject& object) {
    if (object.__renderDirty) return;
    object.__renderDirty = true;
    object.__setParentRenderDirty();
}

// The state's own transform applied first, then m.
void stateMatrix(Matrix& out, const Matrix& t, const Matrix& m) {
    out.setTo(m.a * t.a + m.c * t.b, m.b * t.a + m.d * t.b, m.a * t.c + m.c * t.d, m.b * t.c + m.d * t.d,
              m.a * t.tx + m.c * t.ty + m.tx, m.b * t.tx + m.d * t.ty + m.ty);
}

template <class Event>
events::EventListener handler(SimpleButton* button, void (SimpleButton::*method)(Event&)) {
    // A listener ahead of these in a pass of the button's own may let the button go.
    return events::EventListener::reaching(button, [method](SimpleButton& b, events::Event& e) {
        if (auto* typed = dynamic_cast<Event*>(&e)) (b.*method)(*typed);
    });
}

}  // namespace simple_button_detail
}  // namespace

namespace sbd = simple_button_detail;

SimpleButton::SimpleButton(DisplayObject* upState, DisplayObject* overState, DisplayObject* downState,
                           DisplayObject* hitTestState) {
    __drawableType = DrawableType::SIMPLE_BUTTON;
    Ref<DisplayObject> up = upState ? Ref<DisplayObject>(upState) : runtime::make<DisplayObject>();
    for (const DisplayObject* state : {up.get(), overState, downState}) refuseStateLoop_(state);
    __upState = std::move(up);
    __overState = overState;
    __downState = downState;
    set_hitTestState(hitTestState ? hitTestState : runtime::make<DisplayObject>().get());
    addEventListener("mouseDown", sbd::handler(this, &SimpleButton::__this_onMouseDown));
    addEventListener("mouseOut", sbd::handler(this, &SimpleButton::__this_onMouseOut));
    addEventListener("mouseOver", sbd::handler(this, &SimpleButton::__this_onMouseOver));
    addEventListener("mouseUp", sbd::handler(this, &SimpleButton::__this_onMouseUp));
    __tabEnabled = true;
    set___currentState(__upState.get());
    if (__constructor) {
        auto hook = std::move(__constructor);
        __constructor = nullptr;
        hook(this);
    }
}

SimpleButton::~SimpleButton() {
    for (DisplayObject* state : {__currentState.get(), __hitTestState.get(), __upState.get(), __overState.get(),
                                 __downState.get()}) {
        if (state && state->__renderParent == this) state->__renderParent = nullptr;
    }
}

void SimpleButton::followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const {
    InteractiveObject::followedLinks_(way, links);
    if (way != runtime::LinkWay::Down) return;
    links.add(__currentState);
    links.add(__hitTestState);
    links.add(__upState);
    links.add(__overState);
    links.add(__downState);
}

void SimpleButton::refuseStateLoop_(const DisplayObject* state) const {
    runtime::admitLink(this, state, runtime::LinkKind::Unlisted,
                       "A button cannot show or hit-test a display object that holds it, or itself.");
}

DisplayObject* SimpleButton::set___currentState(DisplayObject* value) {
    refuseStateLoop_(value);
    Ref<DisplayObject> keep(value);
    if (__currentState && __currentState.get() != value && __currentState != __hitTestState) {
        __currentState->__renderParent = nullptr;
    }
    if (value && value->parent) value->parent->removeChild(value);
    if (value != __currentState.get()) {
        if (value) {
            value->__renderParent = this;
            sbd::markRenderDirty(*value);
        }
        sbd::markRenderDirty(*this);
    }
    __currentState = std::move(keep);
    return value;
}

DisplayObject* SimpleButton::set_hitTestState(DisplayObject* value) {
    refuseStateLoop_(value);
    Ref<DisplayObject> keep(value);
    DisplayObject* old = __hitTestState.get();
    if (old && old != value && old != __downState.get() && old != __upState.get() && old != __overState.get()) {
        old->__renderParent = nullptr;
    }
    if (value) {
        value->__renderParent = this;
        sbd::markRenderDirty(*value);
    }
    __hitTestState = std::move(keep);
    return value;
}

void SimpleButton::__this_onMouseDown(events::MouseEvent&) {
    if (enabled) set___currentState(__downState.get());
}

void SimpleButton::__this_onMouseOut(events::MouseEvent&) {
    __ignoreEvent = false;
    if (__upState != __currentState) set___currentState(__upState.get());
}

void SimpleButton::__this_onMouseOver(events::MouseEvent& event) {
    if (event.buttonDown) __ignoreEvent = true;
    if (__overState && __overState != __currentState && !__ignoreEvent && enabled) {
        set___currentState(__overState.get());
    }
}

void SimpleButton::__this_onMouseUp(events::MouseEvent&) {
    __ignoreEvent = false;
    set___currentState(enabled && __overState ? __overState.get() : __upState.get());
}

const char* SimpleButton::__getCursor() { return useHandCursor && !__ignoreEvent && enabled ? "button" : nullptr; }

// ---- forwarding --------------------------------------------------------------------------------

void SimpleButton::__setStageReference(Stage* value) {
    DisplayObject::__setStageReference(value);
    forEachState_([value](DisplayObject& state) { state.__setStageReference(value); });
}

void SimpleButton::__setTransformDirty() {
    DisplayObject::__setTransformDirty();
    forEachState_([](DisplayObject& state) { state.__setTransformDirty(); });
}

void SimpleButton::__update(bool transformOnly, bool updateChildren) {
    DisplayObject::__update(transformOnly, updateChildren);
    if (!updateChildren) return;
    forEachState_([transformOnly](DisplayObject& state) { state.__update(transformOnly, true); });
}

void SimpleButton::__updateTransforms(const Matrix* overrideTransform) {
    DisplayObject::__updateTransforms(overrideTransform);
    forEachState_([](DisplayObject& state) { state.__updateTransforms(nullptr); });
}

void SimpleButton::__getBounds(Rectangle& rect, const Matrix& matrix) {
    DisplayObject::__getBounds(rect, matrix);
    if (!__currentState) return;
    Ref<Matrix> m = Matrix::__pool->get();
    sbd::stateMatrix(*m, *__currentState->__transform, matrix);
    __currentState->__getBounds(rect, *m);
    Matrix::__pool->release(m);
}

void SimpleButton::__getRenderBounds(Rectangle& rect, const Matrix& matrix) {
    if (__scrollRect) {
        DisplayObject::__getRenderBounds(rect, matrix);
        return;
    }
    DisplayObject::__getBounds(rect, matrix);
    if (!__currentState) return;
    Ref<Matrix> m = Matrix::__pool->get();
    sbd::stateMatrix(*m, *__currentState->__transform, matrix);
    __currentState->__getRenderBounds(rect, *m);
    Matrix::__pool->release(m);
}

bool SimpleButton::__hitTest(double x, double y, bool shapeFlag, std::vector<DisplayObject*>* stack,
                             bool interactiveOnly, DisplayObject* hitObject) {
    bool hit = false;
    if (__hitTestState) {
        if (__hitTestState->__hitTest(x, y, shapeFlag, stack, interactiveOnly, hitObject)) {
            if (stack) {
                if (stack->empty()) {
                    stack->push_back(hitObject);
                } else {
                    stack->back() = hitObject;
                }
            }
            hit = interactiveOnly ? mouseEnabled : true;
        }
    } else if (__currentState) {
        const bool blocked = !hitObject->get_visible() || __isMask || (interactiveOnly && !mouseEnabled) ||
                             (__mask && !__mask->__hitTestMask(x, y));
        if (!blocked && __currentState->__hitTest(x, y, shapeFlag, stack, interactiveOnly, hitObject)) {
            hit = interactiveOnly;
        }
    }
    if (stack) {
        while (stack->size() >= 2 && (*stack)[stack->size() - 1] == (*stack)[stack->size() - 2]) stack->pop_back();
    }
    return hit;
}

bool SimpleButton::__hitTestMask(double x, double y) {
    return __currentState && __currentState->__hitTestMask(x, y);
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::SimpleButton, "heron.display.SimpleButton", heron::display::InteractiveObject) {
    using heron::display::DisplayObject;
    using heron::display::SimpleButton;
    using heron::events::MouseEvent;
    using runtime::Args;
    using runtime::Value;
    using B = SimpleButton;
    c.field("enabled", &B::enabled).field("trackAsMenu", &B::trackAsMenu).field("useHandCursor", &B::useHandCursor);
    c.field("__currentState", &B::__currentState);
    c.property("__currentState", nullptr, &B::set___currentState);
    c.field("__downState", &B::__downState)
        .field("__hitTestState", &B::__hitTestState)
        .field("__ignoreEvent", &B::__ignoreEvent)
        .field("__overState", &B::__overState)
        .field("__previousStates", &B::__previousStates)
        .field("__upState", &B::__upState);
    c.property("upState", &B::get_upState, nullptr)
        .property("overState", &B::get_overState, nullptr)
        .property("downState", &B::get_downState, nullptr)
        .property("hitTestState", &B::get_hitTestState, &B::set_hitTestState);
    c.method("get_upState", &B::get_upState)
        .method("get_overState", &B::get_overState)
        .method("get_downState", &B::get_downState)
        .method("get_hitTestState", &B::get_hitTestState)
        .method("set_hitTestState", &B::set_hitTestState, runtime::mayBeNull<0>)
        .method("set___currentState", &B::set___currentState, runtime::mayBeNull<0>);
    // Only the pointer-over handler looks at its event; the others run without one too.
    auto mouseHandler = [](void (B::*handler)(MouseEvent&), bool readsEvent) {
        return [handler, readsEvent](B& b, Args a) -> Value {
            auto event = readsEvent ? runtime::arg<runtime::Ref<MouseEvent>>(a, 0) : runtime::argOr<runtime::Ref<MouseEvent>>(a, 0, nullptr);
            if (!event) event = runtime::make<MouseEvent>("");
            (b.*handler)(*event);
            return Value();
        };
    };
    c.method("__this_onMouseDown", 1, mouseHandler(&B::__this_onMouseDown, false))
        .method("__this_onMouseOut", 1, mouseHandler(&B::__this_onMouseOut, false))
        .method("__this_onMouseOver", 1, mouseHandler(&B::__this_onMouseOver, true))
        .method("__this_onMouseUp", 1, mouseHandler(&B::__this_onMouseUp, false));
    c.method("__getCursor", 0, [](B& b, Args) -> Value {
        const char* cursor = b.__getCursor();
        return cursor ? Value(cursor) : Value();
    });
    c.staticField("__constructor", &B::__constructor);
    c.constructor([](Args a) {
        return runtime::make<B>(
            runtime::argOr<DisplayObject*>(a, 0, nullptr), runtime::argOr<DisplayObject*>(a, 1, nullptr),
            runtime::argOr<DisplayObject*>(a, 2, nullptr), runtime::argOr<DisplayObject*>(a, 3, nullptr));
    });
}
