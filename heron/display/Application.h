// The display layer's application: on top of the application layer's it sets up the display
// layer's roots (the running application and the root clip with its load information), makes
// windows that each carry a stage, routes the first window's events to the application's hooks,
// announces the command line ("invoke") at the first update, and lets the desktop application veto
// the end of the program ("exiting") when the last window closes.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/app/Application.h"

namespace wren::ui {
class Window;
}

namespace heron::display {

class Application : public wren::app::Application {
    RUNTIME_CLASS(Application);

    Application();
    ~Application() override;

    // Opens a window with its stage and registers it; the first one becomes the main window and
    // gets a desktop-window object. `attributes` is a window-attributes record (null for defaults).
    runtime::Ref<wren::ui::Window> createWindow(const runtime::Value& attributes);

    int32_t exec() override;
    void __checkForAllWindowsClosed() override;
    void __onModuleExit(int32_t code) override;

private:
    // The first-update listener of `exec`: "invoke" on the desktop application when it listens.
    void announceInvoke_(int32_t deltaTime);

    // The program is invoked once: a loop entered again (a host that runs it a frame at a time)
    // neither announces it again nor queues another listener.
    bool invokeQueued_ = false;
};

}  // namespace heron::display
