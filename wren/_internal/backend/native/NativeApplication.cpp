#include "wren/_internal/backend/native/NativeApplication.h"

#include <algorithm>
#include <map>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NativeCodes.h"
#include "runtime/NativeEntry.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/NativeOpenGLRenderContext.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/app/Application.h"
#include "wren/graphics/RenderContext.h"
#include "wren/graphics/opengl/GL.h"
#include "wren/media/AudioManager.h"
#include "wren/system/Clipboard.h"
#include "wren/system/System.h"
#include "wren/system/Timer.h"
#include "wren/ui/Gamepad.h"
#include "wren/ui/Joystick.h"
#include "wren/ui/MouseWheelMode.h"
#include "wren/ui/Touch.h"
#include "wren/ui/Window.h"
#include "wren/ui/_KeyModifier/KeyModifier_Impl_.h"
#include "wren/utils/Log.h"

namespace wren::_internal::backend::native {

using runtime::native::code;

using N = NativeCFFI;

RUNTIME_REGISTER_CLASS(NativeApplication, "wren._internal.backend.native.NativeApplication", runtime::Object) {
    // The event records are handed to the native event managers when the backend starts, which
    // fill those very objects before each handler reads them: another record written by name
    // would never be filled, and its events (the last window's close among them) never handled.
    const auto record = [&c](const char* name, auto member) {
        c.field(name, [member](NativeApplication& app) { return runtime::Value(app.*member); });
    };
    record("applicationEventInfo", &NativeApplication::applicationEventInfo);
    record("clipboardEventInfo", &NativeApplication::clipboardEventInfo);
    record("dropEventInfo", &NativeApplication::dropEventInfo);
    record("gamepadEventInfo", &NativeApplication::gamepadEventInfo);
    record("joystickEventInfo", &NativeApplication::joystickEventInfo);
    record("keyEventInfo", &NativeApplication::keyEventInfo);
    record("mouseEventInfo", &NativeApplication::mouseEventInfo);
    record("renderEventInfo", &NativeApplication::renderEventInfo);
    record("textEventInfo", &NativeApplication::textEventInfo);
    record("touchEventInfo", &NativeApplication::touchEventInfo);
    record("windowEventInfo", &NativeApplication::windowEventInfo);
    c.field("handle", &NativeApplication::handle)
        .field("pauseTimer", &NativeApplication::pauseTimer)
        .field("parent", &NativeApplication::parent)
        .field("toggleFullscreen", &NativeApplication::toggleFullscreen)
        .field("unusedTouchesPool", &NativeApplication::unusedTouchesPool)
        // By touch id; a value that is not a touch is held as none, which the touch handling skips.
        .field(
            "currentTouches",
            [](NativeApplication& app) {
                std::map<int32_t, runtime::Ref<ui::Touch>> touches(app.currentTouches.begin(), app.currentTouches.end());
                return runtime::toValue(touches);
            },
            [](NativeApplication& app, const runtime::Value& v) {
                const auto touches = runtime::fromValue<std::map<int32_t, runtime::Ref<ui::Touch>>>(v);
                app.currentTouches.assign(touches.begin(), touches.end());
            })
        .constructor([](runtime::Args a) {
            // Every handler reads the owning application: without one the backend is unusable.
            return runtime::make<NativeApplication>(runtime::arg<app::Application*>(a, 0));
        })
        .method("exec", &NativeApplication::exec)
        .method("exit", &NativeApplication::exit)
        .method("updateTimer", &NativeApplication::updateTimer)
        .method("advanceTimer", &NativeApplication::advanceTimer)
        .method("handleApplicationEvent", &NativeApplication::handleApplicationEvent)
        .method("handleClipboardEvent", &NativeApplication::handleClipboardEvent)
        .method("handleDropEvent", &NativeApplication::handleDropEvent)
        .method("handleGamepadEvent", &NativeApplication::handleGamepadEvent)
        .method("handleJoystickEvent", &NativeApplication::handleJoystickEvent)
        .method("handleKeyEvent", &NativeApplication::handleKeyEvent)
        .method("handleMouseEvent", &NativeApplication::handleMouseEvent)
        .method("handleRenderEvent", &NativeApplication::handleRenderEvent)
        .method("handleTextEvent", &NativeApplication::handleTextEvent)
        .method("handleTouchEvent", &NativeApplication::handleTouchEvent)
        .method("handleWindowEvent", &NativeApplication::handleWindowEvent);
}

namespace {
namespace native_application_detail {

// A handler as the native layer calls it: no arguments, bound to the backend without owning it.
runtime::Value handler(NativeApplication* self, void (NativeApplication::*method)()) {
    return runtime::Value(runtime::DynamicFunction([self, method](runtime::Args) -> runtime::Value {
        (self->*method)();
        return {};
    }));
}

// A float key code beyond 32 bits keeps its low 32 bits.
int32_t keyCodeOf(double code) {
    if (code >= -2147483648.0 && code <= 2147483647.0) return static_cast<int32_t>(code);
    if (!(code >= -9.2e18 && code <= 9.2e18)) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(code))));
}

}  // namespace native_application_detail
}  // namespace

