// The display layer's desktop-window object. It follows one application-layer window and turns
// its activation, focus, move, resize, minimize, maximize, restore and close notifications into
// "activate", "deactivate", "move", "resize", "displayStateChange" and "close" on itself, keeps
// the native application's lists of open and active windows and an owner's list of owned windows
// up to date, and closes the window on request.
#pragma once

#include <cstdint>

#include "heron/_Vector/ObjectVector.h"
#include "heron/display/NativeWindowInitOptions.h"
#include "heron/events/EventDispatcher.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/app/Event.h"

namespace wren::ui {
class Window;
}

namespace heron::display {

class NativeWindow : public events::EventDispatcher {
    RUNTIME_CLASS(NativeWindow);

    // Follows the options' window. Options without a window open a hidden one through the display
    // layer's application (and join their owner's windows); without that application there is
    // nothing to open it with, which throws.
    explicit NativeWindow(const runtime::Ref<NativeWindowInitOptions>& initOptions);
    ~NativeWindow() override;

    // Asks the window to close; the closing itself follows the window's close notification.
    // Throws error 3200 once the window has closed.
    void close();

    void window_onActivate();
    void window_onDeactivate();
    void window_onFocusIn();
    void window_onFocusOut();
    void window_onMove(double x, double y);
    void window_onResize(int32_t width, int32_t height);
    void window_onMinimize();
    void window_onMaximize();
    void window_onRestore();
    void window_onClose();

    runtime::Ref<NativeWindowInitOptions> __initOptions;
    runtime::Ref<wren::ui::Window> __window;
    bool __closed = false;
    int32_t __previousX = 0;
    int32_t __previousY = 0;
    int32_t __previousWidth = 0;
    int32_t __previousHeight = 0;
    // 0 normal, 1 maximized, 2 minimized.
    runtime::Value __previousDisplayState = runtime::Value(0);
    bool __active = false;
    runtime::Ref<_Vector::ObjectVector> __ownedWindows = runtime::make<_Vector::ObjectVector>();

    static std::string ERROR_CLOSED;

private:
    void activate_();
    void deactivate_();
    void displayStateChange_(int32_t code);

    // Kept so that closing can take exactly these three off the window.
    wren::app::_Event_Void_Void::Listener focusInListener_;
    wren::app::_Event_Void_Void::Listener focusOutListener_;
    wren::app::_Event_Int_Int_Void::Listener resizeListener_;
};

}  // namespace heron::display
