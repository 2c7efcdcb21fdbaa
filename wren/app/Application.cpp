#include "wren/app/Application.h"

#include <algorithm>

#include "wren/_internal/backend/native/NativeApplication.h"
#include "wren/graphics/RenderContext.h"
#include "wren/system/System.h"
#include "wren/ui/Gamepad.h"
#include "wren/ui/Joystick.h"
#include "wren/ui/Touch.h"
#include "wren/ui/Window.h"
#include "wren/utils/Preloader.h"
#include "runtime/ClassInfo.h"

namespace wren::app {

Application* Application::current = nullptr;

RUNTIME_REGISTER_CLASS(Application, "wren.app.Application", Module) {
    c.field("meta", [](Application& a) {
         runtime::Value meta = runtime::Value::object();
         for (const auto& [k, v] : a.meta) meta.setField(k, runtime::Value(v));
         return meta;
     })
        .field("onUpdate", &Application::onUpdate)
        .field("onCreateWindow", &Application::onCreateWindow)
        .field("__backend", &Application::__backend)
        .field("__preloader", &Application::__preloader)
        // The main window is one this application holds, or none: a window written by name that
        // it does not hold (or a list that no longer holds the main one) leaves it none.
        .field("__window", [](Application& a) { return runtime::Value(a.__window); },
               [](Application& a, const runtime::Value& v) {
                   const runtime::Ref<ui::Window> window = v.as<ui::Window>();
                   a.__window = a.holds_(window.get()) ? window.get() : nullptr;
               })
        // Only windows this application opened and has not seen close, each once: a closed,
        // foreign or repeated window in the list would keep the program running with nothing
        // left to close.
        .field("__windows", [](Application& a) { return runtime::toValue(a.__windows); },
               [](Application& a, const runtime::Value& v) {
                   std::vector<runtime::Ref<ui::Window>> kept;
                   for (runtime::Ref<ui::Window>& window : runtime::fromValue<std::vector<runtime::Ref<ui::Window>>>(v)) {
                       const auto opened = window ? a.__windowByID.find(window->id) : a.__windowByID.end();
                       if (opened == a.__windowByID.end() || opened->second != window) continue;
                       if (std::find(kept.begin(), kept.end(), window) == kept.end()) kept.push_back(std::move(window));
                   }
                   a.__windows = std::move(kept);
                   if (!a.holds_(a.__window)) a.__window = nullptr;
               })
        .method("exec", &Application::exec)
        .method("onKeyDown", &Application::onKeyDown)
        .method("onKeyUp", &Application::onKeyUp)
        .method("onMouseDown", &Application::onMouseDown)
        .method("onMouseMove", &Application::onMouseMove)
        .method("onMouseMoveRelative", &Application::onMouseMoveRelative)
        .method("onMouseUp", &Application::onMouseUp)
        .method("onMouseWheel", &Application::onMouseWheel)
        .method("onRenderContextLost", &Application::onRenderContextLost)
        .method("onRenderContextRestored", &Application::onRenderContextRestored, runtime::mayBeNull<0>)
        .method("onTextEdit", &Application::onTextEdit)
        .method("onTextInput", &Application::onTextInput)
        .method("onWindowActivate", &Application::onWindowActivate)
        .method("onWindowDeactivate", &Application::onWindowDeactivate)
        .method("onWindowDropFile", &Application::onWindowDropFile)
        .method("onWindowEnter", &Application::onWindowEnter)
        .method("onWindowExpose", &Application::onWindowExpose)
        .method("onWindowFocusIn", &Application::onWindowFocusIn)
        .method("onWindowFocusOut", &Application::onWindowFocusOut)
        .method("onWindowFullscreen", &Application::onWindowFullscreen)
        .method("onWindowLeave", &Application::onWindowLeave)
        .method("onWindowMinimize", &Application::onWindowMinimize)
        .method("onWindowMove", &Application::onWindowMove)
        .method("onWindowResize", &Application::onWindowResize)
        .method("onWindowRestore", &Application::onWindowRestore)
        .method("render", &Application::render, runtime::mayBeNull<0>)
        .staticField("current", [] { return runtime::Value(Application::current); });
}

namespace {
namespace application_detail {

template <class E, class L>
std::pair<const runtime::Object*, std::function<void()>> relay(const runtime::Object* device,
                                                               const runtime::Ref<E>& event, L listener) {
    event->add(listener);
    return {device, [event, listener] { event->remove(listener); }};
}

// A device's listener that reaches the application and the device only while each lives: a list
// of the device's, read by name, may outlive both, and a disconnect lets go of its relays without
// taking them off.
template <class L, class D, class F>
L relayed(Application* application, D* device, F call) {
    return L::reaching(application, [device = runtime::Weak<D>(device), call](Application& app, auto... args) {
        if (const runtime::Ref<D> held = device.lock()) call(app, held, args...);
    });
}

}  // namespace application_detail
}  // namespace

Application::Application() {
    onCreateWindow = runtime::make<_Event_wren_ui_Window_Void>();
    onUpdate = runtime::make<_Event_Int_Void>();
    if (!current) current = this;
    __backend = runtime::make<_internal::backend::native::NativeApplication>(this);
    __registerWrenModule(this);
    __preloader = runtime::make<utils::Preloader>();
    __preloader->onProgress->add(_Event_Int_Int_Void::Listener::bind(this, &Application::onPreloadProgress));
    __preloader->onComplete->add(_Event_Void_Void::Listener::bind(this, &Application::onPreloadComplete));
}

bool Application::holds_(const ui::Window* window) const {
    return window && std::any_of(__windows.begin(), __windows.end(), [window](const auto& w) { return w.get() == window; });
}

Application::~Application() {
    // A window kept elsewhere no longer names this application.
    for (const auto& window : __windows) {
        if (window && window->application == this) window->application = nullptr;
    }
    __unregisterWrenModule(this);
    for (auto& [device, detach] : detachRelays_) detach();
    if (current == this) current = nullptr;
}

int32_t Application::exec() {
    current = this;
    return __backend->exec();
}

void Application::__registerWrenModule(Application* application) {
    application->onUpdate->add(_Event_Int_Void::Listener::bind(this, &Application::update));
    application->onExit->add(_Event_Int_Void::Listener::bind(this, &Application::onModuleExit), false, 0);
    application->onExit->add(_Event_Int_Void::Listener::bind(this, &Application::__onModuleExit), false, -1000);

    gamepadConnect_ = _Event_wren_ui_Gamepad_Void::Listener::bind(this, &Application::__onGamepadConnect);
    // A copy: a connection handler may add devices while we walk them.
    for (auto devices = ui::Gamepad::devices; auto& [id, gamepad] : devices) __onGamepadConnect(gamepad);
    ui::Gamepad::onConnect->add(gamepadConnect_);
    joystickConnect_ = _Event_wren_ui_Joystick_Void::Listener::bind(this, &Application::__onJoystickConnect);
    for (auto devices = ui::Joystick::devices; auto& [id, joystick] : devices) __onJoystickConnect(joystick);
    ui::Joystick::onConnect->add(joystickConnect_);

    using TouchListener = _Event_wren_ui_Touch_Void::Listener;
    ui::Touch::onCancel->add(TouchListener::bind(this, &Application::onTouchCancel));
    ui::Touch::onStart->add(TouchListener::bind(this, &Application::onTouchStart));
    ui::Touch::onMove->add(TouchListener::bind(this, &Application::onTouchMove));
    ui::Touch::onEnd->add(TouchListener::bind(this, &Application::onTouchEnd));
}

void Application::__unregisterWrenModule(Application* application) {
    // Each list checked: the destructor runs this, and a write by name may have emptied any of them.
    if (!application) return;
    if (application->onUpdate) application->onUpdate->remove(_Event_Int_Void::Listener::bind(this, &Application::update));
    if (application->onExit) application->onExit->remove(_Event_Int_Void::Listener::bind(this, &Application::__onModuleExit));
    if (application->onExit) application->onExit->remove(_Event_Int_Void::Listener::bind(this, &Application::onModuleExit));
    if (ui::Gamepad::onConnect) ui::Gamepad::onConnect->remove(_Event_wren_ui_Gamepad_Void::Listener::bind(this, &Application::__onGamepadConnect));
    if (ui::Joystick::onConnect) ui::Joystick::onConnect->remove(
        _Event_wren_ui_Joystick_Void::Listener::bind(this, &Application::__onJoystickConnect));
    using TouchListener = _Event_wren_ui_Touch_Void::Listener;
    if (ui::Touch::onCancel) ui::Touch::onCancel->remove(TouchListener::bind(this, &Application::onTouchCancel));
    if (ui::Touch::onStart) ui::Touch::onStart->remove(TouchListener::bind(this, &Application::onTouchStart));
    if (ui::Touch::onMove) ui::Touch::onMove->remove(TouchListener::bind(this, &Application::onTouchMove));
    if (ui::Touch::onEnd) ui::Touch::onEnd->remove(TouchListener::bind(this, &Application::onTouchEnd));
}

void Application::__onGamepadConnect(const runtime::Ref<ui::Gamepad>& gamepad) {
    using application_detail::relay;
    using application_detail::relayed;
    using Pad = runtime::Ref<ui::Gamepad>;
    ui::Gamepad* pad = gamepad.get();
    detachRelays_.push_back(relay(pad, gamepad->onAxisMove,
                                  relayed<_Event_wren_ui_GamepadAxis_Float_Void::Listener>(this, pad, [](Application& app, const Pad& p, int32_t axis, double value) {
                                      app.onGamepadAxisMove(p, axis, value);
                                  })));
    detachRelays_.push_back(relay(pad, gamepad->onButtonDown,
                                  relayed<_Event_wren_ui_GamepadButton_Void::Listener>(this, pad, [](Application& app, const Pad& p, int32_t button) {
                                      app.onGamepadButtonDown(p, button);
                                  })));
    detachRelays_.push_back(relay(pad, gamepad->onButtonUp,
                                  relayed<_Event_wren_ui_GamepadButton_Void::Listener>(this, pad, [](Application& app, const Pad& p, int32_t button) {
                                      app.onGamepadButtonUp(p, button);
                                  })));
    detachRelays_.push_back(relay(pad, gamepad->onDisconnect, relayed<_Event_Void_Void::Listener>(this, pad, [](Application& app, const Pad& p) {
                                      app.onGamepadDisconnect(p);
                                      // The device's lists go with it; nothing is left to detach.
                                      std::erase_if(app.detachRelays_, [&p](const auto& r) { return r.first == p.get(); });
                                  })));
}

void Application::__onJoystickConnect(const runtime::Ref<ui::Joystick>& joystick) {
    using application_detail::relay;
    using application_detail::relayed;
    using Stick = runtime::Ref<ui::Joystick>;
    ui::Joystick* stick = joystick.get();
    detachRelays_.push_back(relay(stick, joystick->onAxisMove,
                                  relayed<_Event_Int_Float_Void::Listener>(this, stick, [](Application& app, const Stick& s, int32_t axis, double value) {
                                      app.onJoystickAxisMove(s, axis, value);
                                  })));
    detachRelays_.push_back(relay(stick, joystick->onButtonDown,
                                  relayed<_Event_Int_Void::Listener>(this, stick, [](Application& app, const Stick& s, int32_t button) {
                                      app.onJoystickButtonDown(s, button);
                                  })));
    detachRelays_.push_back(relay(stick, joystick->onButtonUp,
                                  relayed<_Event_Int_Void::Listener>(this, stick, [](Application& app, const Stick& s, int32_t button) {
                                      app.onJoystickButtonUp(s, button);
                                  })));
    detachRelays_.push_back(relay(stick, joystick->onDisconnect, relayed<_Event_Void_Void::Listener>(this, stick, [](Application& app, const Stick& s) {
                                      app.onJoystickDisconnect(s);
                                      std::erase_if(app.detachRelays_, [&s](const auto& r) { return r.first == s.get(); });
                                  })));
    detachRelays_.push_back(relay(stick, joystick->onHatMove,
                                  relayed<_Event_Int_wren_ui_JoystickHatPosition_Void::Listener>(this, stick, [](Application& app, const Stick& s, int32_t hat, int32_t position) {
                                      app.onJoystickHatMove(s, hat, position);
                                  })));
}

void Application::addModule(IModule* module) {
    module->__registerWrenModule(this);
    modules.push_back(module);
}

void Application::removeModule(IModule* module) {
    if (!module) return;
    module->__unregisterWrenModule(this);
    if (auto it = std::find(modules.begin(), modules.end(), module); it != modules.end()) modules.erase(it);
}

void Application::__onModuleExit(int32_t code) {
    if (onExit->canceled) return;
    __unregisterWrenModule(this);
    __backend->exit();
    if (current == this) current = nullptr;
}

void Application::__checkForAllWindowsClosed() {
    if (__windows.empty()) system::System::exit(0);
}

void Application::addWindow_(const runtime::Ref<ui::Window>& window) {
    if (!__window) __window = window.get();
    __windows.push_back(window);
    __windowByID[window->id] = window;
    // The window's list may outlive the application and the window both.
    window->onClose->add(_Event_Void_Void::Listener::reaching(this, [closing = runtime::Weak<ui::Window>(window)](Application& app) {
                             if (const runtime::Ref<ui::Window> held = closing.lock()) app.__onWindowClose(held.get());
                         }),
                         false, -10000);
}

void Application::__onWindowClose(ui::Window* window) {
    if (window == __window) onWindowClose();
    __removeWindow(window);
}

void Application::__removeWindow(ui::Window* window) {
    if (!window || !__windowByID.contains(window->id)) return;
    // Kept alive to the end: the lists below may hold the last reference.
    runtime::Ref<ui::Window> held(window);
    if (__window == window) __window = nullptr;
    std::erase(__windows, held);
    __windowByID.erase(window->id);
    window->close();
    __checkForAllWindowsClosed();
}

}  // namespace wren::app
