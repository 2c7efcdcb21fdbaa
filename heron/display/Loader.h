// A container meant to hold one loaded display object. Nothing is loaded in this system: the
// child list is closed to callers except for taking the content out.
#pragma once

#include "heron/display/DisplayObjectContainer.h"
#include "heron/display/LoaderInfo.h"
#include "heron/events/UncaughtErrorEvents.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::display {

class Loader : public DisplayObjectContainer {
    RUNTIME_CLASS(Loader);

    Loader();
    ~Loader() override;

    // Always throw: a loader's children are its content only.
    DisplayObject* addChild(DisplayObject* child) override;
    DisplayObject* addChildAt(DisplayObject* child, int32_t index) override;
    runtime::Ref<DisplayObject> removeChildAt(int32_t index) override;
    // Only the content can be removed; anything else throws.
    runtime::Ref<DisplayObject> removeChild(DisplayObject* child) override;

    runtime::Ref<DisplayObject> content;
    runtime::Ref<LoaderInfo> contentLoaderInfo;
    runtime::Ref<events::UncaughtErrorEvents> uncaughtErrorEvents;
    bool __unloaded = true;
};

}  // namespace heron::display
