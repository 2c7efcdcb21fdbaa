#include "native/events/SdlEvents.h"

#include <algorithm>
#include <string>

#include "native/events/EventManagers.h"
#include "native/gamepad/Devices.h"
#include "native/window/NativeWindow.h"
#include "runtime/NativeCodes.h"

namespace native::events {

namespace {
namespace sdl_events_detail {

using runtime::Value;
using runtime::native::code;
using W = runtime::native::WindowEventType;
using runtime::native::GamepadEventType;
using runtime::native::JoystickEventType;
using runtime::native::KeyEventType;
using runtime::native::MouseEventType;
using runtime::native::TextEventType;
using runtime::native::TouchEventType;

void window(W type, uint32_t windowID, int32_t width = 0, int32_t height = 0, int32_t x = 0, int32_t y = 0) {
    deliver(EventKind::Window, {{"type", code(type)},
                                {"windowID", static_cast<int32_t>(windowID)},
                                {"width", width},
                                {"height", height},
                                {"x", x},
                                {"y", y}});
}

void windowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SHOWN: return window(W::Show, e.windowID);
        case SDL_WINDOWEVENT_HIDDEN: return window(W::Hide, e.windowID);
        case SDL_WINDOWEVENT_EXPOSED: return window(W::Expose, e.windowID);
        case SDL_WINDOWEVENT_MOVED: return window(W::Move, e.windowID, 0, 0, e.data1, e.data2);
        // SDL sends RESIZED only for outside changes and SIZE_CHANGED for every change.
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int32_t width = e.data1, height = e.data2;
            // The program sees the size the window is held to, never the one that was too big.
            native::window::capWindowSize(e.windowID, width, height);
            return window(W::Resize, e.windowID, width, height);
        }
        case SDL_WINDOWEVENT_MINIMIZED: return window(W::Minimize, e.windowID);
        case SDL_WINDOWEVENT_MAXIMIZED: return window(W::Maximize, e.windowID);
        case SDL_WINDOWEVENT_RESTORED: return window(W::Restore, e.windowID);
        case SDL_WINDOWEVENT_ENTER: return window(W::Enter, e.windowID);
        case SDL_WINDOWEVENT_LEAVE: return window(W::Leave, e.windowID);
        // The program keeps activation (timers, audio) and keyboard focus apart; SDL has one event.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            window(W::Activate, e.windowID);
            return window(W::FocusIn, e.windowID);
        case SDL_WINDOWEVENT_FOCUS_LOST:
            window(W::Deactivate, e.windowID);
            return window(W::FocusOut, e.windowID);
        case SDL_WINDOWEVENT_CLOSE: return window(W::Close, e.windowID);
        default: return;
    }
}

void key(KeyEventType type, const SDL_KeyboardEvent& e) {
    deliver(EventKind::Key, {{"type", code(type)},
                             {"windowID", static_cast<int32_t>(e.windowID)},
                             {"keyCode", static_cast<double>(e.keysym.sym)},
                             {"modifier", static_cast<int32_t>(e.keysym.mod)}});
}

void mouse(MouseEventType type, uint32_t windowID, double x, double y, int32_t button, double movementX, double movementY,
           int32_t clickCount) {
    deliver(EventKind::Mouse, {{"type", code(type)},
                               {"windowID", static_cast<int32_t>(windowID)},
                               {"x", x},
                               {"y", y},
                               {"button", button},
                               {"movementX", movementX},
                               {"movementY", movementY},
                               {"clickCount", clickCount}});
}

void text(TextEventType type, uint32_t windowID, const char* value, int32_t start, int32_t length) {
    deliver(EventKind::Text, {{"type", code(type)},
                              {"windowID", static_cast<int32_t>(windowID)},
                              {"text", Value(std::string(value))},
                              {"start", start},
                              {"length", length}});
}

void touch(TouchEventType type, const SDL_TouchFingerEvent& e) {
    deliver(EventKind::Touch, {{"type", code(type)},
                               {"x", static_cast<double>(e.x)},
                               {"y", static_cast<double>(e.y)},
                               {"id", static_cast<int32_t>(e.fingerId)},
                               {"dx", static_cast<double>(e.dx)},
                               {"dy", static_cast<double>(e.dy)},
                               {"pressure", static_cast<double>(e.pressure)},
                               {"device", static_cast<int32_t>(e.touchId)}});
}

void gamepad(GamepadEventType type, int32_t id, int32_t button, int32_t axis, double axisValue) {
    deliver(EventKind::Gamepad,
            {{"type", code(type)}, {"id", id}, {"button", button}, {"axis", axis}, {"axisValue", axisValue}});
}

void joystick(JoystickEventType type, int32_t id, int32_t index, int32_t eventValue, double x, double y) {
    deliver(EventKind::Joystick, {{"type", code(type)},
                                  {"id", id},
                                  {"index", index},
                                  {"eventValue", eventValue},
                                  {"x", x},
                                  {"y", y}});
}

}  // namespace sdl_events_detail
}  // namespace

