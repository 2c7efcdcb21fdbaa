// The platform side of a window. Its constructor opens the native window with a flag word built
// from the window attributes, reads id, geometry and scale back into the window and builds the
// render context: a GL context when the native window has one, otherwise a cairo drawing context
// over the window's locked pixel buffer. Every native call through the handle is skipped once
// creation failed or the window was closed.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "runtime/Value.h"
#include "wren/graphics/cairo/Cairo.h"
#include "wren/graphics/cairo/CairoImageSurface.h"
#include "wren/system/DisplayMode.h"
#include "wren/ui/MouseCursor.h"

namespace wren::math {
class Rectangle;
}
namespace wren::ui {
class Window;
}

namespace wren::_internal::backend::native {

class NativeWindow : public runtime::Object {
    RUNTIME_CLASS(NativeWindow);

    explicit NativeWindow(ui::Window* parent);

    void close();
    // Shows the drawn frame (the software path first flushes and unlocks its pixels).
    void contextFlip();
    [[nodiscard]] double getFrameRate() const { return frameRate; }
    // Makes the context current; the software path locks the pixel buffer and keeps its cairo
    // context aimed at it.
    void render();
    ui::OptionalCursor setCursor(ui::OptionalCursor value);
    double setFrameRate(double value);
    bool setFullscreen(bool value);
    bool setTextInputEnabled(bool value);
    runtime::Ref<math::Rectangle> setTextInputRect(const runtime::Ref<math::Rectangle>& rect);

    // The flag word asked of the native window for these attributes (context defaults applied).
    [[nodiscard]] static int32_t flags_(const runtime::Value& attributes, const runtime::Value& context);
    // The native id of a cursor; 0 hides the pointer.
    [[nodiscard]] static int32_t cursorId_(ui::OptionalCursor cursor);

    runtime::Value handle;
    bool closing = false;
    ui::OptionalCursor cursor = ui::MouseCursor::DEFAULT;
    runtime::Ref<system::DisplayMode> displayMode;
    double frameRate = 0;
    // Back-link: the window owns its backend; weak, since a backend made or written by name need
    // not belong to the window it names.
    runtime::Weak<ui::Window> parent;
    bool useHardware = false;
    runtime::Value cacheLock;
    runtime::Ref<wren::graphics::cairo::Cairo> cairo;
    wren::graphics::cairo::CairoImageSurface primarySurface;

private:
    void readGeometry();
    // Says once, in a line, which error on which window ended it, when another program took the
    // window away: nobody here asked for that end.
    void tellLoss_();

    bool lossTold_ = false;
};

}  // namespace wren::_internal::backend::native
