#include "finch/input/mouse/FinMouse.h"

#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/system/GraphicLogo.h"
#include "finch/util/FinDestroyUtil.h"
#include "heron/Lib.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Stage.h"
#include "heron/events/MouseEvent.h"
#include "heron/ui/Mouse.h"
#include "runtime/ClassInfo.h"

namespace finch::input::mouse {

namespace _FinMouse {

GraphicCursor::GraphicCursor(int32_t, int32_t, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    system::adoptEmbeddedImage(*this, resourceName);
}

}  // namespace _FinMouse

namespace {

// A stage listener that reaches its object only while it lives.
template <class T, class F>
heron::events::EventListener reaching(T* object, F call) {
    runtime::Weak<T> weak(object);
    return [weak, call](heron::events::Event& event) {
        if (runtime::Ref<T> alive = weak.lock()) call(*alive, event);
    };
}

}  // namespace

FinMouse::FinMouse(runtime::Ref<heron::display::Sprite> container) : cursorContainer(std::move(container)) {
    if (cursorContainer) {
        cursorContainer->mouseChildren = false;
        cursorContainer->mouseEnabled = false;
    }
    _leftButton = runtime::make<FinMouseButton>(FinMouseButton::LEFT);
    _middleButton = runtime::make<FinMouseButton>(FinMouseButton::MIDDLE);
    _rightButton = runtime::make<FinMouseButton>(FinMouseButton::RIGHT);
    auto down = [](FinMouseButton& b, heron::events::Event&) { b.onDown(); };
    auto up = [](FinMouseButton& b, heron::events::Event&) { b.onUp(); };
    listeners_ = {
        {"mouseDown", reaching(_leftButton.get(), down)},
        {"mouseUp", reaching(_leftButton.get(), up)},
        {"middleMouseDown", reaching(_middleButton.get(), down)},
        {"middleMouseUp", reaching(_middleButton.get(), up)},
        {"rightMouseDown", reaching(_rightButton.get(), down)},
        {"rightMouseUp", reaching(_rightButton.get(), up)},
        {"mouseLeave", reaching(this, [](FinMouse& m, heron::events::Event&) { m.onMouseLeave(); })},
        {"mouseWheel", reaching(this, [](FinMouse& m, heron::events::Event& e) {
             if (auto* wheelEvent = dynamic_cast<heron::events::MouseEvent*>(&e)) m.onMouseWheel(wheelEvent->delta);
         })},
    };
    if (heron::display::Stage* stage = heron::Lib::get_current()->stage) {
        _stage = stage;
        for (const StageListener& l : listeners_) stage->addEventListener(l.type, l.listener);
    }
    gameStart_ = util::_FinSignal::FinSignal0::Listener::bind(this, &FinMouse::onGameStart);
    FinG::signals->postGameStart->add(gameStart_);
    heron::ui::Mouse::hide();
}

// The stage and the start signal reach the mouse without keeping it alive: they are left with it.
FinMouse::~FinMouse() { removeListeners_(); }

void FinMouse::removeListeners_() {
    if (runtime::Ref<heron::display::Stage> stage = _stage.lock()) {
        for (const StageListener& l : listeners_) stage->removeEventListener(l.type, l.listener);
    }
    _stage = nullptr;
    if (gameStart_) FinG::signals->postGameStart->remove(gameStart_);
    gameStart_ = nullptr;
}

void FinMouse::load(const runtime::Value& given, double scale, int32_t xOffset, int32_t yOffset) {
    if (cursor && cursorContainer && cursorContainer->contains(cursor.get())) cursorContainer->removeChild(cursor.get());
    runtime::Value graphic = given;
    if (graphic.isNull()) graphic = runtime::Value(runtime::make<_FinMouse::GraphicCursor>(0, 0));
    cursor = nullptr;
    if (const runtime::ClassInfo* type = graphic.asClass()) {
        // A class that makes no bitmap gets the default arrow rather than no cursor at all.
        cursor = runtime::Value(type->create()).as<heron::display::Bitmap>();
    } else if (auto data = graphic.as<heron::display::BitmapData>()) {
        cursor = runtime::make<heron::display::Bitmap>(data);
    } else if (graphic.isString()) {
        cursor = runtime::make<heron::display::Bitmap>(FinG::assets->getAsset(graphic.asString(), std::string("image"), false).as<heron::display::BitmapData>());
    }
    if (!cursor) cursor = runtime::make<heron::display::Bitmap>(runtime::make<_FinMouse::GraphicCursor>(0, 0));
    cursor->set_x(xOffset);
    cursor->set_y(yOffset);
    cursor->set_scaleX(scale);
    cursor->set_scaleY(scale);
    if (cursorContainer) cursorContainer->addChild(cursor.get());
}

void FinMouse::showCursor() {
    if (useSystemCursor) {
        heron::ui::Mouse::show();
        return;
    }
    if (!cursor) load();
    if (cursorContainer) cursorContainer->set_visible(true);
    heron::ui::Mouse::hide();
}

void FinMouse::hideCursor() {
    if (cursorContainer) cursorContainer->set_visible(false);
    heron::ui::Mouse::hide();
}

void FinMouse::showSystemCursor() {
    if (cursorContainer) cursorContainer->set_visible(false);
    heron::ui::Mouse::show();
}

void FinMouse::hideSystemCursor() {
    heron::ui::Mouse::hide();
    if (visible && cursorContainer) cursorContainer->set_visible(true);
}

bool FinMouse::set_visible(bool value) {
    if (value) showCursor();
    else hideCursor();
    return visible = value;
}

bool FinMouse::set_useSystemCursor(bool value) {
    if (value) showSystemCursor();
    else hideSystemCursor();
    return useSystemCursor = value;
}

void FinMouse::update() {
    _prevX = x;
    _prevY = y;
    _prevViewX = viewX;
    _prevViewY = viewY;
    FinGame* game = FinG::game.get();
    if (game) {
        setRawPositionUnsafe(game->get_mouseX(), game->get_mouseY());
        if (visible && cursorContainer) {
            cursorContainer->set_x(game->get_mouseX());
            cursorContainer->set_y(game->get_mouseY());
        }
    }
    if (_leftButton) _leftButton->update();
    if (_middleButton) _middleButton->update();
    if (_rightButton) _rightButton->update();
    if (!_wheelUsed) wheel = 0;
    _wheelUsed = false;
}

void FinMouse::reset() {
    if (_leftButton) _leftButton->reset();
    if (_middleButton) _middleButton->reset();
    if (_rightButton) _rightButton->reset();
}

void FinMouse::onFocus() {
    reset();
    set_useSystemCursor(useSystemCursor);
    set_visible(_visibleWhenFocusLost);
}

void FinMouse::onFocusLost() {
    _visibleWhenFocusLost = visible;
    if (visible) set_visible(false);
    heron::ui::Mouse::show();
}

void FinMouse::onMouseLeave() {
    if (_rightButton) _rightButton->onUp();
    if (_middleButton) _middleButton->onUp();
}

void FinMouse::onMouseWheel(int32_t delta) {
    if (!enabled) return;
    _wheelUsed = true;
    wheel = delta;
}

void FinMouse::destroy() {
    removeListeners_();
    cursorContainer = nullptr;
    cursor = nullptr;
    _leftButton = util::FinDestroyUtil::destroy(_leftButton);
    _middleButton = util::FinDestroyUtil::destroy(_middleButton);
    _rightButton = util::FinDestroyUtil::destroy(_rightButton);
    _cursorBitmapData = util::FinDestroyUtil::dispose(_cursorBitmapData);
}

}  // namespace finch::input::mouse

