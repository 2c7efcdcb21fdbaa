// The application layer's window: the attributes it was made from, a cached copy of the native
// window's geometry and state, its render context and one listener list per kind of window event.
// The constructor opens the native window through its backend; the native loop finds the window
// by id, updates the cached state and dispatches the lists. The display layer's window derives
// from it and builds the stage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"
#include "wren/app/Event.h"
#include "wren/ui/MouseCursor.h"

namespace wren::app {
class Application;
}
namespace wren::graphics {
class RenderContext;
}
namespace wren::math {
class Rectangle;
}
namespace wren::_internal::backend::native {
class NativeWindow;
}

namespace wren::ui {

class Window : public runtime::Object {
    RUNTIME_CLASS(Window);

    // `attributes` is a dynamic record (null for every default).
    Window(app::Application* application, runtime::Value attributes);
    ~Window() override;

    // Dispatches onClose and closes the native window unless a listener cancels.
    virtual void close();
    OptionalCursor set_cursor(OptionalCursor value);
    bool set_fullscreen(bool value);
    runtime::Ref<math::Rectangle> setTextInputRect(const runtime::Ref<math::Rectangle>& rect);

    // The built-in controller mappings handed to the native layer with every window.
    [[nodiscard]] static const std::vector<std::string>& gamepadMappings_();

    // The application owns its windows, but a window can be kept after its application is gone,
    // or be dropped from its list by name: then it has none.
    runtime::Weak<app::Application> application;
    runtime::Ref<graphics::RenderContext> context;
    int32_t id = -1;

    runtime::Ref<app::_Event_Void_Void> onActivate;
    runtime::Ref<app::_Event_Void_Void> onClose;
    runtime::Ref<app::_Event_Void_Void> onDeactivate;
    runtime::Ref<app::_Event_String_Void> onDropFile;
    runtime::Ref<app::_Event_Void_Void> onEnter;
    runtime::Ref<app::_Event_Void_Void> onExpose;
    runtime::Ref<app::_Event_Void_Void> onFocusIn;
    runtime::Ref<app::_Event_Void_Void> onFocusOut;
    runtime::Ref<app::_Event_Void_Void> onFullscreen;
    runtime::Ref<app::_Event_Void_Void> onHide;
    runtime::Ref<app::_Event_wren_ui_KeyCode_wren_ui_KeyModifier_Void> onKeyDown;
    runtime::Ref<app::_Event_wren_ui_KeyCode_wren_ui_KeyModifier_Void> onKeyUp;
    runtime::Ref<app::_Event_Void_Void> onLeave;
    runtime::Ref<app::_Event_Void_Void> onMaximize;
    runtime::Ref<app::_Event_Void_Void> onMinimize;
    runtime::Ref<app::_Event_Float_Float_wren_ui_MouseButton_Void> onMouseDown;
    runtime::Ref<app::_Event_Float_Float_Void> onMouseMove;
    runtime::Ref<app::_Event_Float_Float_Void> onMouseMoveRelative;
    runtime::Ref<app::_Event_Float_Float_Int_Void> onMouseUp;
    runtime::Ref<app::_Event_Float_Float_wren_ui_MouseWheelMode_Void> onMouseWheel;
    runtime::Ref<app::_Event_Float_Float_Void> onMove;
    runtime::Ref<app::_Event_wren_graphics_RenderContext_Void> onRender;
    runtime::Ref<app::_Event_Void_Void> onRenderContextLost;
    runtime::Ref<app::_Event_wren_graphics_RenderContext_Void> onRenderContextRestored;
    runtime::Ref<app::_Event_Int_Int_Void> onResize;
    runtime::Ref<app::_Event_Void_Void> onRestore;
    runtime::Ref<app::_Event_Void_Void> onShow;
    runtime::Ref<app::_Event_String_Int_Int_Void> onTextEdit;
    runtime::Ref<app::_Event_String_Void> onTextInput;

    runtime::Value parameters;
    // The display layer's stage, set by its window subclass.
    runtime::Ref<runtime::Object> stage;
    int32_t clickCount = 0;
    runtime::Value __attributes;
    runtime::Ref<_internal::backend::native::NativeWindow> __backend;
    bool __fullscreen = false;
    int32_t __height = 0;
    bool __hidden = false;
    bool __maximized = false;
    bool __minimized = false;
    double __scale = 1;
    std::string __title;
    int32_t __width = 0;
    int32_t __x = 0;
    int32_t __y = 0;
};

}  // namespace wren::ui
