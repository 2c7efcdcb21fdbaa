#include "heron/display/Application.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "heron/Lib.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/display/LoaderInfo.h"
#include "heron/display/MovieClip.h"
#include "heron/display/NativeWindow.h"
#include "heron/display/NativeWindowInitOptions.h"
#include "heron/display/Window.h"
#include "heron/events/Event.h"
#include "heron/events/InvokeEvent.h"
#include "heron/filesystem/File.h"
#include "runtime/ClassInfo.h"
#include "wren/ui/Window.h"
#include "wren/utils/Log.h"

namespace heron::display {

Application::Application() {
    if (!utils::_internal::Lib::application) utils::_internal::Lib::application = this;
    auto& root = utils::_internal::Lib::current;
    if (!root) root = runtime::make<MovieClip>();
    // Every application gives the root clip fresh load information, even when another one already
    // holds the place of the running application.
    root->__loaderInfo = LoaderInfo::create(nullptr);
    root->__loaderInfo->content = root.get();
}

Application::~Application() = default;

runtime::Ref<wren::ui::Window> Application::createWindow(const runtime::Value& attributes) {
    using namespace wren::app;
    runtime::Ref<wren::ui::Window> window = runtime::make<Window>(this, attributes);
    const bool first = __window == nullptr;
    // Lists the window and puts the application's close handling on it at -10000, after every
    // ordinary close listener; a listener that cancels the close keeps it from running.
    addWindow_(window);
    if (first) {
        wren::ui::Window& w = *window;
        using wren::app::Application;
        Application* self = this;
        w.onActivate->add(_Event_Void_Void::Listener::bind(self, &Application::onWindowActivate));
        w.onRenderContextLost->add(_Event_Void_Void::Listener::bind(self, &Application::onRenderContextLost));
        w.onRenderContextRestored->add(
            _Event_wren_graphics_RenderContext_Void::Listener::bind(self, &Application::onRenderContextRestored));
        w.onDeactivate->add(_Event_Void_Void::Listener::bind(self, &Application::onWindowDeactivate));
        w.onDropFile->add(_Event_String_Void::Listener::bind(self, &Application::onWindowDropFile));
        w.onEnter->add(_Event_Void_Void::Listener::bind(self, &Application::onWindowEnter));
        w.onExpose->add(_Event_Void_Void::Listener::bind(self, &Application::onWindowExpose));
        w.onFocusIn->add(_Event_Void_Void::Listener::bind(self, &Application::onWindowFocusIn));
        w.onFocusOut->add(_Event_Void_Void::Listener::bind(self, &Application::onWindowFocusOut));
        w.onFullscreen->add(_Event_Void_Void::Listener::bind(self, &Application::onWindowFullscreen));
        w.onKeyDown->add(
            _Event_wren_ui_KeyCode_wren_ui_KeyModifier_Void::Listener::bind(self, &Application::onKeyDown));
        w.onKeyUp->add(_Event_wren_ui_KeyCode_wren_ui_KeyModifier_Void::Listener::bind(self, &Application::onKeyUp));
        w.onLeave->add(_Event_Void_Void::Listener::bind(self, &Application::onWindowLeave));
        w.onMinimize->add(_Event_Void_Void::Listener::bind(self, &Application::onWindowMinimize));
        w.onMouseDown->add(
            _Event_Float_Float_wren_ui_MouseButton_Void::Listener::bind(self, &Application::onMouseDown));
        w.onMouseMove->add(_Event_Float_Float_Void::Listener::bind(self, &Application::onMouseMove));
        w.onMouseMoveRelative->add(_Event_Float_Float_Void::Listener::bind(self, &Application::onMouseMoveRelative));
        w.onMouseUp->add(_Event_Float_Float_Int_Void::Listener::bind(self, &Application::onMouseUp));
        w.onMouseWheel->add(
            _Event_Float_Float_wren_ui_MouseWheelMode_Void::Listener::bind(self, &Application::onMouseWheel));
        w.onMove->add(_Event_Float_Float_Void::Listener::bind(self, &Application::onWindowMove));
        w.onRender->add(_Event_wren_graphics_RenderContext_Void::Listener::bind(self, &Application::render));
        w.onResize->add(_Event_Int_Int_Void::Listener::bind(self, &Application::onWindowResize));
        w.onRestore->add(_Event_Void_Void::Listener::bind(self, &Application::onWindowRestore));
        w.onTextEdit->add(_Event_String_Int_Int_Void::Listener::bind(self, &Application::onTextEdit));
        w.onTextInput->add(_Event_String_Void::Listener::bind(self, &Application::onTextInput));

        // The desktop-window object registers itself with the desktop application, which keeps it.
        auto options = runtime::make<NativeWindowInitOptions>();
        options->__window = window;
        [[maybe_unused]] const runtime::Ref<NativeWindow> desktopWindow = runtime::make<NativeWindow>(options);
    }
    // The window's stage subscribes to the window's own events here.
    onCreateWindow->dispatch(window);
    return window;
}

int32_t Application::exec() {
    if (!invokeQueued_) {
        invokeQueued_ = true;
        onUpdate->add(wren::app::_Event_Int_Void::Listener::bind(this, &Application::announceInvoke_), true, 0);
    }
    return wren::app::Application::exec();
}

void Application::announceInvoke_(int32_t) {
    desktop::NativeApplication* desktop = desktop::NativeApplication::get_nativeApplication();
    if (!desktop->hasEventListener("invoke")) return;
    runtime::Ref<desktop::NativeApplication> hold(desktop);
    std::vector<runtime::Value> arguments;
    for (const std::string& argument : wren::utils::Log::programArguments()) arguments.emplace_back(argument);
    std::error_code error;
    std::string directory = std::filesystem::current_path(error).string();
    if (directory.empty() || directory.back() != '/') directory += '/';
    auto file = runtime::make<filesystem::File>(directory);
    auto event = runtime::make<events::InvokeEvent>("invoke", false, false, file, arguments);
    desktop->dispatchEvent(*event);
}

void Application::__checkForAllWindowsClosed() {
    if (!__windows.empty()) return;
    desktop::NativeApplication* desktop = desktop::NativeApplication::get_nativeApplication();
    if (!desktop->autoExit) return;
    runtime::Ref<desktop::NativeApplication> hold(desktop);
    auto exiting = runtime::make<events::Event>("exiting", false, true);
    if (!desktop->dispatchEvent(*exiting)) return;
    wren::app::Application::__checkForAllWindowsClosed();
}

void Application::__onModuleExit(int32_t code) {
    if (onExit->canceled) return;
    if (utils::_internal::Lib::application.get() == this) utils::_internal::Lib::application = nullptr;
    wren::app::Application::__onModuleExit(code);
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::Application, "heron.display.Application", wren::app::Application) {
    using heron::display::Application;
    c.method("exec", &Application::exec)
        .method("createWindow", &Application::createWindow)
        .method("__onModuleExit", &Application::__onModuleExit)
        .method("__checkForAllWindowsClosed", &Application::__checkForAllWindowsClosed);
    c.constructor([](runtime::Args) { return runtime::make<Application>(); });
}
