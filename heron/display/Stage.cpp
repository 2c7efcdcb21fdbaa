#include "heron/display/Stage.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "heron/Lib.h"
#include "heron/display/LoaderInfo.h"
#include "heron/display/MovieClip.h"
#include "heron/display/DisplayObjectRenderer.h"
#include "heron/display/Sprite.h"
#include "heron/display3D/Context3D.h"
#include "heron/errors/Error.h"
#include "heron/events/FocusEvent.h"
#include "heron/events/UncaughtErrorEvent.h"
#include "runtime/CallStack.h"
#include "runtime/Exception.h"

namespace heron::display {

namespace {
namespace stage_detail {

// Listener errors go to the stage the root clip is on.
events::EventDispatcher::ErrorStage* rootStage() {
    const MovieClip* root = Lib::__current.get();
    return root && root->stage ? static_cast<events::EventDispatcher::ErrorStage*>(root->stage) : nullptr;
}

[[maybe_unused]] const bool rootStageInstalled = [] {
    events::EventDispatcher::__errorStage = &rootStage;
    return true;
}();

// The thrown value as listeners of "uncaughtError" see it, and its text form.
runtime::Value thrownValue(std::exception_ptr error, std::string& text) {
    try {
        std::rethrow_exception(error);
    } catch (const errors::Error& e) {
        text = e.toString();
        return runtime::Value(runtime::make<errors::Error>(e));
    } catch (const runtime::Exception& e) {
        text = e.toString();
        return runtime::Value(text);
    } catch (const std::exception& e) {
        text = e.what();
        return runtime::Value(text);
    } catch (...) {
        text = "null";
        return runtime::Value();
    }
}

}  // namespace stage_detail
}  // namespace

Stage::Stage() {
    __drawableType = DrawableType::STAGE;
    stage = this;
    MovieClip* root = Lib::get_current();
    if (!root->__loaderInfo) {
        root->__loaderInfo = LoaderInfo::create(nullptr);
        root->__loaderInfo->content = root;
    }
    __uncaughtErrorEvents = root->__loaderInfo->uncaughtErrorEvents;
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
    if (!__guarded()) {
        __dispatchPath(event, stack);
        return;
    }
    try {
        __dispatchPath(event, stack);
    } catch (...) {
        __handleError(std::current_exception());
    }
}

bool Stage::__dispatchTarget(events::EventDispatcher& target, events::Event& event) {
    if (!__guarded()) return target.__dispatchEvent(event);
    try {
        return target.__dispatchEvent(event);
    } catch (...) {
        __handleError(std::current_exception());
        return false;
    }
}

bool Stage::__dispatchEvent(events::Event& event) {
    if (!__guarded()) return DisplayObjectContainer::__dispatchEvent(event);
    try {
        return DisplayObjectContainer::__dispatchEvent(event);
    } catch (...) {
        __handleError(std::current_exception());
        return false;
    }
}

void Stage::__handleError(std::exception_ptr error) {
    std::string text;
    runtime::Value value = stage_detail::thrownValue(error, text);
    auto event = runtime::make<events::UncaughtErrorEvent>("uncaughtError", true, true, value);
    LoaderInfo* info = Lib::get_current()->__loaderInfo.get();
    if (info && info->uncaughtErrorEvents) info->uncaughtErrorEvents->dispatchEvent(*event);
    if (event->__preventDefault) return;
    const std::string stackText = runtime::callStackText();
    std::fprintf(stdout, "%s\n%s\n", stackText.c_str(), text.c_str());
    std::fflush(stdout);
    std::rethrow_exception(error);
}

void Stage::__dispatchPath(events::Event& event, std::vector<DisplayObject*>& stack) {
    const size_t n = stack.size();
    if (n == 0) {
        event.eventPhase = 2;
        if (auto* target = dynamic_cast<DisplayObject*>(event.target.get())) target->__dispatch(event);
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
    c.field("__uncaughtErrorEvents", &Stage::__uncaughtErrorEvents);
    c.method("__stopDrag", &Stage::__stopDrag);
}
