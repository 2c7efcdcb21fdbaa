// The display layer's window: an application-layer window that owns one stage, the root of the
// display list drawn into it. The constructor opens the native window and builds the stage from
// the attributes (background colour, logical size, fixed-size scaling) and makes it a module of
// the application; a close that goes through releases the stage again.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Value.h"
#include "wren/ui/Window.h"

namespace heron::display {

class Application;

class Window : public wren::ui::Window {
    RUNTIME_CLASS(Window);

    // `attributes` is a window-attributes record (null for every default).
    Window(Application* application, const runtime::Value& attributes);
    ~Window() override;

    void close() override;

private:
    // `background` is the stage colour the attributes named before the native window was made.
    Window(Application* application, const runtime::Value& attributes, const runtime::Value& background);
};

}  // namespace heron::display
