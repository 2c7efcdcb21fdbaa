#include "finch/system/_FinBasePreloader/DefaultPreloader.h"

#include "heron/display/LoaderInfo.h"
#include "heron/events/Event.h"
#include "heron/events/ProgressEvent.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"

namespace finch::system::_FinBasePreloader {

namespace {

template <class M>
heron::events::EventListener preloaderListener(DefaultPreloader* display, M method) {
    runtime::Weak<DefaultPreloader> weak(display);
    return [weak, method](heron::events::Event& event) {
        if (runtime::Ref<DefaultPreloader> alive = weak.lock()) (alive.get()->*method)(event);
    };
}

}  // namespace

DefaultPreloader::DefaultPreloader() {
    onAddedToStage_ = preloaderListener(this, &DefaultPreloader::onAddedToStage);
    onProgress_ = preloaderListener(this, &DefaultPreloader::onProgress);
    onComplete_ = preloaderListener(this, &DefaultPreloader::onComplete);
    addEventListener("addedToStage", onAddedToStage_);
}

DefaultPreloader::~DefaultPreloader() = default;

void DefaultPreloader::onInit() {}

void DefaultPreloader::onLoaded() {
    heron::events::Event unload("unload");
    dispatchEvent(unload);
}

void DefaultPreloader::onUpdate(int32_t, int32_t) {}

void DefaultPreloader::onAddedToStage(heron::events::Event&) {
    runtime::Ref<DefaultPreloader> self(this);
    removeEventListener("addedToStage", onAddedToStage_);
    onInit();
    const heron::display::LoaderInfo* info = get_loaderInfo();
    onUpdate(info ? info->bytesLoaded : 0, info ? info->bytesTotal : 0);
    addEventListener("progress", onProgress_);
    addEventListener("complete", onComplete_);
}

void DefaultPreloader::onProgress(heron::events::Event& event) {
    if (auto* progress = dynamic_cast<heron::events::ProgressEvent*>(&event)) {
        onUpdate(runtime::toInt32(progress->bytesLoaded), runtime::toInt32(progress->bytesTotal));
    } else {
        onUpdate(0, 0);
    }
}

void DefaultPreloader::onComplete(heron::events::Event& event) {
    runtime::Ref<DefaultPreloader> self(this);
    event.preventDefault();
    removeEventListener("progress", onProgress_);
    removeEventListener("complete", onComplete_);
    onLoaded();
}

}  // namespace finch::system::_FinBasePreloader

RUNTIME_REGISTER_CLASS(finch::system::_FinBasePreloader::DefaultPreloader, "finch.system._FinBasePreloader.DefaultPreloader",
                       heron::display::Sprite) {
    using finch::system::_FinBasePreloader::DefaultPreloader;
    using runtime::Args;
    using runtime::Value;
    c.method("onInit", &DefaultPreloader::onInit).method("onLoaded", &DefaultPreloader::onLoaded);
    c.method("onUpdate", &DefaultPreloader::onUpdate);
    c.method("onAddedToStage", 1, [](DefaultPreloader& self, Args a) {
        if (auto event = runtime::argOr<runtime::Ref<heron::events::Event>>(a, 0, nullptr)) self.onAddedToStage(*event);
        return Value();
    });
    c.method("onProgress", 1, [](DefaultPreloader& self, Args a) {
        if (auto event = runtime::argOr<runtime::Ref<heron::events::Event>>(a, 0, nullptr)) self.onProgress(*event);
        return Value();
    });
    c.method("onComplete", 1, [](DefaultPreloader& self, Args a) {
        if (auto event = runtime::argOr<runtime::Ref<heron::events::Event>>(a, 0, nullptr)) self.onComplete(*event);
        return Value();
    });
}
