// The root of the display list. This holds what the display objects themselves ask of the stage:
// the pointer position, the drag object, the keyboard focus with its focus events, and the
// delivery of an event along a path through capture, target and bubble phases. The frame cycle,
// window handling and input flow are built on top of these.
#pragma once

#include <vector>

#include "heron/display/DisplayObjectContainer.h"
#include "heron/display/InteractiveObject.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace heron::display {

class Sprite;

class Stage : public DisplayObjectContainer {
    RUNTIME_CLASS(Stage);

    Stage();
    ~Stage() override;

    // The stage is its own interactive chain.
    bool __getInteractive(std::vector<DisplayObject*>* stack) override;
    bool get_tabEnabled() override { return false; }

    // Clears the drag object and drag bounds, whatever was being dragged.
    void __stopDrag(Sprite* sprite);
    // Capture from the root (stack[0]) down to the target's parent, the target, then bubbling back
    // up when the event bubbles; stops between objects once propagation is stopped.
    void __dispatchStack(events::Event& event, std::vector<DisplayObject*>& stack);

    [[nodiscard]] InteractiveObject* get_focus() const { return __focus.get(); }
    // Moves focus, then sends "focusOut" along the old focus's chain and "focusIn" along the new.
    InteractiveObject* set_focus(InteractiveObject* value);

    double __mouseX = 0;
    double __mouseY = 0;
    runtime::Ref<Sprite> __dragObject;
    runtime::Ref<geom::Rectangle> __dragBounds;
    runtime::Ref<InteractiveObject> __focus;
    runtime::Ref<InteractiveObject> __cacheFocus;
};

}  // namespace heron::display