NativeApplication::NativeApplication(app::Application* parent)
    : applicationEventInfo(runtime::make<ApplicationEventInfo>()),
      clipboardEventInfo(runtime::make<ClipboardEventInfo>()),
      dropEventInfo(runtime::make<DropEventInfo>()),
      gamepadEventInfo(runtime::make<GamepadEventInfo>()),
      joystickEventInfo(runtime::make<JoystickEventInfo>()),
      keyEventInfo(runtime::make<KeyEventInfo>()),
      mouseEventInfo(runtime::make<MouseEventInfo>()),
      renderEventInfo(runtime::make<RenderEventInfo>()),
      textEventInfo(runtime::make<TextEventInfo>()),
      touchEventInfo(runtime::make<TouchEventInfo>()),
      windowEventInfo(runtime::make<WindowEventInfo>()),
      parent(parent) {
    N::__init();
    runtime::native::setFailureSink([](const std::string& reason) {
        utils::Log::warn(reason, utils::PosInfos("wren._internal.backend.native.NativeApplication", "new"));
    });
    // The native application starts opening the default audio device, which the audio manager
    // then takes, so that the device's slow set-up overlaps the video driver's.
    handle = N::wren_application_create();
    media::AudioManager::init();
}

int32_t NativeApplication::exec() {
    using native_application_detail::handler;
    using R = runtime::Value;
    if (handlers_[0].isNull()) {
        handlers_ = {handler(this, &NativeApplication::handleApplicationEvent),
                     handler(this, &NativeApplication::handleClipboardEvent),
                     handler(this, &NativeApplication::handleDropEvent),
                     handler(this, &NativeApplication::handleGamepadEvent),
                     handler(this, &NativeApplication::handleJoystickEvent),
                     handler(this, &NativeApplication::handleKeyEvent),
                     handler(this, &NativeApplication::handleMouseEvent),
                     handler(this, &NativeApplication::handleRenderEvent),
                     handler(this, &NativeApplication::handleTextEvent),
                     handler(this, &NativeApplication::handleTouchEvent),
                     handler(this, &NativeApplication::handleWindowEvent)};
    }
    N::wren_application_event_manager_register(handlers_[0], R(applicationEventInfo));
    N::wren_clipboard_event_manager_register(handlers_[1], R(clipboardEventInfo));
    N::wren_drop_event_manager_register(handlers_[2], R(dropEventInfo));
    N::wren_gamepad_event_manager_register(handlers_[3], R(gamepadEventInfo));
    N::wren_joystick_event_manager_register(handlers_[4], R(joystickEventInfo));
    N::wren_key_event_manager_register(handlers_[5], R(keyEventInfo));
    N::wren_mouse_event_manager_register(handlers_[6], R(mouseEventInfo));
    N::wren_render_event_manager_register(handlers_[7], R(renderEventInfo));
    N::wren_text_event_manager_register(handlers_[8], R(textEventInfo));
    N::wren_touch_event_manager_register(handlers_[9], R(touchEventInfo));
    N::wren_window_event_manager_register(handlers_[10], R(windowEventInfo));

    const int32_t code = N::wren_application_exec(handle);
    parent->onExit->dispatch(code);
    return code;
}

