#include "finch/system/FinBasePreloader.h"

#include "heron/Lib.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Stage.h"
#include "heron/events/Event.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"

namespace finch::system {

FinBasePreloader::FinBasePreloader(double minDisplayTime) {
    this->minDisplayTime = minDisplayTime;
    _startTime = heron::Lib::getTimer();
    runtime::Weak<FinBasePreloader> weak(this);
    onEnterFrame_ = [weak](heron::events::Event& event) {
        if (runtime::Ref<FinBasePreloader> alive = weak.lock()) alive->onEnterFrame(event);
    };
    onLoaded();
}

void FinBasePreloader::onInit() {
    DefaultPreloader::onInit();
    if (stage) {
        stage->set_scaleMode(2);
        stage->align = 6;
    }
    create();
    addEventListener("enterFrame", onEnterFrame_);
}

void FinBasePreloader::onLoaded() {
    _loaded = true;
    _percent = 1;
}

void FinBasePreloader::onUpdate(int32_t bytesLoaded, int32_t bytesTotal) { DefaultPreloader::onUpdate(bytesLoaded, bytesTotal); }

void FinBasePreloader::create() {}

void FinBasePreloader::destroy() {}

void FinBasePreloader::update(double) {}

void FinBasePreloader::onEnterFrame(heron::events::Event&) {
    runtime::Ref<FinBasePreloader> self(this);
    const double elapsed = heron::Lib::getTimer() - _startTime;
    const double min = minDisplayTime * 1000;
    double percent = _percent;
    if (min > 0 && percent > elapsed / min) percent = elapsed / min;
    if (!_destroyed) update(percent);
    if (_loaded && (min <= 0 || elapsed / min >= 1)) {
        removeEventListener("enterFrame", onEnterFrame_);
        DefaultPreloader::onLoaded();
        destroy();
        _destroyed = true;
    }
}

runtime::Ref<heron::display::Bitmap> FinBasePreloader::createBitmap(
    const runtime::ClassInfo* bitmapDataClass, const runtime::Function<void(runtime::Ref<heron::display::Bitmap>)>& onLoad) {
    runtime::Ref<heron::display::BitmapData> data;
    if (bitmapDataClass) {
        const runtime::Value args[] = {runtime::Value(0), runtime::Value(0)};
        data = runtime::Value(bitmapDataClass->create(args)).as<heron::display::BitmapData>();
    }
    auto bitmap = runtime::make<heron::display::Bitmap>(data);
    if (onLoad) onLoad(bitmap);
    return bitmap;
}

}  // namespace finch::system

RUNTIME_REGISTER_CLASS(finch::system::FinBasePreloader, "finch.system.FinBasePreloader",
                       finch::system::_FinBasePreloader::DefaultPreloader) {
    using finch::system::FinBasePreloader;
    using runtime::Args;
    using runtime::Value;
    c.constructor([](Args a) { return runtime::make<FinBasePreloader>(runtime::argOr(a, 0, 0.0)); });
    c.field("minDisplayTime", &FinBasePreloader::minDisplayTime).field("_percent", &FinBasePreloader::_percent);
    c.field("_loaded", &FinBasePreloader::_loaded).field("_destroyed", &FinBasePreloader::_destroyed);
    c.field("_startTime", &FinBasePreloader::_startTime);
    c.method("create", &FinBasePreloader::create).method("destroy", &FinBasePreloader::destroy);
    c.method("update", &FinBasePreloader::update);
    c.method("onInit", &FinBasePreloader::onInit).method("onLoaded", &FinBasePreloader::onLoaded);
    c.method("onUpdate", &FinBasePreloader::onUpdate);
    c.method("onEnterFrame", 1, [](FinBasePreloader& self, Args a) {
        if (auto event = runtime::argOr<runtime::Ref<heron::events::Event>>(a, 0, nullptr)) self.onEnterFrame(*event);
        return Value();
    });
    c.method("createBitmap", 2, [](FinBasePreloader& self, Args a) {
        return Value(self.createBitmap(runtime::arg<Value>(a, 0).asClass(),
                                       runtime::arg<runtime::Function<void(runtime::Ref<heron::display::Bitmap>)>>(a, 1)));
    });
}
