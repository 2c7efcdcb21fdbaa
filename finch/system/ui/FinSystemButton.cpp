#include "finch/system/ui/FinSystemButton.h"

#include "heron/events/Event.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"

namespace finch::system::ui {

namespace {

template <class M>
heron::events::EventListener buttonListener(FinSystemButton* button, M method) {
    runtime::Weak<FinSystemButton> weak(button);
    return [weak, method](heron::events::Event& event) {
        if (runtime::Ref<FinSystemButton> alive = weak.lock()) (alive.get()->*method)(&event);
    };
}

}  // namespace

FinSystemButton::FinSystemButton(const runtime::Ref<heron::display::BitmapData>& icon, runtime::Function<void()> upHandler,
                                 bool toggleMode) {
    if (icon) changeIcon(icon);
    this->upHandler = std::move(upHandler);
    this->toggleMode = toggleMode;
    onMouseUp_ = buttonListener(this, &FinSystemButton::onMouseUp);
    onMouseDown_ = buttonListener(this, &FinSystemButton::onMouseDown);
    onMouseOut_ = buttonListener(this, &FinSystemButton::onMouseOut);
    onMouseOver_ = buttonListener(this, &FinSystemButton::onMouseOver);
    addEventListener("mouseUp", onMouseUp_);
    addEventListener("mouseDown", onMouseDown_);
    addEventListener("mouseOut", onMouseOut_);
    addEventListener("mouseOver", onMouseOver_);
}

FinSystemButton::~FinSystemButton() = default;

void FinSystemButton::changeIcon(const runtime::Ref<heron::display::BitmapData>& icon) {
    if (_icon) removeChild(_icon.get());
    _icon = runtime::make<heron::display::Bitmap>(icon);
    addChild(_icon.get());
}

void FinSystemButton::destroy() {
    removeEventListener("mouseUp", onMouseUp_);
    removeEventListener("mouseDown", onMouseDown_);
    removeEventListener("mouseOut", onMouseOut_);
    removeEventListener("mouseOver", onMouseOver_);
    _icon = nullptr;
    upHandler = nullptr;
}

bool FinSystemButton::set_toggled(bool value) {
    if (toggleMode) set_alpha(value ? 0.3 : 1.0);
    return toggled = value;
}

void FinSystemButton::onMouseDown(heron::events::Event*) { _mouseDown = true; }

void FinSystemButton::onMouseUp(heron::events::Event*) {
    if (!enabled || !_mouseDown) return;
    runtime::Ref<FinSystemButton> self(this);
    set_toggled(!toggled);
    _mouseDown = false;
    if (upHandler) {
        const runtime::Function<void()> handler = upHandler;
        handler();
    }
}

void FinSystemButton::onMouseOver(heron::events::Event*) {
    if (enabled) set_alpha(get_alpha() - 0.2);
}

void FinSystemButton::onMouseOut(heron::events::Event*) {
    if (enabled) set_alpha(get_alpha() + 0.2);
}

}  // namespace finch::system::ui

RUNTIME_REGISTER_CLASS(finch::system::ui::FinSystemButton, "finch.system.ui.FinSystemButton", heron::display::Sprite) {
    using finch::system::ui::FinSystemButton;
    using runtime::Args;
    using runtime::Value;
    c.constructor([](Args a) {
        return runtime::make<FinSystemButton>(runtime::argOr<runtime::Ref<heron::display::BitmapData>>(a, 0, nullptr),
                                              runtime::arg<runtime::Function<void()>>(a, 1), runtime::argOr(a, 2, false));
    });
    c.field("enabled", &FinSystemButton::enabled).field("toggleMode", &FinSystemButton::toggleMode);
    c.field("toggled", &FinSystemButton::toggled).field("_icon", &FinSystemButton::_icon);
    c.field("_mouseDown", &FinSystemButton::_mouseDown).field("upHandler", &FinSystemButton::upHandler);
    c.unlisted("upHandler");
    c.property("toggled", &FinSystemButton::get_toggled, &FinSystemButton::set_toggled);
    c.method("changeIcon", 1, [](FinSystemButton& self, Args a) {
        self.changeIcon(runtime::argOr<runtime::Ref<heron::display::BitmapData>>(a, 0, nullptr));
        return Value();
    });
    c.method("destroy", &FinSystemButton::destroy).method("set_toggled", &FinSystemButton::set_toggled);
    const auto handler = [](void (FinSystemButton::*method)(heron::events::Event*)) {
        return [method](FinSystemButton& self, Args a) {
            (self.*method)(runtime::argOr<runtime::Ref<heron::events::Event>>(a, 0, nullptr).get());
            return Value();
        };
    };
    c.method("onMouseDown", 1, handler(&FinSystemButton::onMouseDown)).method("onMouseUp", 1, handler(&FinSystemButton::onMouseUp));
    c.method("onMouseOver", 1, handler(&FinSystemButton::onMouseOver)).method("onMouseOut", 1, handler(&FinSystemButton::onMouseOut));
}