int32_t NativeApplication::exit() {
    media::AudioManager::shutdown();
    return N::wren_application_quit(handle);
}

void NativeApplication::updateTimer() {
    auto& timers = system::Timer::runningTimers;
    if (!timers.empty()) {
        const double now = static_cast<double>(system::System::getTimer());
        const size_t count = timers.size();
        bool foundNull = false;
        for (size_t i = 0; i < count; ++i) {
            if (i >= timers.size() || !timers[i]) {
                foundNull = true;
                continue;
            }
            // Held for the call: the callback may stop it and drop the list's reference.
            runtime::Ref<system::Timer> timer = timers[i];
            if (timer->running && now >= timer->nextFireTime) {
                timer->nextFireTime += timer->interval;
                timer->run();
            }
        }
        if (foundNull) std::erase_if(timers, [](const auto& timer) { return !timer; });
    }
}

void NativeApplication::advanceTimer() {
    if (pauseTimer <= -1) return;
    const int32_t pause = system::System::getTimer() - pauseTimer;
    for (auto& timer : system::Timer::runningTimers) {
        if (timer) timer->nextFireTime += pause;
    }
    pauseTimer = -1;
}

ui::Window* NativeApplication::windowOf(int32_t windowID) const {
    auto it = parent->__windowByID.find(windowID);
    return it == parent->__windowByID.end() ? nullptr : it->second.get();
}

void NativeApplication::handleApplicationEvent() {
    if (applicationEventInfo->type != code(runtime::native::ApplicationEventType::Update)) return;
    updateTimer();
    parent->onUpdate->dispatch(applicationEventInfo->deltaTime);
}

void NativeApplication::handleClipboardEvent() { system::Clipboard::__update(); }

void NativeApplication::handleDropEvent() {
    auto& windows = parent->__windows;
    for (size_t i = 0; i < windows.size(); ++i) {
        runtime::Ref<ui::Window> window = windows[i];
        if (window) window->onDropFile->dispatch(dropEventInfo->file.value_or(std::string()));
    }
}

void NativeApplication::handleGamepadEvent() {
    const auto& info = *gamepadEventInfo;
    auto find = [&]() -> runtime::Ref<ui::Gamepad> {
        auto it = ui::Gamepad::devices.find(info.id);
        return it == ui::Gamepad::devices.end() ? nullptr : it->second;
    };
    using T = runtime::native::GamepadEventType;
    switch (static_cast<T>(info.type)) {
        case T::AxisMove:
            if (auto gamepad = find()) gamepad->onAxisMove->dispatch(info.axis, info.axisValue);
            break;
        case T::ButtonDown:
            if (auto gamepad = find()) gamepad->onButtonDown->dispatch(info.button);
            break;
        case T::ButtonUp:
            if (auto gamepad = find()) gamepad->onButtonUp->dispatch(info.button);
            break;
        case T::Connect: ui::Gamepad::__connect(info.id); break;
        case T::Disconnect: ui::Gamepad::__disconnect(info.id); break;
        default: break;
    }
}

void NativeApplication::handleJoystickEvent() {
    const auto& info = *joystickEventInfo;
    auto find = [&]() -> runtime::Ref<ui::Joystick> {
        auto it = ui::Joystick::devices.find(info.id);
        return it == ui::Joystick::devices.end() ? nullptr : it->second;
    };
    using T = runtime::native::JoystickEventType;
    switch (static_cast<T>(info.type)) {
        case T::AxisMove:
            if (auto joystick = find()) joystick->onAxisMove->dispatch(info.index, info.x);
            break;
        case T::HatMove:
            if (auto joystick = find()) joystick->onHatMove->dispatch(info.index, info.eventValue);
            break;
        case T::ButtonDown:
            if (auto joystick = find()) joystick->onButtonDown->dispatch(info.index);
            break;
        case T::ButtonUp:
            if (auto joystick = find()) joystick->onButtonUp->dispatch(info.index);
            break;
        case T::Connect: ui::Joystick::__connect(info.id); break;
        case T::Disconnect: ui::Joystick::__disconnect(info.id); break;
        default: break;
    }
}