RUNTIME_REGISTER_CLASS(finch::input::mouse::_FinMouse::GraphicCursor, "finch.input.mouse._FinMouse.GraphicCursor", heron::display::BitmapData) {
    using finch::input::mouse::_FinMouse::GraphicCursor;
    c.constructor([](runtime::Args a) {
        return runtime::make<GraphicCursor>(runtime::arg<int32_t>(a, 0), runtime::arg<int32_t>(a, 1), runtime::argOr(a, 2, true),
                                            runtime::argOr(a, 3, 0xFFFFFFFFu));
    });
    c.staticField("resourceName", &GraphicCursor::resourceName);
}

RUNTIME_REGISTER_CLASS(finch::input::mouse::FinMouse, "finch.input.mouse.FinMouse", finch::input::FinPointer) {
    using finch::input::mouse::FinMouse;
    using runtime::Args;
    using runtime::Value;
    c.field("enabled", &FinMouse::enabled).field("wheel", &FinMouse::wheel);
    c.field("cursorContainer", &FinMouse::cursorContainer).field("cursor", &FinMouse::cursor);
    c.field("visible", &FinMouse::visible).property("visible", nullptr, &FinMouse::set_visible);
    c.field("useSystemCursor", &FinMouse::useSystemCursor).property("useSystemCursor", nullptr, &FinMouse::set_useSystemCursor);
    c.field("_leftButton", &FinMouse::_leftButton).field("_middleButton", &FinMouse::_middleButton);
    c.field("_rightButton", &FinMouse::_rightButton).field("_cursorBitmapData", &FinMouse::_cursorBitmapData);
    c.field("_wheelUsed", &FinMouse::_wheelUsed).field("_visibleWhenFocusLost", &FinMouse::_visibleWhenFocusLost);
    c.field("_prevX", &FinMouse::_prevX).field("_prevY", &FinMouse::_prevY);
    c.field("_prevViewX", &FinMouse::_prevViewX).field("_prevViewY", &FinMouse::_prevViewY);
    c.field("_stage", [](FinMouse& m) { return Value(m._stage.get()); });
    c.method("load", 4, [](FinMouse& m, Args a) {
        m.load(runtime::arg<Value>(a, 0), runtime::argOr(a, 1, 1.0), runtime::argOr(a, 2, 0), runtime::argOr(a, 3, 0));
        return Value();
    });
    c.method("reset", &FinMouse::reset).method("update", &FinMouse::update).method("destroy", &FinMouse::destroy);
    c.method("onFocus", &FinMouse::onFocus).method("onFocusLost", &FinMouse::onFocusLost);
    c.method("onGameStart", &FinMouse::onGameStart);
    // Listeners: the event (null from the manager itself) is taken and not read.
    c.method("onMouseLeave", 1, [](FinMouse& m, Args) {
        m.onMouseLeave();
        return Value();
    });
    c.method("onMouseWheel", 1, [](FinMouse& m, Args a) {
        if (auto e = runtime::argOr<runtime::Ref<heron::events::MouseEvent>>(a, 0, nullptr)) m.onMouseWheel(e->delta);
        return Value();
    });
    c.method("showCursor", &FinMouse::showCursor).method("hideCursor", &FinMouse::hideCursor);
    c.method("showSystemCursor", &FinMouse::showSystemCursor).method("hideSystemCursor", &FinMouse::hideSystemCursor);
    c.method("set_visible", &FinMouse::set_visible).method("set_useSystemCursor", &FinMouse::set_useSystemCursor);
    c.constructor([](Args a) {
        return runtime::make<FinMouse>(runtime::argOr<runtime::Ref<heron::display::Sprite>>(a, 0, nullptr));
    });
}
