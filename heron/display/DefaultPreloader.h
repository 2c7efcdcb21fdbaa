// The display layer's own preloader screen: a thin bar centred vertically in the window, black on
// a light background and white on a dark one, that fades in shortly after it is made, follows the
// loading progress and hands over ("unload") as soon as loading is complete. It answers the
// start-up preloader's "progress" and "complete" and is reached by name only.
#pragma once

#include <cstdint>

#include "heron/display/Sprite.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::events {
class Event;
class ProgressEvent;
}  // namespace heron::events

namespace heron::display {

class Shape;

class DefaultPreloader : public Sprite {
    RUNTIME_CLASS(DefaultPreloader);

    DefaultPreloader();
    ~DefaultPreloader() override;

    // The render-context "background" of the root clip's window as an integer, 0 when absent.
    [[nodiscard]] int32_t getBackgroundColor() const;
    // The window's size, or the stage's while the window reports none.
    [[nodiscard]] double getHeight() const;
    [[nodiscard]] double getWidth() const;
    void onInit();
    void onLoaded();
    void onUpdate(int32_t bytesLoaded, int32_t bytesTotal);

    void this_onAddedToStage(events::Event& event);
    void this_onComplete(events::Event& event);
    void this_onEnterFrame(events::Event& event);
    void this_onProgress(events::Event& event);

    int32_t endAnimation = 0;
    runtime::Ref<Shape> outline;
    runtime::Ref<Shape> progress;
    int32_t startAnimation = 0;
};

}  // namespace heron::display