void NativeApplication::handleKeyEvent() {
    using ui::_KeyModifier::KeyModifier_Impl_;
    ui::Window* found = windowOf(keyEventInfo->windowID);
    if (!found) return;
    runtime::Ref<ui::Window> window(found);
    const int32_t type = keyEventInfo->type;
    const int32_t keyCode = native_application_detail::keyCodeOf(keyEventInfo->keyCode);
    const int32_t modifier = keyEventInfo->modifier;
    using runtime::native::KeyEventType;
    if (type == code(KeyEventType::KeyDown)) {
        window->onKeyDown->dispatch(keyCode, modifier);
    } else if (type == code(KeyEventType::KeyUp)) {
        window->onKeyUp->dispatch(keyCode, modifier);
    }
    if (keyCode != 13) return;
    if (type != code(KeyEventType::KeyDown)) {
        toggleFullscreen = true;
        return;
    }
    if (toggleFullscreen && KeyModifier_Impl_::get_altKey(modifier) && !KeyModifier_Impl_::get_ctrlKey(modifier) &&
        !KeyModifier_Impl_::get_shiftKey(modifier) && !KeyModifier_Impl_::get_metaKey(modifier)) {
        toggleFullscreen = false;
        if (!window->onKeyDown->canceled) window->set_fullscreen(!window->__fullscreen);
    }
}

void NativeApplication::handleMouseEvent() {
    ui::Window* found = windowOf(mouseEventInfo->windowID);
    if (!found) return;
    runtime::Ref<ui::Window> window(found);
    const auto& info = *mouseEventInfo;
    using T = runtime::native::MouseEventType;
    switch (static_cast<T>(info.type)) {
        case T::MouseDown:
            window->clickCount = info.clickCount;
            window->onMouseDown->dispatch(info.x, info.y, info.button);
            window->clickCount = 0;
            break;
        case T::MouseUp:
            window->clickCount = info.clickCount;
            window->onMouseUp->dispatch(info.x, info.y, info.button);
            window->clickCount = 0;
            break;
        case T::MouseMove:
            window->onMouseMove->dispatch(info.x, info.y);
            window->onMouseMoveRelative->dispatch(info.movementX, info.movementY);
            break;
        case T::MouseWheel: window->onMouseWheel->dispatch(info.x, info.y, ui::MouseWheelMode::UNKNOWN); break;
        default: break;
    }
}

void NativeApplication::handleRenderEvent() {
    using T = runtime::native::RenderEventType;
    auto& windows = parent->__windows;
    for (size_t i = 0; i < windows.size(); ++i) {
        runtime::Ref<ui::Window> window = windows[i];
        if (!window) continue;
        switch (static_cast<T>(renderEventInfo->type)) {
            case T::Render:
                if (window->context) {
                    window->__backend->render();
                    window->onRender->dispatch(window->context);
                    if (!window->onRender->canceled) window->__backend->contextFlip();
                }
                break;
            case T::RenderContextLost:
                if (window->__backend->useHardware && window->context) {
                    const std::string& type = window->context->type;
                    if (type == "opengl" || type == "opengles" || type == "webgl") {
                        auto gl = window->context->gl;
                        if (gl) gl->__contextLost();
                        if (graphics::opengl::GL::context == gl) graphics::opengl::GL::context = nullptr;
                    }
                    window->context = nullptr;
                    window->onRenderContextLost->dispatch();
                }
                break;
            case T::RenderContextRestored:
                if (window->__backend->useHardware) window->onRenderContextRestored->dispatch(window->context);
                break;
            default: break;
        }
    }
}

void NativeApplication::handleTextEvent() {
    ui::Window* found = windowOf(textEventInfo->windowID);
    if (!found) return;
    runtime::Ref<ui::Window> window(found);
    const std::string text = textEventInfo->text.value_or(std::string());
    using runtime::native::TextEventType;
    if (textEventInfo->type == code(TextEventType::Input)) {
        window->onTextInput->dispatch(text);
    } else if (textEventInfo->type == code(TextEventType::Edit)) {
        window->onTextEdit->dispatch(text, textEventInfo->start, textEventInfo->length);
    }
}

