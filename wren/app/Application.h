// The application object: application-wide listener lists (update, exit, window creation), the
// metadata, the registered windows and modules, and the native backend that runs the event
// loop. `current` is the running application. The display layer's application derives from it,
// makes the windows and registers them here; closing the last one ends the program.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/app/Event.h"
#include "wren/app/Module.h"
#include "wren/ui/MouseWheelMode.h"

namespace wren::_internal::backend::native {
class NativeApplication;
}
namespace wren::graphics {
class RenderContext;
}
namespace wren::utils {
class Preloader;
}

namespace wren::app {

class Application : public Module {
    RUNTIME_CLASS(Application);

    Application();
    ~Application() override;

    // Runs the native event loop; its exit code when it ends.
    virtual int32_t exec();
    virtual void __checkForAllWindowsClosed();
    virtual void __onModuleExit(int32_t code);

    void __registerWrenModule(Application* application) override;
    void __unregisterWrenModule(Application* application) override;

    void addModule(IModule* module);
    void removeModule(IModule* module);

    // Registers a window made for this application; the first one is the main window. Its close
    // reaches __onWindowClose after every ordinary close listener.
    void addWindow_(const runtime::Ref<ui::Window>& window);
    void __onWindowClose(ui::Window* window);
    void __removeWindow(ui::Window* window);

    void __onGamepadConnect(const runtime::Ref<ui::Gamepad>& gamepad);
    void __onJoystickConnect(const runtime::Ref<ui::Joystick>& joystick);

    // Hooks the application routes its own events to; they do nothing here.
    virtual void update(int32_t deltaTime) {}
    virtual void onModuleExit(int32_t code) {}
    virtual void onPreloadProgress(int32_t loaded, int32_t total) {}
    virtual void onPreloadComplete() {}
    virtual void onGamepadConnect(const runtime::Ref<ui::Gamepad>& gamepad) {}
    virtual void onGamepadDisconnect(const runtime::Ref<ui::Gamepad>& gamepad) {}
    virtual void onGamepadAxisMove(const runtime::Ref<ui::Gamepad>& gamepad, int32_t axis, double value) {}
    virtual void onGamepadButtonDown(const runtime::Ref<ui::Gamepad>& gamepad, int32_t button) {}
    virtual void onGamepadButtonUp(const runtime::Ref<ui::Gamepad>& gamepad, int32_t button) {}
    virtual void onJoystickConnect(const runtime::Ref<ui::Joystick>& joystick) {}
    virtual void onJoystickDisconnect(const runtime::Ref<ui::Joystick>& joystick) {}
    virtual void onJoystickAxisMove(const runtime::Ref<ui::Joystick>& joystick, int32_t axis, double value) {}
    virtual void onJoystickButtonDown(const runtime::Ref<ui::Joystick>& joystick, int32_t button) {}
    virtual void onJoystickButtonUp(const runtime::Ref<ui::Joystick>& joystick, int32_t button) {}
    virtual void onJoystickHatMove(const runtime::Ref<ui::Joystick>& joystick, int32_t hat, int32_t position) {}
    virtual void onTouchStart(const runtime::Ref<ui::Touch>& touch) {}
    virtual void onTouchMove(const runtime::Ref<ui::Touch>& touch) {}
    virtual void onTouchEnd(const runtime::Ref<ui::Touch>& touch) {}
    virtual void onTouchCancel(const runtime::Ref<ui::Touch>& touch) {}
    virtual void onWindowClose() {}

    // Hooks for the main window's events; the display layer's createWindow subscribes them. They
    // do nothing and nothing overrides them.
    void onKeyDown(int32_t keyCode, int32_t modifier) {}
    void onKeyUp(int32_t keyCode, int32_t modifier) {}
    void onMouseDown(double x, double y, int32_t button) {}
    void onMouseMove(double x, double y) {}
    void onMouseMoveRelative(double x, double y) {}
    void onMouseUp(double x, double y, int32_t button) {}
    void onMouseWheel(double deltaX, double deltaY, ui::MouseWheelMode deltaMode) {}
    void onRenderContextLost() {}
    void onRenderContextRestored(const runtime::Ref<graphics::RenderContext>& context) {}
    void onTextEdit(const std::string& text, int32_t start, int32_t length) {}
    void onTextInput(const std::string& text) {}
    void onWindowActivate() {}
    void onWindowDeactivate() {}
    void onWindowDropFile(const std::string& file) {}
    void onWindowEnter() {}
    void onWindowExpose() {}
    void onWindowFocusIn() {}
    void onWindowFocusOut() {}
    void onWindowFullscreen() {}
    void onWindowLeave() {}
    void onWindowMinimize() {}
    void onWindowMove(double x, double y) {}
    void onWindowResize(int32_t width, int32_t height) {}
    void onWindowRestore() {}
    void render(const runtime::Ref<graphics::RenderContext>& context) {}

    std::map<std::string, std::string> meta;
    std::vector<IModule*> modules;
    runtime::Ref<_Event_Int_Void> onUpdate;
    runtime::Ref<_Event_wren_ui_Window_Void> onCreateWindow;
    runtime::Ref<_internal::backend::native::NativeApplication> __backend;
    // The start-up preloader; its progress and completion reach the two preload hooks.
    runtime::Ref<utils::Preloader> __preloader;
    ui::Window* __window = nullptr;
    std::map<int32_t, runtime::Ref<ui::Window>> __windowByID;
    std::vector<runtime::Ref<ui::Window>> __windows;

    static Application* current;

private:
    // Whether `window` is one of this application's windows.
    [[nodiscard]] bool holds_(const ui::Window* window) const;
    // Listeners this application puts on the class-level device and touch lists; kept so that
    // they can be taken off again.
    _Event_wren_ui_Gamepad_Void::Listener gamepadConnect_;
    _Event_wren_ui_Joystick_Void::Listener joystickConnect_;
    // Takes the relays off the devices when this application goes before them, per device; a
    // device's entries go when it disconnects, so hot-plugging does not make the list grow.
    std::vector<std::pair<const runtime::Object*, std::function<void()>>> detachRelays_;
};

}  // namespace wren::app
