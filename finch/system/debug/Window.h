// A movable overlay window of the in-game debugger: title bar, optional icon, translucent body,
// optional resize handle and close button. It is dragged by its title bar, resized from its
// bottom-right corner and kept inside its bounds; a window without close button shows or hides
// itself by its flag in the save slot's "windowSettings" list. Once on a stage it runs by itself
// through its mouse listeners.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Sprite.h"
#include "heron/events/EventDispatcher.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "heron/text/TextField.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace finch::system::ui {
class FinSystemButton;
}

namespace finch::system::debug {

class Window : public heron::display::Sprite {
    RUNTIME_CLASS(Window);

    explicit Window(const std::string& title, const runtime::Ref<heron::display::BitmapData>& icon = nullptr,
                    double width = 0, double height = 0, bool resizable = true,
                    const runtime::Ref<heron::geom::Rectangle>& bounds = nullptr, bool closable = false,
                    bool alwaysOnTop = true);
    ~Window() override;

    void resize(double width, double height);
    void reposition(double x, double y);
    void updateBounds(const runtime::Ref<heron::geom::Rectangle>& bounds);
    void updateSize();
    void bound();
    void loadSaveData();
    void initWindowsSave();
    void init();
    void onMouseMove();
    void onMouseDown();
    void onMouseUp();
    void destroy();
    void close() { destroy(); }

    // Windows without close button made so far; each takes the next flag of "windowSettings".
    static int32_t windowAmount;

    runtime::Ref<heron::geom::Point> minSize;
    runtime::Ref<heron::geom::Point> maxSize;
    int32_t _width = 0;
    int32_t _height = 0;
    runtime::Ref<heron::geom::Rectangle> _bounds;
    runtime::Ref<heron::display::Bitmap> _background;
    runtime::Ref<heron::display::Bitmap> _header;
    runtime::Ref<heron::display::Bitmap> _shadow;
    runtime::Ref<heron::text::TextField> _title;
    runtime::Ref<heron::display::Bitmap> _handle;
    runtime::Ref<heron::display::Bitmap> _icon;
    runtime::Ref<ui::FinSystemButton> _closeButton;
    bool _overHeader = false;
    bool _overHandle = false;
    runtime::Ref<heron::geom::Point> _drag;
    bool _dragging = false;
    bool _resizing = false;
    bool _resizable = false;
    bool _closable = false;
    bool _alwaysOnTop = false;
    int32_t _id = 0;

private:
    void toFront_();

    heron::events::EventListener onEnterFrame_;
    heron::events::EventListener onMouseMove_;
    heron::events::EventListener onMouseDown_;
    heron::events::EventListener onMouseUp_;
    // Set by destroy: the listeners a stage or a late frame still calls then do nothing.
    bool destroyed_ = false;
};

}  // namespace finch::system::debug
