// The application's backend on the native layer: it owns the native application handle and one
// reusable record per kind of native event, registers a handler per kind and runs the native
// loop, inside which everything else happens. Update events fire due timers and the
// application's onUpdate; render events let each window with a context render and present;
// window, input, device and touch events become dispatches of the matching listener lists.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "runtime/Value.h"
#include "wren/_internal/backend/native/ApplicationEventInfo.h"
#include "wren/_internal/backend/native/ClipboardEventInfo.h"
#include "wren/_internal/backend/native/DropEventInfo.h"
#include "wren/_internal/backend/native/GamepadEventInfo.h"
#include "wren/_internal/backend/native/JoystickEventInfo.h"
#include "wren/_internal/backend/native/KeyEventInfo.h"
#include "wren/_internal/backend/native/MouseEventInfo.h"
#include "wren/_internal/backend/native/RenderEventInfo.h"
#include "wren/_internal/backend/native/TextEventInfo.h"
#include "wren/_internal/backend/native/TouchEventInfo.h"
#include "wren/_internal/backend/native/WindowEventInfo.h"

namespace wren::app {
class Application;
}
namespace wren::ui {
class Touch;
class Window;
}  // namespace wren::ui

namespace wren::_internal::backend::native {

class NativeApplication : public runtime::Object {
    RUNTIME_CLASS(NativeApplication);

    explicit NativeApplication(app::Application* parent);

    // Registers the handlers in their fixed order, runs the native loop, then dispatches the
    // application's onExit with the loop's exit code and returns it.
    int32_t exec();
    // Shuts audio down and asks the native loop to end; the native answer.
    int32_t exit();

    void updateTimer();
    void advanceTimer();

    void handleApplicationEvent();
    void handleClipboardEvent();
    void handleDropEvent();
    void handleGamepadEvent();
    void handleJoystickEvent();
    void handleKeyEvent();
    void handleMouseEvent();
    void handleRenderEvent();
    void handleTextEvent();
    void handleTouchEvent();
    void handleWindowEvent();

    runtime::Ref<ApplicationEventInfo> applicationEventInfo;
    runtime::Ref<ClipboardEventInfo> clipboardEventInfo;
    // Touch points now down, by touch id; a handful at most, kept in place so that steady use
    // allocates nothing.
    std::vector<std::pair<int32_t, runtime::Ref<ui::Touch>>> currentTouches;
    runtime::Ref<DropEventInfo> dropEventInfo;
    runtime::Ref<GamepadEventInfo> gamepadEventInfo;
    runtime::Ref<JoystickEventInfo> joystickEventInfo;
    runtime::Ref<KeyEventInfo> keyEventInfo;
    runtime::Ref<MouseEventInfo> mouseEventInfo;
    runtime::Ref<RenderEventInfo> renderEventInfo;
    runtime::Ref<TextEventInfo> textEventInfo;
    runtime::Ref<TouchEventInfo> touchEventInfo;
    // Released touches, taken from the front and returned at the back.
    std::vector<runtime::Ref<ui::Touch>> unusedTouchesPool;
    runtime::Ref<WindowEventInfo> windowEventInfo;
    runtime::Value handle;
    int32_t pauseTimer = -1;
    // Back-link: the application owns its backend; weak, since a backend made or written by name
    // need not belong to the application it names.
    runtime::Weak<app::Application> parent;
    bool toggleFullscreen = true;

private:
    // One handler per kind of event, made on the first run of the loop: a loop entered again
    // (a host that runs it a frame at a time) registers the same ones without building new ones.
    std::array<runtime::Value, 11> handlers_{};

    // The window an event names, or null.
    [[nodiscard]] ui::Window* windowOf(int32_t windowID) const;
};

}  // namespace wren::_internal::backend::native
