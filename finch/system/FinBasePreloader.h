// A time-based preloader: `update` is called each frame with a progress from 0 to 1 that never
// runs ahead of the minimum display time; once that time has passed the display hands over
// ("unload") and `destroy` runs. Loading counts as complete from the start, so only the minimum
// time keeps it on screen. Subclasses override `create`, `update` and `destroy`.
#pragma once

#include "finch/system/_FinBasePreloader/DefaultPreloader.h"
#include "heron/display/Bitmap.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"

namespace runtime {
class ClassInfo;
}

namespace finch::system {

class FinBasePreloader : public _FinBasePreloader::DefaultPreloader {
    RUNTIME_CLASS(FinBasePreloader);

    // A time of 0 or less finishes on the first frame.
    explicit FinBasePreloader(double minDisplayTime = 0);

    void onInit() override;
    void onLoaded() override;
    void onUpdate(int32_t bytesLoaded, int32_t bytesTotal) override;

    virtual void create();
    virtual void destroy();
    virtual void update(double percent);

    void onEnterFrame(heron::events::Event& event);
    // A bitmap over a new instance of `bitmapDataClass` made with (0, 0); not added to the display.
    // A class whose instances are not bitmap data gives a bitmap without any.
    runtime::Ref<heron::display::Bitmap> createBitmap(const runtime::ClassInfo* bitmapDataClass,
                                                      const runtime::Function<void(runtime::Ref<heron::display::Bitmap>)>& onLoad);

    double minDisplayTime = 0;
    double _percent = 0;
    bool _loaded = false;
    bool _destroyed = false;
    double _startTime = 0;

private:
    heron::events::EventListener onEnterFrame_;
};

}  // namespace finch::system
