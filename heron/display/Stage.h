// The root of the display list. This holds what the display objects themselves ask of the stage:
// the pointer position, the drag object, the keyboard focus with its focus events, the delivery
// of an event along a path through capture, target and bubble phases, and the routing of errors
// thrown by listeners to "uncaughtError". The frame cycle, window handling and input flow are
// built on top of these.
#pragma once

#include <exception>
#include <vector>

#include "heron/display/DisplayObjectContainer.h"
#include "heron/display/InteractiveObject.h"
#include "heron/events/EventDispatcher.h"
#include "heron/events/UncaughtErrorEvents.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace heron::display3D {
class Context3D;
}

namespace heron::display {

class DisplayObjectRenderer;
class Sprite;

class Stage : public DisplayObjectContainer, public events::EventDispatcher::ErrorStage {
    RUNTIME_CLASS(Stage);

    // Gives the root clip its load information when it has none, and takes the uncaught-error
    // dispatcher from it.
    Stage();
    ~Stage() override;

    // The stage is its own interactive chain.
    bool __getInteractive(std::vector<DisplayObject*>* stack) override;
    bool get_tabEnabled() override { return false; }

    // Clears the drag object and drag bounds, whatever was being dragged.
    void __stopDrag(Sprite* sprite);
    // Capture from the root (stack[0]) down to the target's parent, the target, then bubbling back
    // up when the event bubbles; stops between objects once propagation is stopped. Guarded (see
    // `__handleError`) while uncaught errors are reported.
    void __dispatchStack(events::Event& event, std::vector<DisplayObject*>& stack);
    // The event to one object (and its parents, when it bubbles); false when a guarded error ended it.
    bool __dispatchTarget(events::EventDispatcher& target, events::Event& event);
    bool __dispatchEvent(events::Event& event) override;
    // Sends "uncaughtError" with the error; unless a listener prevents its default, prints the
    // call stack and the error's text to standard output and throws the error again.
    void __handleError(std::exception_ptr error) override;
    events::UncaughtErrorEvents* __getUncaughtErrorEvents() override { return __uncaughtErrorEvents.get(); }

    [[nodiscard]] InteractiveObject* get_focus() const { return __focus.get(); }
    // Moves focus, then sends "focusOut" along the old focus's chain and "focusIn" along the new.
    InteractiveObject* set_focus(InteractiveObject* value);

    // The hardware 3D context and the renderer drawing the stage (null until a window gives them).
    runtime::Ref<display3D::Context3D> context3D;
    runtime::Ref<DisplayObjectRenderer> __renderer;
    double __mouseX = 0;
    double __mouseY = 0;
    runtime::Ref<Sprite> __dragObject;
    runtime::Ref<geom::Rectangle> __dragBounds;
    runtime::Ref<InteractiveObject> __focus;
    runtime::Ref<InteractiveObject> __cacheFocus;
    // The root clip's: while its `__enabled` is set, listener errors are caught and reported.
    runtime::Ref<events::UncaughtErrorEvents> __uncaughtErrorEvents;

private:
    [[nodiscard]] bool __guarded() const { return __uncaughtErrorEvents && __uncaughtErrorEvents->__enabled; }
    void __dispatchPath(events::Event& event, std::vector<DisplayObject*>& stack);
};

}  // namespace heron::display
