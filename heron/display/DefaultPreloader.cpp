#include "heron/display/DefaultPreloader.h"

#include <algorithm>
#include <cmath>

#include "heron/Lib.h"
#include "heron/display/Graphics.h"
#include "heron/display/LoaderInfo.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Shape.h"
#include "heron/display/Stage.h"
#include "heron/events/Event.h"
#include "heron/events/ProgressEvent.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "wren/graphics/RenderContext.h"
#include "wren/ui/Window.h"

namespace heron::display {

namespace {
namespace default_preloader_detail {

using Listener = events::EventListener;

// The stage showing the root clip and its window; the screen is built for that window only.
Stage& rootStage() {
    Stage* stage = Lib::get_current()->stage;
    if (!stage) runtime::throwNullReference();
    return *stage;
}
wren::ui::Window& rootWindow() {
    wren::ui::Window* window = rootStage().get_window();
    if (!window) runtime::throwNullReference();
    return *window;
}

// A loaded count above the total shows a full bar; no total shows none.
double fraction(int32_t loaded, int32_t total) {
    if (total <= 0) return 0;
    return std::min(1.0, static_cast<double>(loaded) / static_cast<double>(total));
}

// Toward zero, as a float read into an integer.
int32_t truncated(double value) { return runtime::Value(std::trunc(value)).toInt32(); }

}  // namespace default_preloader_detail
}  // namespace

DefaultPreloader::DefaultPreloader() {
    const int32_t bg = getBackgroundColor();
    const int32_t r = (bg >> 16) & 0xFF;
    const int32_t g = (bg >> 8) & 0xFF;
    const int32_t b = bg & 0xFF;
    // Perceived luminance, summed in this order so that a grey of 70 lands on 70 exactly.
    const double luminance = (g * 0.587 + r * 0.299) + b * 0.114;
    const int32_t color = luminance < 70 ? 0xFFFFFF : 0x000000;

    const double width = getWidth();
    const double height = getHeight();

    outline = runtime::make<Shape>();
    outline->get_graphics().beginFill(color, 0.07);
    outline->get_graphics().drawRect(0, 0, width - 60, 7);
    outline->set_x(30);
    outline->set_y(height / 2 - 3.5);
    outline->set_alpha(0);
    addChild(outline.get());

    progress = runtime::make<Shape>();
    progress->get_graphics().beginFill(color, 0.35);
    progress->get_graphics().drawRect(0, 0, width - 64, 3);
    progress->set_x(32);
    progress->set_y(height / 2 - 1.5);
    progress->set_scaleX(0);
    progress->set_alpha(0);
    addChild(progress.get());

    startAnimation = Lib::getTimer() + 100;
    endAnimation = startAnimation + 1000;

    addEventListener("addedToStage",
                     default_preloader_detail::Listener::bind(this, &DefaultPreloader::this_onAddedToStage));
}

DefaultPreloader::~DefaultPreloader() = default;

int32_t DefaultPreloader::getBackgroundColor() const {
    const wren::ui::Window& window = default_preloader_detail::rootWindow();
    const runtime::Value attributes = window.context ? window.context->attributes : runtime::Value();
    if (!attributes.hasField("background")) return 0;
    return attributes.field("background").toInt32();
}

double DefaultPreloader::getWidth() const {
    const wren::ui::Window& window = default_preloader_detail::rootWindow();
    if (window.__width > 0) return window.__width;
    return default_preloader_detail::rootStage().stageWidth;
}

double DefaultPreloader::getHeight() const {
    const wren::ui::Window& window = default_preloader_detail::rootWindow();
    if (window.__height > 0) return window.__height;
    return default_preloader_detail::rootStage().stageHeight;
}

void DefaultPreloader::onInit() {
    addEventListener("enterFrame",
                     default_preloader_detail::Listener::bind(this, &DefaultPreloader::this_onEnterFrame));
}

void DefaultPreloader::onLoaded() {
    removeEventListener("enterFrame",
                        default_preloader_detail::Listener::bind(this, &DefaultPreloader::this_onEnterFrame));
    auto unload = runtime::make<events::Event>("unload");
    dispatchEvent(*unload);
}

void DefaultPreloader::onUpdate(int32_t bytesLoaded, int32_t bytesTotal) {
    if (progress) progress->set_scaleX(default_preloader_detail::fraction(bytesLoaded, bytesTotal));
}

void DefaultPreloader::this_onAddedToStage(events::Event&) {
    using default_preloader_detail::Listener;
    removeEventListener("addedToStage", Listener::bind(this, &DefaultPreloader::this_onAddedToStage));
    onInit();
    const LoaderInfo* info = get_loaderInfo();
    if (!info) runtime::throwNullReference();
    onUpdate(info->bytesLoaded, info->bytesTotal);
    addEventListener("progress", Listener::bind(this, &DefaultPreloader::this_onProgress));
    addEventListener("complete", Listener::bind(this, &DefaultPreloader::this_onComplete));
}

void DefaultPreloader::this_onComplete(events::Event& event) {
    using default_preloader_detail::Listener;
    event.preventDefault();
    removeEventListener("progress", Listener::bind(this, &DefaultPreloader::this_onProgress));
    removeEventListener("complete", Listener::bind(this, &DefaultPreloader::this_onComplete));
    onLoaded();
}

void DefaultPreloader::this_onEnterFrame(events::Event&) {
    const double elapsed = static_cast<double>(Lib::getTimer()) - startAnimation;
    double p = elapsed / (static_cast<double>(endAnimation) - static_cast<double>(startAnimation));
    if (p < 0) p = 0;
    if (p > 1) p = 1;
    if (progress) progress->set_alpha(p);
    if (outline) outline->set_alpha(p);
}

void DefaultPreloader::this_onProgress(events::Event& event) {
    using default_preloader_detail::truncated;
    auto* report = dynamic_cast<events::ProgressEvent*>(&event);
    if (!report) throw runtime::Exception("Invalid Cast");
    onUpdate(truncated(report->bytesLoaded), truncated(report->bytesTotal));
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::DefaultPreloader, "heron.display.DefaultPreloader", heron::display::Sprite) {
    using heron::display::DefaultPreloader;
    using heron::events::Event;
    using runtime::Args;
    using runtime::Value;
    c.field("endAnimation", &DefaultPreloader::endAnimation)
        .field("outline", &DefaultPreloader::outline)
        .field("progress", &DefaultPreloader::progress)
        .field("startAnimation", &DefaultPreloader::startAnimation);
    c.method("getBackgroundColor", &DefaultPreloader::getBackgroundColor)
        .method("getHeight", &DefaultPreloader::getHeight)
        .method("getWidth", &DefaultPreloader::getWidth)
        .method("onInit", &DefaultPreloader::onInit)
        .method("onLoaded", &DefaultPreloader::onLoaded)
        .method("onUpdate", &DefaultPreloader::onUpdate);
    // The listeners by name take the event they are given; the two that never look at it run
    // without one too, on a blank event of their own.
    auto listener = [](void (DefaultPreloader::*handler)(Event&), bool readsEvent) {
        return [handler, readsEvent](DefaultPreloader& self, Args a) {
            auto event = readsEvent ? runtime::arg<runtime::Ref<Event>>(a, 0) : runtime::argOr<runtime::Ref<Event>>(a, 0, nullptr);
            if (!event) event = runtime::make<Event>("");
            (self.*handler)(*event);
            return Value();
        };
    };
    c.method("this_onAddedToStage", 1, listener(&DefaultPreloader::this_onAddedToStage, false))
        .method("this_onComplete", 1, listener(&DefaultPreloader::this_onComplete, true))
        .method("this_onEnterFrame", 1, listener(&DefaultPreloader::this_onEnterFrame, false))
        .method("this_onProgress", 1, listener(&DefaultPreloader::this_onProgress, true));
    c.constructor([](Args) { return runtime::make<DefaultPreloader>(); });
}
