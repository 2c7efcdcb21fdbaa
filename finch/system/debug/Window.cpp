#include "finch/system/debug/Window.h"

#include <cmath>
#include <vector>

#include "finch/FinG.h"
#include "finch/system/debug/DebuggerIcons.h"
#include "finch/system/debug/DebuggerUtil.h"
#include "finch/system/debug/_Window/GraphicWindowHandle.h"
#include "finch/system/ui/FinSystemButton.h"
#include "finch/util/FinSave.h"
#include "finch/util/FinSaveStatus.h"
#include "heron/Lib.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Stage.h"
#include "heron/events/Event.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"
#include "runtime/Utf.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"

namespace finch::system::debug {

int32_t Window::windowAmount = 0;

namespace {

using heron::display::Bitmap;
using heron::display::BitmapData;
using runtime::make;
using runtime::Ref;

// Flags of the windows without close button, one each, written when the first such window finds
// none.
constexpr size_t kSavedFlags = 10;

template <class M>
heron::events::EventListener windowListener(Window* window, M method) {
    runtime::Weak<Window> weak(window);
    return [weak, method](heron::events::Event&) {
        if (Ref<Window> alive = weak.lock()) (alive.get()->*method)();
    };
}

Ref<Bitmap> filledBitmap(int32_t width, int32_t height, uint32_t color) {
    return make<Bitmap>(make<BitmapData>(width, height, true, color));
}

// Raised to lo, then lowered to hi: where lo exceeds hi, hi wins.
double clamp(double value, double lo, double hi) {
    if (value < lo) value = lo;
    if (value > hi) value = hi;
    return value;
}

int32_t truncated(double value) { return runtime::toInt32(value); }

bool saveBound() {
    return FinG::save &&
           util::save::indexOf(FinG::save->status, util::finSaveStatusEnum()) == util::save::BOUND;
}

}  // namespace

// As in the game object: GCC's release build takes the weak link's shared count for freed.
#if !defined(__clang__)  // clang has no such warning
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
Window::Window(const std::string& title, const Ref<BitmapData>& icon, double width, double height, bool resizable,
               const Ref<heron::geom::Rectangle>& bounds, bool closable, bool alwaysOnTop) {
    minSize = make<heron::geom::Point>(50, 30);
    _width = truncated(std::abs(width));
    _height = truncated(std::abs(height));
    updateBounds(bounds);
    _drag = make<heron::geom::Point>(0, 0);
    _resizable = resizable;
    _closable = closable;
    _alwaysOnTop = alwaysOnTop;

    _shadow = filledBitmap(1, 2, 0xFF000000u);
    _background = filledBitmap(1, 1, 0xDD5F5F5Fu);
    _header = filledBitmap(1, 15, 0xBB000000u);
    _background->set_y(_header->get_height());
    _title = DebuggerUtil::createTextField(2, -1);
    _title->set_alpha(0.8);
    _title->set_text(runtime::utf::toUtf16(title));
    addChild(_shadow.get());
    addChild(_background.get());
    addChild(_header.get());
    addChild(_title.get());
    if (icon) {
        _icon = make<Bitmap>(icon);
        _icon->set_x(5);
        _icon->set_y(2);
        _icon->set_alpha(0.8);
        _title->set_x(_icon->get_x() + _icon->get_width() + 2);
        addChild(_icon.get());
    }
    if (resizable) {
        _handle = make<Bitmap>(make<_Window::GraphicWindowHandle>(0, 0));
        addChild(_handle.get());
    }
    if (closable) {
        const runtime::Weak<Window> weak(this);
        _closeButton = make<ui::FinSystemButton>(make<GraphicCloseButton>(0, 0), [weak] {
            if (const Ref<Window> alive = weak.lock()) alive->close();
        });
        _closeButton->set_alpha(0.8);
        addChild(_closeButton.get());
    } else {
        _id = windowAmount;
        loadSaveData();
        ++windowAmount;
    }
    if (_width != 0 || _height != 0) updateSize();
    bound();
    onEnterFrame_ = windowListener(this, &Window::init);
    onMouseMove_ = windowListener(this, &Window::onMouseMove);
    onMouseDown_ = windowListener(this, &Window::onMouseDown);
    onMouseUp_ = windowListener(this, &Window::onMouseUp);
    addEventListener("enterFrame", onEnterFrame_);
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

Window::~Window() = default;

void Window::updateBounds(const Ref<heron::geom::Rectangle>& bounds) {
    _bounds = bounds;
    // 1.79e308 as such, not the largest double.
    maxSize = bounds ? make<heron::geom::Point>(bounds->width, bounds->height) : make<heron::geom::Point>(1.79e308, 1.79e308);
}

void Window::updateSize() {
    if (destroyed_) return;
    _width = truncated(clamp(_width, minSize->x, maxSize->x));
    _height = truncated(clamp(_height, minSize->y, maxSize->y));
    _header->set_scaleX(_width);
    _background->set_scaleX(_width);
    _background->set_scaleY(_height - _header->get_height());
    _shadow->set_scaleX(_width);
    _shadow->set_y(_height);
    _title->set_width(_width - 4);
    if (_resizable && _handle) {
        _handle->set_x(_width - _handle->get_width());
        _handle->set_y(_height - _handle->get_height());
    }
    if (_closeButton) {
        _closeButton->set_x(_width - _closeButton->get_width() - 3);
        _closeButton->set_y(3);
    }
}

void Window::bound() {
    if (!_bounds) return;
    set_x(clamp(get_x(), _bounds->get_left(), _bounds->get_right() - _width));
    set_y(clamp(get_y(), _bounds->get_top(), _bounds->get_bottom() - _height));
}

void Window::resize(double width, double height) {
    if (destroyed_) return;
    _width = truncated(std::abs(width));
    _height = truncated(std::abs(height));
    updateSize();
}

void Window::reposition(double x, double y) {
    set_x(x);
    set_y(y);
    bound();
}

void Window::loadSaveData() {
    if (!saveBound()) return;
    const runtime::Value& data = FinG::save->data;
    if (!data.asAnonymous()) return;
    // A list is indexed only when it is one: a damaged or foreign save gets a fresh list.
    if (!data.field("windowSettings").isArray()) {
        initWindowsSave();
        FinG::save->flush();
    }
    const runtime::Value settings = data.field("windowSettings");
    const std::vector<runtime::Value>& flags = settings.asArray()->items;
    set_visible(_id >= 0 && static_cast<size_t>(_id) < flags.size() && flags[static_cast<size_t>(_id)].toBool());
}

void Window::initWindowsSave() {
    if (!FinG::save || !FinG::save->data.asAnonymous()) return;
    FinG::save->data.setField("windowSettings", runtime::Value::array(std::vector<runtime::Value>(kSavedFlags, runtime::Value(true))));
}

void Window::init() {
    if (destroyed_ || !stage) return;
    removeEventListener("enterFrame", onEnterFrame_);
    stage->addEventListener("mouseMove", onMouseMove_);
    stage->addEventListener("mouseUp", onMouseUp_);
    addEventListener("mouseDown", onMouseDown_);
}

void Window::toFront_() {
    if (_alwaysOnTop && parent) parent->addChild(this);
}

void Window::onMouseDown() {
    if (destroyed_) return;
    if (_overHeader) {
        toFront_();
        _dragging = true;
        _drag->setTo(get_mouseX(), get_mouseY());
    } else if (_overHandle) {
        toFront_();
        _resizing = true;
        _drag->setTo(_width - get_mouseX(), _height - get_mouseY());
    }
}

void Window::onMouseUp() {
    _dragging = false;
    _resizing = false;
}

void Window::onMouseMove() {
    if (destroyed_) return;
    double mx = get_mouseX();
    double my = get_mouseY();
    if (mx < 0) mx = 0;
    if (my < 0) my = 0;
    if (!parent || !parent->get_visible()) {
        _overHeader = false;
        _overHandle = false;
        return;
    }
    if (_dragging) {
        _overHeader = true;
        reposition(parent->get_mouseX() - _drag->x, parent->get_mouseY() - _drag->y);
    } else if (_resizing) {
        _overHandle = true;
        resize(mx - _drag->x, my - _drag->y);
    } else if (mx >= 0 && mx <= _width && my >= 0 && my <= _height) {
        _overHeader = mx <= _header->get_width() && my <= _header->get_height();
        if (_resizable) _overHandle = mx >= _width - _handle->get_width() && my >= _height - _handle->get_height();
    } else {
        _overHeader = false;
        _overHandle = false;
    }
}

void Window::destroy() {
    minSize = nullptr;
    maxSize = nullptr;
    _bounds = nullptr;
    for (Ref<Bitmap>* part : {&_shadow, &_background, &_header}) {
        if (*part) removeChild(part->get());
        *part = nullptr;
    }
    if (_title) removeChild(_title.get());
    _title = nullptr;
    if (_handle) removeChild(_handle.get());
    _handle = nullptr;
    _drag = nullptr;
    if (_closeButton) _closeButton->destroy();
    _closeButton = nullptr;
    if (heron::display::Stage* root = heron::Lib::get_current()->stage) {
        if (root->hasEventListener("mouseMove")) root->removeEventListener("mouseMove", onMouseMove_);
        if (hasEventListener("mouseDown")) removeEventListener("mouseDown", onMouseDown_);
        if (root->hasEventListener("mouseUp")) root->removeEventListener("mouseUp", onMouseUp_);
    }
    // A window that never reached a stage would otherwise wire its listeners on a later frame.
    removeEventListener("enterFrame", onEnterFrame_);
    destroyed_ = true;
}

}  // namespace finch::system::debug

RUNTIME_REGISTER_CLASS(finch::system::debug::Window, "finch.system.debug.Window", heron::display::Sprite) {
    using finch::system::debug::Window;
    using runtime::Args;
    using runtime::Value;
    c.constructor([](Args a) {
        return runtime::make<Window>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, Value()).as<heron::display::BitmapData>(),
                                     runtime::argOr(a, 2, 0.0), runtime::argOr(a, 3, 0.0), runtime::argOr(a, 4, true),
                                     runtime::argOr(a, 5, Value()).as<heron::geom::Rectangle>(), runtime::argOr(a, 6, false),
                                     runtime::argOr(a, 7, true));
    });
    c.staticField("windowAmount", &Window::windowAmount);
    c.field("minSize", &Window::minSize).field("maxSize", &Window::maxSize);
    c.field("_width", &Window::_width).field("_height", &Window::_height).field("_bounds", &Window::_bounds);
    c.field("_background", &Window::_background).field("_header", &Window::_header).field("_shadow", &Window::_shadow);
    c.field("_title", &Window::_title).field("_handle", &Window::_handle).field("_icon", &Window::_icon);
    c.field("_closeButton", &Window::_closeButton).field("_overHeader", &Window::_overHeader);
    c.field("_overHandle", &Window::_overHandle).field("_drag", &Window::_drag).field("_dragging", &Window::_dragging);
    c.field("_resizing", &Window::_resizing).field("_resizable", &Window::_resizable);
    c.field("_closable", &Window::_closable).field("_alwaysOnTop", &Window::_alwaysOnTop).field("_id", &Window::_id);
    const auto unary = [](void (Window::*method)()) {
        return [method](Window& self, Args) {
            (self.*method)();
            return Value();
        };
    };
    c.method("resize", 2, [](Window& self, Args a) {
        self.resize(runtime::arg<double>(a, 0), runtime::arg<double>(a, 1));
        return Value();
    });
    c.method("reposition", 2, [](Window& self, Args a) {
        self.reposition(runtime::arg<double>(a, 0), runtime::arg<double>(a, 1));
        return Value();
    });
    c.method("updateBounds", 1, [](Window& self, Args a) {
        self.updateBounds(runtime::argOr(a, 0, Value()).as<heron::geom::Rectangle>());
        return Value();
    });
    c.method("updateSize", 0, unary(&Window::updateSize)).method("bound", 0, unary(&Window::bound));
    c.method("loadSaveData", 0, unary(&Window::loadSaveData)).method("initWindowsSave", 0, unary(&Window::initWindowsSave));
    // Listeners: the event is taken and not read.
    c.method("init", 1, unary(&Window::init)).method("onMouseMove", 1, unary(&Window::onMouseMove));
    c.method("onMouseDown", 1, unary(&Window::onMouseDown)).method("onMouseUp", 1, unary(&Window::onMouseUp));
    c.method("destroy", 0, unary(&Window::destroy)).method("close", 0, unary(&Window::close));
}
