#include "heron/display/Preloader.h"

#include "heron/Lib.h"
#include "heron/display/LoaderInfo.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/events/Event.h"
#include "heron/events/ProgressEvent.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "wren/graphics/RenderContext.h"
#include "wren/ui/Window.h"

namespace heron::display {

namespace {
namespace preloader_detail {

// The main load information, reached as the root clip's: it is there while the root clip is on
// a stage, which start-up guarantees before any preloading is reported.
LoaderInfo& mainLoaderInfo() {
    LoaderInfo* info = Lib::get_current()->get_loaderInfo();
    if (!info) runtime::throwNullReference();
    return *info;
}

}  // namespace preloader_detail
}  // namespace

Preloader::Preloader(const runtime::Ref<Sprite>& display)
    : onComplete(runtime::make<wren::app::_Event_Void_Void>()), display(display) {
    if (!display) return;
    runtime::Weak<Preloader> weak(this);
    unloadListener_ = [weak](events::Event& event) {
        if (Preloader* self = weak.get()) {
            runtime::Ref<Preloader> hold(self);
            self->display_onUnload(event);
        }
    };
    display->addEventListener("unload", unloadListener_);
    Lib::get_current()->addChild(display.get());
}

Preloader::~Preloader() {
    if (display) display->removeEventListener("unload", unloadListener_);
    releaseFrames_();
}

void Preloader::update(int32_t loaded, int32_t total) {
    preloader_detail::mainLoaderInfo().__update(loaded, total);
    if (!display) return;
    runtime::Ref<Sprite> shown = display;
    auto event = runtime::make<events::ProgressEvent>("progress", true, true, loaded, total);
    shown->dispatchEvent(*event);
}

void Preloader::start() {
    // Whatever `onComplete` does, the window presents again once it has put the program on the
    // stage (or failed to).
    struct Release {
        Preloader& preloader;
        ~Release() { preloader.releaseFrames_(); }
    } release{*this};
    ready = true;
    preloader_detail::mainLoaderInfo().__complete();
    if (display) {
        runtime::Ref<Sprite> shown = display;
        auto complete = runtime::make<events::Event>("complete", true, true);
        shown->dispatchEvent(*complete);
        if (!complete->isDefaultPrevented()) {
            auto unload = runtime::make<events::Event>("unload");
            shown->dispatchEvent(*unload);
        }
    } else if (!complete) {
        complete = true;
        onComplete->dispatch();
    }
}

void Preloader::display_onUnload(events::Event&) {
    if (display) {
        runtime::Ref<Sprite> shown = display;
        shown->removeEventListener("unload", unloadListener_);
        MovieClip* root = Lib::get_current();
        if (shown->parent == root) root->removeChild(shown.get());
        if (Stage* stage = root->stage) stage->set_focus(nullptr);
        display = nullptr;
        if (!ready) holdFrames_();
    }
    if (ready && !complete) {
        complete = true;
        onComplete->dispatch();
    }
}

void Preloader::holdFrames_() {
    Stage* stage = Lib::get_current() ? Lib::get_current()->stage : nullptr;
    wren::ui::Window* window = stage ? stage->window.get() : nullptr;
    if (!window || heldWindow_) return;
    heldWindow_ = window;
    holdListener_ = [weakWindow = heldWindow_](const runtime::Ref<wren::graphics::RenderContext>&) {
        if (wren::ui::Window* w = weakWindow.get()) w->onRender->cancel();
    };
    // After the stage's own listener, which runs the frame: only the present is held back.
    window->onRender->add(holdListener_, false, -1);
}

void Preloader::releaseFrames_() {
    if (wren::ui::Window* window = heldWindow_.get()) window->onRender->remove(holdListener_);
    heldWindow_.reset();
    holdListener_ = nullptr;
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::Preloader, "heron.display.Preloader", runtime::Object) {
    using heron::display::Preloader;
    using heron::display::Sprite;
    c.field("onComplete", &Preloader::onComplete)
        .field("complete", &Preloader::complete)
        .field("display", &Preloader::display)
        .field("ready", &Preloader::ready)
        .method("start", &Preloader::start)
        .method("update", &Preloader::update)
        .method("display_onUnload",
                1, [](Preloader& p, runtime::Args a) {
                    auto event = runtime::argOr<runtime::Ref<heron::events::Event>>(a, 0, nullptr);
                    if (!event) event = runtime::make<heron::events::Event>("unload");
                    p.display_onUnload(*event);
                    return runtime::Value();
                })
        .absentFieldsReadNull();
    c.constructor(
        [](runtime::Args a) { return runtime::make<Preloader>(runtime::argOr<runtime::Ref<Sprite>>(a, 0, nullptr)); });
}
