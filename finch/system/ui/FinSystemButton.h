// A clickable icon of the framework's own screens. Hovering dims it by 0.2; a press latches
// whether or not the button is enabled, and a release over the enabled button completes the
// click: `toggled` flips (shown through the alpha in toggle mode), then `upHandler` runs.
#pragma once

#include "finch/util/IFinDestroyable.h"
#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Sprite.h"
#include "heron/events/EventDispatcher.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"

namespace finch::system::ui {

class FinSystemButton : public heron::display::Sprite, public util::IFinDestroyable {
    RUNTIME_CLASS(FinSystemButton);

    FinSystemButton(const runtime::Ref<heron::display::BitmapData>& icon, runtime::Function<void()> upHandler,
                    bool toggleMode = false);
    ~FinSystemButton() override;

    void changeIcon(const runtime::Ref<heron::display::BitmapData>& icon);
    // Stops listening and drops the handler and the icon reference; the icon stays a child.
    void destroy() override;
    // In toggle mode, 0.3 alpha while toggled and 1 otherwise.
    bool set_toggled(bool value);
    [[nodiscard]] bool get_toggled() const { return toggled; }

    // The event is not read: a caller by name may pass null.
    void onMouseDown(heron::events::Event* event);
    void onMouseUp(heron::events::Event* event);
    void onMouseOver(heron::events::Event* event);
    void onMouseOut(heron::events::Event* event);

    runtime::Function<void()> upHandler;
    bool enabled = true;
    bool toggleMode = false;
    bool toggled = false;
    runtime::Ref<heron::display::Bitmap> _icon;
    bool _mouseDown = false;

private:
    heron::events::EventListener onMouseUp_;
    heron::events::EventListener onMouseDown_;
    heron::events::EventListener onMouseOut_;
    heron::events::EventListener onMouseOver_;
};

}  // namespace finch::system::ui
