// The framework's mouse (`FinG::mouse`): the one pointer, refreshed from the display layer once
// per update step, with its three buttons, the wheel of the current step and the cursor: a bitmap
// in a container sprite that follows the pointer while the system's cursor is hidden.
#pragma once

#include <cstdint>

#include "finch/input/FinPointer.h"
#include "finch/input/IFinInputManager.h"
#include "finch/input/mouse/FinMouseButton.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Sprite.h"
#include "heron/events/EventDispatcher.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"

namespace heron::display {
class Stage;
}

namespace finch::input::mouse {

namespace _FinMouse {

// The default cursor: a 24 × 32 arrow with its tip in the top-left pixel, decoded from the
// executable's own resource whatever size is asked for.
class GraphicCursor : public heron::display::BitmapData {
    RUNTIME_CLASS(GraphicCursor);

    explicit GraphicCursor(int32_t width = 0, int32_t height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static inline std::string resourceName = "__ASSET__:bitmap_finch_input_mouse__FinMouse_GraphicCursor";
};

}  // namespace _FinMouse

class FinMouse : public FinPointer, public IFinInputManager {
    RUNTIME_CLASS(FinMouse);

    explicit FinMouse(runtime::Ref<heron::display::Sprite> cursorContainer);
    ~FinMouse() override;

    // `graphic`: a class whose instance is a bitmap, a bitmap data, an image asset id, or anything
    // else (null included) for the default arrow.
    void load(const runtime::Value& graphic = runtime::Value(), double scale = 1, int32_t xOffset = 0, int32_t yOffset = 0);
    void showCursor();
    void hideCursor();
    void showSystemCursor();
    void hideSystemCursor();
    bool set_visible(bool value);
    bool set_useSystemCursor(bool value);

    void update() override;
    void reset() override;
    void onFocus() override;
    void onFocusLost() override;
    void destroy() override;

    void onGameStart() { set_visible(visible); }
    // Releases the right and the middle button, not the left.
    void onMouseLeave();
    void onMouseWheel(int32_t delta);

    bool enabled = true;
    int32_t wheel = 0;
    runtime::Ref<heron::display::Sprite> cursorContainer;
    runtime::Ref<heron::display::Bitmap> cursor;
    bool visible = true;
    bool useSystemCursor = false;
    runtime::Ref<FinMouseButton> _leftButton;
    runtime::Ref<FinMouseButton> _middleButton;
    runtime::Ref<FinMouseButton> _rightButton;
    runtime::Ref<heron::display::BitmapData> _cursorBitmapData;
    bool _wheelUsed = false;
    bool _visibleWhenFocusLost = true;
    int32_t _prevX = 0;
    int32_t _prevY = 0;
    int32_t _prevViewX = 0;
    int32_t _prevViewY = 0;
    // The stage outlives the mouse's listeners only as long as it lives itself.
    runtime::Weak<heron::display::Stage> _stage;

private:
    void removeListeners_();
    struct StageListener {
        const char* type;
        heron::events::EventListener listener;
    };
    std::vector<StageListener> listeners_;
    util::_FinSignal::FinSignal0::Listener gameStart_;
};

}  // namespace finch::input::mouse
