// Stands between the start-up asset preloading and the program proper. It shows a preloader
// display under the root clip, turns the asset preloader's progress and completion into
// "progress" and "complete" on that display, waits for the display's "unload", takes it off the
// root clip and then dispatches `onComplete`, exactly once. Start-up wires `update` and `start` to
// the asset preloader and keeps this object; the display's listener holds it only weakly.
// A display that leaves before loading has finished leaves the stage empty until `onComplete`
// puts the program there: meanwhile the window presents nothing and keeps the display's last
// frame, where it would show an empty, cleared stage.
#pragma once

#include <cstdint>

#include "heron/events/EventDispatcher.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "wren/app/Event.h"

namespace heron::events {
class Event;
}
namespace wren::ui {
class Window;
}

namespace heron::display {

class Sprite;

class Preloader : public runtime::Object {
    RUNTIME_CLASS(Preloader);

    explicit Preloader(const runtime::Ref<Sprite>& display = nullptr);
    ~Preloader() override;

    // Progress of the asset preloading: to the main load information, then to the display.
    void update(int32_t loaded, int32_t total);
    // The asset preloading has finished.
    void start();
    void display_onUnload(events::Event& event);

    runtime::Ref<wren::app::_Event_Void_Void> onComplete;
    bool complete = false;
    runtime::Ref<Sprite> display;
    bool ready = false;

private:
    // Between the display's leaving and the program's arrival: the stage's window presents no frame.
    void holdFrames_();
    void releaseFrames_();

    // The registration on the display, kept so that exactly it can be taken off again.
    events::EventListener unloadListener_;
    // The window whose frames are held, and the render listener that holds them.
    runtime::Weak<wren::ui::Window> heldWindow_;
    wren::app::_Event_wren_graphics_RenderContext_Void::Listener holdListener_;
};

}  // namespace heron::display
