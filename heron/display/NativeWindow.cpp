#include "heron/display/NativeWindow.h"

#include <algorithm>
#include <unordered_set>

#include "heron/Lib.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/display/Application.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Stage.h"
#include "heron/errors/Error.h"
#include "heron/events/NativeWindowBoundsEvent.h"
#include "heron/events/NativeWindowDisplayStateEvent.h"
#include "heron/geom/Rectangle.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "wren/ui/Window.h"

namespace heron::display {

std::string NativeWindow::ERROR_CLOSED = "Cannot perform operation on closed window.";

namespace {
namespace native_window_detail {

// A listener on the followed window: the window owns it, so it holds this object only weakly.
template <class... A, class M>
typename wren::app::Event<A...>::Listener relay(NativeWindow* self, M method) {
    runtime::Weak<NativeWindow> weak(self);
    return [weak, method](A... args) {
        if (NativeWindow* w = weak.get()) {
            runtime::Ref<NativeWindow> hold(w);
            (w->*method)(args...);
        }
    };
}

// A new hidden 400 x 228 window of the display layer's application, shaped by the options.
runtime::Ref<wren::ui::Window> openWindow(const NativeWindowInitOptions* options) {
    Application* application = Lib::get_application();
    if (!application) runtime::throwNullReference();
    runtime::Value attributes = runtime::Value::object();
    attributes.setField("resizable", options ? options->resizable : true);
    const wren::ui::Window* main = application->__window;
    const runtime::Value mainAttributes = main ? main->__attributes : runtime::Value();
    attributes.setField("allowHighDPI", mainAttributes.hasField("allowHighDPI")
                                            ? runtime::Value(mainAttributes.field("allowHighDPI").toBool())
                                            : runtime::Value(false));
    attributes.setField("width", 400);
    attributes.setField("fullscreen", false);
    attributes.setField("maximized", false);
    attributes.setField("height", 228);
    attributes.setField("title", "");
    attributes.setField("alwaysOnTop", false);
    const runtime::Value chrome = options ? options->systemChrome : runtime::Value(2);
    attributes.setField("borderless", chrome.isNumber() && chrome.toFloat() == 1);
    attributes.setField("minimized", false);
    if (const Stage* stage = Lib::get_current()->stage) attributes.setField("frameRate", stage->get_frameRate());
    attributes.setField("hidden", true);
    return application->createWindow(attributes);
}

}  // namespace native_window_detail
}  // namespace

NativeWindow::NativeWindow(const runtime::Ref<NativeWindowInitOptions>& initOptions) {
    using native_window_detail::relay;
    __initOptions = initOptions;
    desktop::NativeApplication* application = desktop::NativeApplication::get_nativeApplication();
    const bool given = initOptions && initOptions->__window;
    __window = given ? initOptions->__window : native_window_detail::openWindow(initOptions.get());
    wren::ui::Window& w = *__window;
    __previousX = w.__x;
    __previousY = w.__y;
    __previousWidth = w.__width;
    __previousHeight = w.__height;
    __previousDisplayState = runtime::Value(0);
    if (auto* stage = dynamic_cast<Stage*>(w.stage.get())) stage->nativeWindow = this;

    focusInListener_ = relay<>(this, &NativeWindow::window_onFocusIn);
    focusOutListener_ = relay<>(this, &NativeWindow::window_onFocusOut);
    resizeListener_ = relay<int32_t, int32_t>(this, &NativeWindow::window_onResize);
    w.onActivate->add(relay<>(this, &NativeWindow::window_onActivate));
    w.onDeactivate->add(relay<>(this, &NativeWindow::window_onDeactivate));
    w.onFocusIn->add(focusInListener_);
    w.onFocusOut->add(focusOutListener_);
    w.onMove->add(relay<double, double>(this, &NativeWindow::window_onMove));
    w.onResize->add(resizeListener_);
    w.onMinimize->add(relay<>(this, &NativeWindow::window_onMinimize));
    w.onMaximize->add(relay<>(this, &NativeWindow::window_onMaximize));
    w.onRestore->add(relay<>(this, &NativeWindow::window_onRestore));
    w.onClose->add(relay<>(this, &NativeWindow::window_onClose));
    // Held from outside only once nothing above can fail: a constructor that throws frees the
    // object whatever still holds it.
    if (given) application->__activeWindow = this;
    else if (initOptions && initOptions->owner) initOptions->owner->__ownedWindows->push(runtime::Value(runtime::Ref<NativeWindow>(this)));
    application->__openedWindows.emplace_back(this);
}

NativeWindow::~NativeWindow() = default;

void NativeWindow::close() {
    if (__closed) throw errors::Error(ERROR_CLOSED, 3200);
    if (__window) {
        runtime::Ref<wren::ui::Window> window = __window;
        window->close();
    }
}

void NativeWindow::window_onActivate() { activate_(); }
void NativeWindow::window_onFocusIn() { activate_(); }
void NativeWindow::window_onDeactivate() { deactivate_(); }
void NativeWindow::window_onFocusOut() { deactivate_(); }

void NativeWindow::activate_() {
    if (__active) return;
    __active = true;
    desktop::NativeApplication* application = desktop::NativeApplication::get_nativeApplication();
    runtime::Ref<desktop::NativeApplication> holdApplication(application);
    application->__activeWindow = this;
    auto own = runtime::make<events::Event>("activate");
    dispatchEvent(*own);
    auto shared = runtime::make<events::Event>("activate");
    application->dispatchEvent(*shared);
}

void NativeWindow::deactivate_() {
    if (!__active) return;
    __active = false;
    desktop::NativeApplication* application = desktop::NativeApplication::get_nativeApplication();
    runtime::Ref<desktop::NativeApplication> holdApplication(application);
    if (application->__activeWindow.get() == this) {
        application->__activeWindow = nullptr;
        auto shared = runtime::make<events::Event>("deactivate");
        application->dispatchEvent(*shared);
    }
    auto own = runtime::make<events::Event>("deactivate");
    dispatchEvent(*own);
}

void NativeWindow::window_onMove(double, double) {
    const wren::ui::Window& w = *__window;
    auto before = runtime::make<geom::Rectangle>(__previousX, __previousY, w.__width, w.__height);
    auto after = runtime::make<geom::Rectangle>(w.__x, w.__y, w.__width, w.__height);
    __previousX = w.__x;
    __previousY = w.__y;
    auto event = runtime::make<events::NativeWindowBoundsEvent>("move", false, false, before, after);
    dispatchEvent(*event);
}

void NativeWindow::window_onResize(int32_t, int32_t) {
    const wren::ui::Window& w = *__window;
    auto before = runtime::make<geom::Rectangle>(w.__x, w.__y, __previousWidth, __previousHeight);
    auto after = runtime::make<geom::Rectangle>(w.__x, w.__y, w.__width, w.__height);
    __previousWidth = w.__width;
    __previousHeight = w.__height;
    auto event = runtime::make<events::NativeWindowBoundsEvent>("resize", false, false, before, after);
    dispatchEvent(*event);
}

void NativeWindow::window_onMaximize() { displayStateChange_(1); }
void NativeWindow::window_onMinimize() { displayStateChange_(2); }
void NativeWindow::window_onRestore() { displayStateChange_(0); }

void NativeWindow::displayStateChange_(int32_t code) {
    const runtime::Value before = __previousDisplayState;
    __previousDisplayState = runtime::Value(code);
    std::optional<int32_t> beforeCode;
    if (!before.isNull()) beforeCode = before.toInt32();
    auto event = runtime::make<events::NativeWindowDisplayStateEvent>("displayStateChange", false, false, beforeCode, code);
    dispatchEvent(*event);
}

void NativeWindow::window_onClose() {
    runtime::Ref<NativeWindow> hold(this);
    // The windows it owns close with it, the last first: taken out of the list at once, so that
    // neither a list that will not shrink (written fixed by name) nor a close that makes another
    // window owned by this one keeps the closing going; one made so stays listed, open. Written by
    // name, the list may name a window twice or one closed already: each still open is asked once.
    std::vector<runtime::Value> owned;
    owned.swap(__ownedWindows->__array->editAsHolder());
    std::unordered_set<const NativeWindow*> asked;
    for (size_t i = owned.size(); i-- > 0;) {
        auto* window = dynamic_cast<NativeWindow*>(owned[i].asObject().get());
        if (window && !window->__closed && asked.insert(window).second) window->close();
    }
    __closed = true;
    if (__window) {
        __window->onFocusIn->remove(focusInListener_);
        __window->onFocusOut->remove(focusOutListener_);
        __window->onResize->remove(resizeListener_);
    }
    if (__initOptions && __initOptions->owner) {
        const runtime::Value self(runtime::Ref<NativeWindow>(this));
        const int32_t at = __initOptions->owner->__ownedWindows->indexOf(self);
        if (at >= 0) __initOptions->owner->__ownedWindows->removeAt(at);
    }
    auto& opened = desktop::NativeApplication::get_nativeApplication()->__openedWindows;
    if (auto found = std::find(opened.begin(), opened.end(), this); found != opened.end()) opened.erase(found);
    auto event = runtime::make<events::Event>("close");
    dispatchEvent(*event);
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::NativeWindow, "heron.display.NativeWindow", heron::events::EventDispatcher) {
    using heron::display::NativeWindow;
    using heron::display::NativeWindowInitOptions;
    c.field("__initOptions", &NativeWindow::__initOptions)
        .field("__window", &NativeWindow::__window)
        .field("__closed", &NativeWindow::__closed)
        .field("__previousX", &NativeWindow::__previousX)
        .field("__previousY", &NativeWindow::__previousY)
        .field("__previousWidth", &NativeWindow::__previousWidth)
        .field("__previousHeight", &NativeWindow::__previousHeight)
        .field("__previousDisplayState", &NativeWindow::__previousDisplayState)
        .field("__active", &NativeWindow::__active)
        .field("__ownedWindows", &NativeWindow::__ownedWindows);
    c.staticField("ERROR_CLOSED", &NativeWindow::ERROR_CLOSED);
    c.method("close", &NativeWindow::close);
    c.method("window_onActivate", &NativeWindow::window_onActivate)
        .method("window_onDeactivate", &NativeWindow::window_onDeactivate)
        .method("window_onFocusIn", &NativeWindow::window_onFocusIn)
        .method("window_onFocusOut", &NativeWindow::window_onFocusOut)
        .method("window_onMove", &NativeWindow::window_onMove)
        .method("window_onResize", &NativeWindow::window_onResize)
        .method("window_onMinimize", &NativeWindow::window_onMinimize)
        .method("window_onMaximize", &NativeWindow::window_onMaximize)
        .method("window_onRestore", &NativeWindow::window_onRestore)
        .method("window_onClose", &NativeWindow::window_onClose);
    c.constructor([](runtime::Args a) {
        return runtime::make<NativeWindow>(runtime::argOr<runtime::Ref<NativeWindowInitOptions>>(a, 0, nullptr));
    });
}
