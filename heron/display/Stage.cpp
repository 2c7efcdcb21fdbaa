#include "heron/display/Stage.h"

#include <algorithm>

#include "heron/display/Sprite.h"
#include "heron/events/FocusEvent.h"

namespace heron::display {

Stage::Stage() {
    __drawableType = DrawableType::STAGE;
    stage = this;
}

Stage::~Stage() {
    // While the stage is still whole: children that outlive it leave it first.
    for (const auto& child : *__children) {
        if (child->stage == this) child->__setStageReference(nullptr);
    }
    stage = nullptr;
}

bool Stage::__getInteractive(std::vector<DisplayObject*>* stack) {
    if (stack) stack->push_back(this);
    return true;
}

void Stage::__stopDrag(Sprite*) {
    __dragBounds = nullptr;
    __dragObject = nullptr;
}

void Stage::__dispatchStack(events::Event& event, std::vector<DisplayObject*>& stack) {
    const size_t n = stack.size();
    if (n == 0) {
        event.eventPhase = 2;
        if (auto* target = dynamic_cast<DisplayObject*>(event.target)) target->__dispatch(event);
        return;
    }
    event.eventPhase = 1;
    DisplayObject* target = stack[n - 1];
    event.target = target;
    for (size_t i = 0; i + 1 < n; ++i) {
        stack[i]->__dispatch(event);
        if (event.__isCanceled) return;
    }
    event.eventPhase = 2;
    target->__dispatch(event);
    if (event.__isCanceled || !event.bubbles) return;
    event.eventPhase = 3;
    for (size_t i = n - 1; i-- > 0;) {
        stack[i]->__dispatch(event);
        if (event.__isCanceled) return;
    }
}

InteractiveObject* Stage::set_focus(InteractiveObject* value) {
    if (value == __focus.get()) {
        if (value) return value;
        if (!__cacheFocus) return nullptr;
    }
    runtime::Ref<InteractiveObject> old = __focus;
    runtime::Ref<InteractiveObject> keep(value);
    __focus = keep;
    __cacheFocus = keep;
    auto send = [this](const char* type, InteractiveObject& on, InteractiveObject* related) {
        auto event = runtime::make<events::FocusEvent>(type, true, false, related, false, 0);
        std::vector<DisplayObject*> chain;
        on.__getInteractive(&chain);
        std::reverse(chain.begin(), chain.end());
        __dispatchStack(*event, chain);
    };
    if (old) send("focusOut", *old, value);
    if (value) send("focusIn", *value, old.get());
    return value;
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::Stage, "heron.display.Stage", heron::display::DisplayObjectContainer) {
    using heron::display::InteractiveObject;
    using heron::display::Sprite;
    using heron::display::Stage;
    using runtime::Value;
    c.field("__mouseX", &Stage::__mouseX).field("__mouseY", &Stage::__mouseY);
    c.field("__dragObject", &Stage::__dragObject).field("__dragBounds", &Stage::__dragBounds);
    c.field("__focus", &Stage::__focus).field("__cacheFocus", &Stage::__cacheFocus);
    c.property("focus", &Stage::get_focus, &Stage::set_focus);
    c.method("__stopDrag", &Stage::__stopDrag);
}
