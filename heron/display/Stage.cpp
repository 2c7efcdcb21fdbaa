#include "heron/display/Stage.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "heron/Lib.h"
#include "heron/display/LoaderInfo.h"
#include "heron/display/MovieClip.h"
#include "heron/display/NativeWindow.h"
#include "heron/display/Sprite.h"
#include "heron/display/_internal/RendererFactory.h"
#include "heron/errors/Error.h"
#include "heron/events/FocusEvent.h"
#include "heron/events/UncaughtErrorEvent.h"
#include "runtime/CallStack.h"
#include "runtime/ClassInfo.h"
#include "runtime/Console.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/app/Application.h"
#include "wren/graphics/RenderContext.h"
#include "wren/ui/Gamepad.h"
#include "wren/ui/Touch.h"
#include "wren/ui/Window.h"

namespace heron::display {

namespace {
namespace stage_detail {

// Listener errors go to the stage the root clip is on.
events::EventDispatcher::ErrorStage* rootStage() {
    const MovieClip* root = Lib::current_.get();
    return root && root->stage ? static_cast<events::EventDispatcher::ErrorStage*>(root->stage) : nullptr;
}

[[maybe_unused]] const bool rootStageInstalled = [] {
    events::EventDispatcher::errorStage_ = &rootStage;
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

using CreateWindowListener = wren::app::_Event_wren_ui_Window_Void::Listener;
using UpdateListener = wren::app::_Event_Int_Void::Listener;
using GamepadListener = wren::app::_Event_wren_ui_Gamepad_Void::Listener;
using TouchListener = wren::app::_Event_wren_ui_Touch_Void::Listener;

}  // namespace stage_detail
}  // namespace

Stage::Stage(wren::ui::Window* window, std::optional<int32_t> color) {
    __drawableType = DrawableType::STAGE;
    set_name(std::nullopt);
    __renderDirty = true;
    if (const auto* factory = _internal::RendererFactory::get(); factory && factory->createStage3D) {
        for (int i = 0; i < 4; ++i) {
            runtime::Ref<runtime::Object> layer = factory->createStage3D(*this);
            if (dynamic_cast<_internal::StageLayerSide*>(layer.get())) stage3Ds.push_back(std::move(layer));
        }
    }
    stage = this;
    MovieClip* root = Lib::get_current();
    if (!root->__loaderInfo) {
        root->__loaderInfo = LoaderInfo::create(nullptr);
        root->__loaderInfo->content = root;
    }
    __uncaughtErrorEvents = root->__loaderInfo->uncaughtErrorEvents;
    if (window) application = window->application;
    this->window = window;
    set_color(color);
    if (window) {
        __contentsScaleFactor = window->__scale;
        __wasFullscreen = window->__fullscreen;
    }
    __resize();
    if (!root->stage) addChild(root);
}

Stage::~Stage() {
    // The application keeps its modules as plain pointers: the stage takes itself off first.
    if (wren::app::Application* app = application.get()) app->removeModule(this);
    // The class-wide device and touch lists outlive every stage.
    __unregisterWrenModule(nullptr);
    dropRenderer_();
    // While the stage is still whole: children that outlive it leave it first.
    if (__children) {
        for (const auto& child : *__children) {
            if (child && child->stage == this) child->__setStageReference(nullptr);
        }
    }
    stage = nullptr;
}

// ---- display-object overrides

bool Stage::__getInteractive(std::vector<DisplayObject*>* stack) {
    if (stack) stack->push_back(this);
    return true;
}

geom::Point& Stage::__globalToLocal(const geom::Point& global, geom::Point& local) {
    if (&global != &local) local.setTo(global.x, global.y);
    return local;
}

void Stage::__update(bool transformOnly, bool updateChildren) {
    if (transformOnly) {
        if (__transformDirty) {
            DisplayObjectContainer::__update(true, updateChildren);
            if (updateChildren) __transformDirty = false;
        }
    } else if (__transformDirty || __renderDirty) {
        DisplayObjectContainer::__update(false, updateChildren);
    } else if (__wasDirty) {
        DisplayObjectContainer::__update(false, updateChildren);
        if (updateChildren) __wasDirty = false;
    }
}

double Stage::set_x(double) { return 0; }
double Stage::set_y(double) { return 0; }
double Stage::set_scaleX(double) { return 0; }
double Stage::set_scaleY(double) { return 0; }
double Stage::set_rotation(double) { return 0; }
double Stage::set_width(double) { return get_width(); }
double Stage::set_height(double) { return get_height(); }
runtime::Ref<geom::Transform> Stage::set_transform(const runtime::Ref<geom::Transform>&) { return get_transform(); }

// ---- module and frame cycle

void Stage::__registerWrenModule(wren::app::Application* app) {
    using namespace stage_detail;
    if (!app) runtime::throwNullReference();
    app->onCreateWindow->add(CreateWindowListener::bind(this, &Stage::__onWrenCreateWindow));
    app->onUpdate->add(UpdateListener::bind(this, &Stage::__onWrenUpdate));
    app->onExit->add(UpdateListener::bind(this, &Stage::__onWrenModuleExit), false, 0);
    // A copy: a connection handler may change the device list.
    const auto devices = wren::ui::Gamepad::devices;
    for (const auto& [id, gamepad] : devices) __onWrenGamepadConnect(gamepad);
    wren::ui::Gamepad::onConnect->add(GamepadListener::bind(this, &Stage::__onWrenGamepadConnect));
    wren::ui::Touch::onStart->add(TouchListener::bind(this, &Stage::__onWrenTouchStart));
    wren::ui::Touch::onMove->add(TouchListener::bind(this, &Stage::__onWrenTouchMove));
    wren::ui::Touch::onEnd->add(TouchListener::bind(this, &Stage::__onWrenTouchEnd));
    wren::ui::Touch::onCancel->add(TouchListener::bind(this, &Stage::__onWrenTouchCancel));
}

// With a null application only the class-wide lists are left (the stage's own teardown).
void Stage::__unregisterWrenModule(wren::app::Application* app) {
    using namespace stage_detail;
    // Each list checked: the destructor runs this, and a write by name may have emptied any of them.
    if (app) {
        if (app->onCreateWindow) app->onCreateWindow->remove(CreateWindowListener::bind(this, &Stage::__onWrenCreateWindow));
        if (app->onUpdate) app->onUpdate->remove(UpdateListener::bind(this, &Stage::__onWrenUpdate));
        if (app->onExit) app->onExit->remove(UpdateListener::bind(this, &Stage::__onWrenModuleExit));
    }
    if (wren::ui::Gamepad::onConnect) wren::ui::Gamepad::onConnect->remove(GamepadListener::bind(this, &Stage::__onWrenGamepadConnect));
    if (wren::ui::Touch::onStart) wren::ui::Touch::onStart->remove(TouchListener::bind(this, &Stage::__onWrenTouchStart));
    if (wren::ui::Touch::onMove) wren::ui::Touch::onMove->remove(TouchListener::bind(this, &Stage::__onWrenTouchMove));
    if (wren::ui::Touch::onEnd) wren::ui::Touch::onEnd->remove(TouchListener::bind(this, &Stage::__onWrenTouchEnd));
    if (wren::ui::Touch::onCancel) wren::ui::Touch::onCancel->remove(TouchListener::bind(this, &Stage::__onWrenTouchCancel));
}

void Stage::__onWrenUpdate(int32_t deltaTime) {
    __deltaTime = deltaTime;
    __dispatchPendingMouseEvent();
}

void Stage::__dispatchPendingMouseEvent() {
    if (!__pendingMouseEvent) return;
    __onMouse("mouseMove", __pendingMouseX, __pendingMouseY, 0);
    __pendingMouseEvent = false;
}

events::Event& Stage::frameEvent_(size_t slot, const char* type) {
    runtime::Ref<events::Event>& kept = frameEvents_[slot];
    // An event that a listener kept is that listener's: the next frame gets a new one. One that
    // nobody kept is indistinguishable from a new one once its fields are reset.
    if (!kept || kept->refCount() != 1) {
        kept = runtime::make<events::Event>(type);
        return *kept;
    }
    events::Event& e = *kept;
    e.bubbles = false;
    e.cancelable = false;
    e.currentTarget = nullptr;
    e.eventPhase = 2;
    e.target = nullptr;
    e.__isCanceled = false;
    e.__isCanceledNow = false;
    e.__preventDefault = false;
    return e;
}

void Stage::__onWrenRender(const runtime::Ref<wren::graphics::RenderContext>& context) {
    if (__rendering) return;
    __rendering = true;
    runtime::Ref<Stage> hold(this);
    // An error that leaves the frame must not leave the stage believing it is still rendering,
    // or every later frame would be ignored.
    struct Done {
        Stage& stage;
        ~Done() {
            stage.__rendering = false;
            stage.reportedError_ = nullptr;
        }
    } done{*this};
    __broadcastEvent(frameEvent_(0, "enterFrame"));
    __broadcastEvent(frameEvent_(1, "frameConstructed"));
    __broadcastEvent(frameEvent_(2, "exitFrame"));
    __renderable = true;
    __enterFrame(__deltaTime);
    __deltaTime = 0;
    if (__render(context.get())) {
        if (wren::ui::Window* w = window.get()) w->onRender->cancel();
    }
}

void Stage::__onWrenModuleExit(int32_t) {
    if (!window) return;
    auto event = runtime::make<events::Event>("deactivate");
    __broadcastEvent(*event);
}

void Stage::__broadcastEvent(events::Event& event) {
    auto& registry = DisplayObject::__broadcastEvents();
    auto found = registry.find(event.type);
    if (found == registry.end()) return;
    found->second.forEach([&](DisplayObject* object) {
        if (object->stage && object->stage != this) return;
        if (!guarded_()) {
            object->__dispatch(event);
            return;
        }
        try {
            object->__dispatch(event);
        } catch (...) {
            std::exception_ptr error = std::current_exception();
            // The dispatcher's own guard has reported this one already: it only passes through.
            if (reportedError_ && error == reportedError_) throw;
            __handleError(error);
        }
    });
}

bool Stage::__render(wren::graphics::RenderContext* context) {
    bool cancel = false;
    bool shouldRender = __renderer && (__renderDirty || __forceRender);
    if (__invalidated && shouldRender) {
        __invalidated = false;
        auto event = runtime::make<events::Event>("render");
        __broadcastEvent(*event);
    }
    __update(false, true);
    if (!__renderer) return false;
    // Held: a listener of the drawing may lose the context.
    runtime::Ref<runtime::Object> renderer = __renderer;
    runtime::Ref<runtime::Object> context3DHeld = context3D;
    _internal::StageRendererSide* rendererSide = rendererSide_();
    if (!rendererSide) return false;
    _internal::StageRendererSide& side = *rendererSide;
    _internal::StageContext3DSide* context3DSide = context3DSide_();
    if (context3DSide) {
        forEachLayer_([&](_internal::StageLayerSide& layer) { context3DSide->__renderStage3D(layer); });
        if (context3DSide->__present) shouldRender = true;
    }
    if (shouldRender) {
        if (side.__type == "cairo") side.setCairo_(context ? context->cairo : nullptr);
        if (!context3DSide) side.__clear();
        side.__render(this);
    } else if (!context3DSide) {
        cancel = true;
    }
    if (context3DSide) {
        if (!context3DSide->__present) {
            cancel = true;
        } else {
            if (!side.__cleared) side.__clear();
            context3DSide->__present = false;
            context3DSide->__cleared = false;
        }
    }
    side.__cleared = false;
    return cancel;
}

void Stage::__renderAfterEvent() {
    wren::ui::Window* w = window.get();
    if (!w || !w->__backend) return;
    runtime::Ref<wren::ui::Window> hold(w);
    w->__backend->render();
    if (!__render(w->context.get())) w->__backend->contextFlip();
}

void Stage::renderCheck_(bool updateAfterEvent) {
    if (updateAfterEvent) __renderAfterEvent();
}

// ---- properties

std::optional<int32_t> Stage::set_color(std::optional<int32_t> given) {
    __transparent = !given;
    const int32_t value = given.value_or(0);
    if (value == __color) return value;
    const int32_t r = (value >> 16) & 0xFF;
    const int32_t g = (value >> 8) & 0xFF;
    const int32_t b = value & 0xFF;
    // The list is a field a write by name may have shortened.
    if (__colorSplit.size() < 3) __colorSplit.resize(3);
    __colorSplit[0] = r / 255.0;
    __colorSplit[1] = g / 255.0;
    __colorSplit[2] = b / 255.0;
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(value) & 0xFFFFFFu);
    __colorString = text;
    __renderDirty = true;
    __color = static_cast<int32_t>(static_cast<uint32_t>(value) | 0xFF000000u);
    return value;
}

std::optional<int32_t> Stage::set_displayState(std::optional<int32_t> value) {
    if (wren::ui::Window* w = window.get()) {
        const bool wantFullScreen = !value || *value != 2;
        if (w->__fullscreen != wantFullScreen) w->set_fullscreen(wantFullScreen);
    }
    __displayState = value;
    return value;
}

double Stage::get_frameRate() const {
    const wren::ui::Window* w = window.get();
    return w && w->__backend ? w->__backend->getFrameRate() : 0;
}

double Stage::set_frameRate(double value) {
    wren::ui::Window* w = window.get();
    return w && w->__backend ? w->__backend->setFrameRate(value) : value;
}

runtime::Ref<geom::Rectangle> Stage::get_fullScreenSourceRect() const {
    return __fullScreenSourceRect ? __fullScreenSourceRect->clone() : nullptr;
}

std::optional<int32_t> Stage::set_scaleMode(std::optional<int32_t> value) {
    if (value != __scaleMode) {
        __scaleMode = value;
        __resize();
    }
    return value;
}

InteractiveObject* Stage::set_focus(InteractiveObject* value) {
    if (value == __focus.get()) {
        if (value) return value;
        if (!__cacheFocus) return nullptr;
    }
    runtime::Ref<InteractiveObject> old = __focus.lock();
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

// ---- event flow

void Stage::__dispatchStack(events::Event& event, std::vector<DisplayObject*>& stack) {
    if (!guarded_()) {
        dispatchPath_(event, stack);
        return;
    }
    try {
        dispatchPath_(event, stack);
    } catch (...) {
        __handleError(std::current_exception());
    }
}

bool Stage::__dispatchTarget(events::EventDispatcher& target, events::Event& event) {
    if (!guarded_()) return target.__dispatchEvent(event);
    try {
        return target.__dispatchEvent(event);
    } catch (...) {
        __handleError(std::current_exception());
        return false;
    }
}

bool Stage::__dispatchEvent(events::Event& event) {
    if (!guarded_()) return DisplayObjectContainer::__dispatchEvent(event);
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
    // An error's report, on standard error like every other.
    runtime::printLine(stderr, runtime::callStackText());
    runtime::printLine(stderr, text);
    reportedError_ = error;
    std::rethrow_exception(error);
}

void Stage::dispatchPath_(events::Event& event, std::vector<DisplayObject*>& stack) {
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

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::Stage, "heron.display.Stage", heron::display::DisplayObjectContainer) {
    using heron::display::Stage;
    using runtime::Args;
    using runtime::Value;
    c.constructor([](Args a) {
        auto* window = runtime::argOr<wren::ui::Window*>(a, 0, nullptr);
        std::optional<int32_t> color;
        if (a.size() > 1 && !a[1].isNull()) color = a[1].toInt32();
        return runtime::make<Stage>(window, color);
    });
    c.field("align", &Stage::align)
        .field("allowsFullScreen", &Stage::allowsFullScreen)
        .field("allowsFullScreenInteractive", &Stage::allowsFullScreenInteractive)
        .field("application", &Stage::application)
        .field("context3D", &Stage::context3D)
        .field("showDefaultContextMenu", &Stage::showDefaultContextMenu)
        .field("softKeyboardRect", &Stage::softKeyboardRect)
        .field("stage3Ds", &Stage::stage3Ds)
        .field("stageFocusRect", &Stage::stageFocusRect)
        .field("stageHeight", &Stage::stageHeight)
        .field("stageWidth", &Stage::stageWidth)
        .field("window", &Stage::window)
        .field("nativeWindow", &Stage::nativeWindow)
        .field("__cacheFocus", &Stage::__cacheFocus)
        .field("__clearBeforeRender", &Stage::__clearBeforeRender)
        .field("__color", &Stage::__color)
        .field("__colorSplit", &Stage::__colorSplit)
        .field("__colorString", &Stage::__colorString)
        .field("__contentsScaleFactor", &Stage::__contentsScaleFactor)
        .field("__currentTabOrderIndex", &Stage::__currentTabOrderIndex)
        .field("__deltaTime", &Stage::__deltaTime)
        .field("__displayMatrix", &Stage::__displayMatrix)
        .field("__displayRect", &Stage::__displayRect)
        .field("__displayState", &Stage::__displayState)
        .field("__dragBounds", &Stage::__dragBounds)
        .field("__dragObject", &Stage::__dragObject)
        .field("__dragOffsetX", &Stage::__dragOffsetX)
        .field("__dragOffsetY", &Stage::__dragOffsetY)
        .field("__focus", &Stage::__focus)
        .field("__forceRender", &Stage::__forceRender)
        .field("__fullScreenSourceRect", &Stage::__fullScreenSourceRect)
        .field("__invalidated", &Stage::__invalidated)
        .field("__lastClickTime", &Stage::__lastClickTime)
        .field("__lastClickTarget", &Stage::__lastClickTarget)
        .field("__logicalWidth", &Stage::__logicalWidth)
        .field("__logicalHeight", &Stage::__logicalHeight)
        .field("__macKeyboard", &Stage::__macKeyboard)
        .field("__mouseDownLeft", &Stage::__mouseDownLeft)
        .field("__mouseDownMiddle", &Stage::__mouseDownMiddle)
        .field("__mouseDownRight", &Stage::__mouseDownRight)
        .field("__mouseOutStack", &Stage::__mouseOutStack)
        .field("__mouseOverTarget", &Stage::__mouseOverTarget)
        .field("__mouseX", &Stage::__mouseX)
        .field("__mouseY", &Stage::__mouseY)
        .field("__pendingMouseEvent", &Stage::__pendingMouseEvent)
        .field("__pendingMouseX", &Stage::__pendingMouseX)
        .field("__pendingMouseY", &Stage::__pendingMouseY)
        .field("__quality", &Stage::__quality)
        .field("__renderer", &Stage::__renderer)
        .field("__rendering", &Stage::__rendering)
        .field("__rollOutStack", &Stage::__rollOutStack)
        .field("__scaleMode", &Stage::__scaleMode)
        .field("__stack", &Stage::__stack)
        .field("__touchData", &Stage::__touchData)
        .field("__transparent", &Stage::__transparent)
        .field("__uncaughtErrorEvents", &Stage::__uncaughtErrorEvents)
        .field("__wasDirty", &Stage::__wasDirty)
        .field("__wasFullscreen", &Stage::__wasFullscreen)
        .field("__primaryTouch", &Stage::__primaryTouch);
    c.property("focus", &Stage::get_focus, &Stage::set_focus);
    c.property("frameRate", &Stage::get_frameRate, &Stage::set_frameRate);
    c.property("scaleMode", &Stage::get_scaleMode, &Stage::set_scaleMode);
    c.property("displayState", &Stage::get_displayState, &Stage::set_displayState);
    c.field("quality", [](Stage& s) { return runtime::toValue(s.get_quality()); });
    c.field("fullScreenSourceRect", [](Stage& s) { return runtime::toValue(s.get_fullScreenSourceRect()); });
    c.method("get_mouseX", &Stage::get_mouseX).method("get_mouseY", &Stage::get_mouseY);
    c.inherits({"__update", "__getInteractive", "__globalToLocal", "get_tabEnabled", "get_tabIndex", "__dispatchEvent"});
    c.method("get_frameRate", &Stage::get_frameRate).method("set_frameRate", &Stage::set_frameRate);
    c.method("get_scaleMode", &Stage::get_scaleMode).method("set_scaleMode", &Stage::set_scaleMode);
    c.method("get_quality", &Stage::get_quality).method("set_displayState", &Stage::set_displayState);
    c.method("get_fullScreenSourceRect", &Stage::get_fullScreenSourceRect);
    c.method("__broadcastEvent", 1, [](Stage& s, Args a) -> Value {
        s.__broadcastEvent(*runtime::argOr<runtime::Ref<heron::events::Event>>(a, 0, nullptr));
        return Value();
    });
    c.method("__render", 1, [](Stage& s, Args a) -> Value {
        return Value(s.__render(runtime::argOr<runtime::Ref<wren::graphics::RenderContext>>(a, 0, nullptr).get()));
    });
    // The stack by name is an array of display objects, held for the dispatch; other entries
    // take no part in it.
    c.method("__dispatchStack", 2, [](Stage& s, Args a) -> Value {
        auto event = runtime::argOr<runtime::Ref<heron::events::Event>>(a, 0, nullptr);
        const auto array = runtime::arg<runtime::Ref<runtime::Array>>(a, 1);
        std::vector<runtime::Ref<heron::display::DisplayObject>> held;
        for (const Value& item : array->items) {
            if (auto object = item.as<heron::display::DisplayObject>()) held.push_back(std::move(object));
        }
        std::vector<heron::display::DisplayObject*> stack;
        for (const auto& object : held) stack.push_back(object.get());
        s.__dispatchStack(*event, stack);
        return Value();
    });
    c.method("__dispatchTarget", 2, [](Stage& s, Args a) -> Value {
        auto target = runtime::argOr<runtime::Ref<heron::events::EventDispatcher>>(a, 0, nullptr);
        auto event = runtime::argOr<runtime::Ref<heron::events::Event>>(a, 1, nullptr);
        return Value(s.__dispatchTarget(*target, *event));
    });
    // A value given by name is thrown as it is when it is an error, else as its text.
    c.method("__handleError", 1, [](Stage& s, Args a) -> Value {
        const Value thrown = runtime::arg<Value>(a, 0);
        if (auto error = thrown.as<heron::errors::Error>()) s.__handleError(std::make_exception_ptr(heron::errors::Error(*error)));
        else s.__handleError(std::make_exception_ptr(runtime::Exception(thrown.toString())));
        return Value();
    });
    c.method("__drag", 1, [](Stage& s, Args a) -> Value {
        s.__drag(*runtime::argOr<runtime::Ref<heron::geom::Point>>(a, 0, nullptr));
        return Value();
    });
    c.method("__onTouch", 3, [](Stage& s, Args a) -> Value {
        auto touch = runtime::argOr<runtime::Ref<wren::ui::Touch>>(a, 1, nullptr);
        s.__onTouch(runtime::arg<std::string>(a, 0), *touch, runtime::arg<bool>(a, 2));
        return Value();
    });
    c.method("set_color", &Stage::set_color);
    c.method("__stopDrag", &Stage::__stopDrag, runtime::mayBeNull<0>);
    c.method("__resize", &Stage::__resize).method("__setLogicalSize", &Stage::__setLogicalSize);
    c.method("__createRenderer", &Stage::__createRenderer);
    c.method("__onWrenUpdate", &Stage::__onWrenUpdate).method("__onWrenRender", &Stage::__onWrenRender);
    c.method("__onWrenModuleExit", &Stage::__onWrenModuleExit);
    c.method("__renderAfterEvent", &Stage::__renderAfterEvent);
    c.method("__dispatchPendingMouseEvent", &Stage::__dispatchPendingMouseEvent);
    c.method("__onWrenRenderContextLost", &Stage::__onWrenRenderContextLost);
    c.method("__onWrenRenderContextRestored", &Stage::__onWrenRenderContextRestored, runtime::mayBeNull<0>);
    c.method("__onMouse", &Stage::__onMouse).method("__onMouseWheel", &Stage::__onMouseWheel);
    c.method("__onKey", &Stage::__onKey);
    c.method("__onWrenTouchStart", &Stage::__onWrenTouchStart).method("__onWrenTouchMove", &Stage::__onWrenTouchMove);
    c.method("__onWrenTouchEnd", &Stage::__onWrenTouchEnd).method("__onWrenTouchCancel", &Stage::__onWrenTouchCancel);
    c.method("__onWrenGamepadConnect", &Stage::__onWrenGamepadConnect, runtime::mayBeNull<0>)
        .method("__onWrenGamepadAxisMove", &Stage::__onWrenGamepadAxisMove, runtime::mayBeNull<0>)
        .method("__onWrenGamepadButtonDown", &Stage::__onWrenGamepadButtonDown, runtime::mayBeNull<0>)
        .method("__onWrenGamepadButtonUp", &Stage::__onWrenGamepadButtonUp, runtime::mayBeNull<0>)
        .method("__onWrenGamepadDisconnect", &Stage::__onWrenGamepadDisconnect, runtime::mayBeNull<0>);
    c.method("__registerWrenModule", &Stage::__registerWrenModule)
        .method("__unregisterWrenModule", &Stage::__unregisterWrenModule, runtime::mayBeNull<0>);
    c.method("__onWrenCreateWindow", &Stage::__onWrenCreateWindow, runtime::mayBeNull<0>)
        .method("__onWrenWindowCreate", &Stage::__onWrenWindowCreate, runtime::mayBeNull<0>)
        .method("__onWrenWindowActivate", &Stage::__onWrenWindowActivate, runtime::mayBeNull<0>)
        .method("__onWrenWindowClose", &Stage::__onWrenWindowClose, runtime::mayBeNull<0>)
        .method("__onWrenWindowDeactivate", &Stage::__onWrenWindowDeactivate, runtime::mayBeNull<0>)
        .method("__onWrenWindowDropFile", &Stage::__onWrenWindowDropFile, runtime::mayBeNull<0>)
        .method("__onWrenWindowEnter", &Stage::__onWrenWindowEnter, runtime::mayBeNull<0>)
        .method("__onWrenWindowExpose", &Stage::__onWrenWindowExpose, runtime::mayBeNull<0>)
        .method("__onWrenWindowFocusIn", &Stage::__onWrenWindowFocusIn, runtime::mayBeNull<0>)
        .method("__onWrenWindowFocusOut", &Stage::__onWrenWindowFocusOut, runtime::mayBeNull<0>)
        .method("__onWrenWindowFullscreen", &Stage::__onWrenWindowFullscreen, runtime::mayBeNull<0>)
        .method("__onWrenWindowLeave", &Stage::__onWrenWindowLeave, runtime::mayBeNull<0>)
        .method("__onWrenWindowMinimize", &Stage::__onWrenWindowMinimize, runtime::mayBeNull<0>)
        .method("__onWrenWindowMove", &Stage::__onWrenWindowMove, runtime::mayBeNull<0>)
        .method("__onWrenWindowResize", &Stage::__onWrenWindowResize, runtime::mayBeNull<0>)
        .method("__onWrenWindowRestore", &Stage::__onWrenWindowRestore, runtime::mayBeNull<0>)
        .method("__onWrenMouseMoveRelative", &Stage::__onWrenMouseMoveRelative, runtime::mayBeNull<0>)
        .method("__onWrenTextEdit", &Stage::__onWrenTextEdit, runtime::mayBeNull<0>)
        .method("__onWrenTextInput", &Stage::__onWrenTextInput, runtime::mayBeNull<0>)
        .method("__onWrenKeyDown", &Stage::__onWrenKeyDown, runtime::mayBeNull<0>)
        .method("__onWrenKeyUp", &Stage::__onWrenKeyUp, runtime::mayBeNull<0>)
        .method("__onWrenMouseDown", &Stage::__onWrenMouseDown, runtime::mayBeNull<0>)
        .method("__onWrenMouseUp", &Stage::__onWrenMouseUp, runtime::mayBeNull<0>)
        .method("__onWrenMouseMove", &Stage::__onWrenMouseMove, runtime::mayBeNull<0>)
        .method("__onWrenMouseWheel", &Stage::__onWrenMouseWheel, runtime::mayBeNull<0>);
}