void NativeApplication::handleTouchEvent() {
    const auto& info = *touchEventInfo;
    using T = runtime::native::TouchEventType;
    switch (static_cast<T>(info.type)) {
        case T::TouchStart: {
            runtime::Ref<ui::Touch> touch;
            if (unusedTouchesPool.empty()) {
                touch = runtime::make<ui::Touch>();
            } else {
                touch = unusedTouchesPool.front();
                unusedTouchesPool.erase(unusedTouchesPool.begin());
            }
            touch->x = info.x;
            touch->y = info.y;
            touch->id = info.id;
            touch->dx = info.dx;
            touch->dy = info.dy;
            touch->pressure = info.pressure;
            touch->device = info.device;
            auto held = std::find_if(currentTouches.begin(), currentTouches.end(),
                                     [&](const auto& entry) { return entry.first == info.id; });
            if (held != currentTouches.end()) {
                held->second = touch;
            } else {
                currentTouches.emplace_back(info.id, touch);
            }
            ui::Touch::onStart->dispatch(touch);
            break;
        }
        case T::TouchEnd:
        case T::TouchMove: {
            auto it = std::find_if(currentTouches.begin(), currentTouches.end(),
                                   [&](const auto& entry) { return entry.first == info.id; });
            if (it == currentTouches.end() || !it->second) return;
            runtime::Ref<ui::Touch> touch = it->second;
            touch->x = info.x;
            touch->y = info.y;
            touch->dx = info.dx;
            touch->dy = info.dy;
            touch->pressure = info.pressure;
            if (static_cast<T>(info.type) == T::TouchMove) {
                ui::Touch::onMove->dispatch(touch);
                break;
            }
            ui::Touch::onEnd->dispatch(touch);
            // Looked up again: a listener may have changed the touches that are down.
            std::erase_if(currentTouches, [&](const auto& entry) { return entry.first == info.id; });
            unusedTouchesPool.push_back(touch);
            break;
        }
        default: break;
    }
}

void NativeApplication::handleWindowEvent() {
    ui::Window* found = windowOf(windowEventInfo->windowID);
    if (!found) return;
    runtime::Ref<ui::Window> window(found);
    const auto& info = *windowEventInfo;
    using T = runtime::native::WindowEventType;
    switch (static_cast<T>(info.type)) {
        case T::Activate:
            advanceTimer();
            window->onActivate->dispatch();
            media::AudioManager::resume();
            break;
        case T::Close: window->close(); break;
        case T::Deactivate:
            window->onDeactivate->dispatch();
            media::AudioManager::suspend();
            pauseTimer = system::System::getTimer();
            break;
        case T::Enter: window->onEnter->dispatch(); break;
        case T::Expose: window->onExpose->dispatch(); break;
        case T::FocusIn: window->onFocusIn->dispatch(); break;
        case T::FocusOut: window->onFocusOut->dispatch(); break;
        case T::Leave: window->onLeave->dispatch(); break;
        case T::Maximize:
            window->__maximized = true;
            window->__minimized = false;
            window->__fullscreen = false;
            window->onMaximize->dispatch();
            break;
        case T::Minimize:
            window->__maximized = false;
            window->__minimized = true;
            window->__fullscreen = false;
            window->onMinimize->dispatch();
            break;
        case T::Move:
            window->__x = info.x;
            window->__y = info.y;
            window->onMove->dispatch(static_cast<double>(info.x), static_cast<double>(info.y));
            break;
        case T::Resize:
            window->__width = info.width;
            window->__height = info.height;
            window->onResize->dispatch(info.width, info.height);
            break;
        case T::Restore:
            window->__fullscreen = false;
            window->__minimized = false;
            window->onRestore->dispatch();
            break;
        case T::Show: window->onShow->dispatch(); break;
        case T::Hide: window->onHide->dispatch(); break;
        default: break;
    }
}

}  // namespace wren::_internal::backend::native