double axisPosition(int16_t value) { return std::max(-1.0, static_cast<double>(value) / 32767.0); }

void dispatchSdlEvent(const SDL_Event& event) {
    using namespace sdl_events_detail;
    switch (event.type) {
        case SDL_WINDOWEVENT: return windowEvent(event.window);
        case SDL_KEYDOWN: return key(KeyEventType::KeyDown, event.key);
        case SDL_KEYUP: return key(KeyEventType::KeyUp, event.key);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto& b = event.button;
            return mouse(event.type == SDL_MOUSEBUTTONDOWN ? MouseEventType::MouseDown : MouseEventType::MouseUp, b.windowID, b.x, b.y, mouseButton(b.button), 0, 0,
                         b.clicks);
        }
        case SDL_MOUSEMOTION: {
            const auto& m = event.motion;
            return mouse(MouseEventType::MouseMove, m.windowID, m.x, m.y, 0, m.xrel, m.yrel, 0);
        }
        case SDL_MOUSEWHEEL: {
            const auto& w = event.wheel;
            double flip = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
            return mouse(MouseEventType::MouseWheel, w.windowID, flip * w.preciseX, flip * w.preciseY, 0, 0, 0, 0);
        }
        case SDL_TEXTINPUT: return text(TextEventType::Input, event.text.windowID, event.text.text, 0, 0);
        case SDL_TEXTEDITING: {
            const auto& e = event.edit;
            return text(TextEventType::Edit, e.windowID, e.text, e.start, e.length);
        }
        case SDL_FINGERDOWN: return touch(TouchEventType::TouchStart, event.tfinger);
        case SDL_FINGERUP: return touch(TouchEventType::TouchEnd, event.tfinger);
        case SDL_FINGERMOTION: return touch(TouchEventType::TouchMove, event.tfinger);
        case SDL_DROPFILE: {
            char* file = event.drop.file;
            std::string path = file ? file : "";
            SDL_free(file);
            return deliver(EventKind::Drop, {{"type", code(runtime::native::DropEventType::DropFile)}, {"file", Value(path)}});
        }
        case SDL_DROPTEXT: SDL_free(event.drop.file); return;
        case SDL_CLIPBOARDUPDATE: return deliver(EventKind::Clipboard, {{"type", code(runtime::native::ClipboardEventType::Update)}});

        case SDL_CONTROLLERDEVICEADDED:
            if (auto id = gamepad::openController(event.cdevice.which)) gamepad(GamepadEventType::Connect, *id, 0, 0, 0);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (gamepad::closeController(event.cdevice.which)) gamepad(GamepadEventType::Disconnect, event.cdevice.which, 0, 0, 0);
            return;
        case SDL_CONTROLLERAXISMOTION: {
            const auto& a = event.caxis;
            if (gamepad::isOpenController(a.which)) gamepad(GamepadEventType::AxisMove, a.which, 0, a.axis, axisPosition(a.value));
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto& b = event.cbutton;
            if (gamepad::isOpenController(b.which))
                gamepad(event.type == SDL_CONTROLLERBUTTONDOWN ? GamepadEventType::ButtonDown : GamepadEventType::ButtonUp, b.which, b.button, 0, 0);
            return;
        }

        // Devices that SDL knows as game controllers are reported only as game controllers.
        case SDL_JOYDEVICEADDED:
            if (SDL_IsGameController(event.jdevice.which)) return;
            if (auto id = gamepad::openJoystick(event.jdevice.which)) joystick(JoystickEventType::Connect, *id, 0, 0, 0, 0);
            return;
        case SDL_JOYDEVICEREMOVED:
            if (gamepad::closeJoystick(event.jdevice.which)) joystick(JoystickEventType::Disconnect, event.jdevice.which, 0, 0, 0, 0);
            return;
        case SDL_JOYAXISMOTION: {
            const auto& a = event.jaxis;
            if (gamepad::isOpenJoystick(a.which)) joystick(JoystickEventType::AxisMove, a.which, a.axis, 0, axisPosition(a.value), 0);
            return;
        }
        case SDL_JOYHATMOTION: {
            const auto& h = event.jhat;
            if (gamepad::isOpenJoystick(h.which)) joystick(JoystickEventType::HatMove, h.which, h.hat, h.value, 0, 0);
            return;
        }
        case SDL_JOYBALLMOTION: {
            const auto& b = event.jball;
            if (gamepad::isOpenJoystick(b.which)) joystick(JoystickEventType::TrackballMove, b.which, b.ball, 0, b.xrel, b.yrel);
            return;
        }
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: {
            const auto& b = event.jbutton;
            if (gamepad::isOpenJoystick(b.which))
                joystick(event.type == SDL_JOYBUTTONDOWN ? JoystickEventType::ButtonDown : JoystickEventType::ButtonUp, b.which, b.button, 0, 0, 0);
            return;
        }
        default: return;
    }
}

}  // namespace native::events
