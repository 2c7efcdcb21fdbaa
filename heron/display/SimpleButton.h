// A button that shows one of three display objects (up, over, down) as the mouse moves over and
// presses it, and takes its hit area from a fourth (the hit-test state). The states are not
// children: the button holds them, links the shown one to itself as its render parent, and
// forwards the stage, transform, update and hit-test passes to them.
#pragma once

#include <vector>

#include "heron/_Vector/ObjectVector.h"
#include "heron/display/InteractiveObject.h"
#include "heron/events/MouseEvent.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"

namespace heron::display {

class SimpleButton : public InteractiveObject {
    RUNTIME_CLASS(SimpleButton);

    // A missing up or hit-test state is a new empty display object; over and down stay null.
    explicit SimpleButton(DisplayObject* upState = nullptr, DisplayObject* overState = nullptr,
                          DisplayObject* downState = nullptr, DisplayObject* hitTestState = nullptr);
    ~SimpleButton() override;

    void __getBounds(geom::Rectangle& rect, const geom::Matrix& matrix) override;
    const char* __getCursor() override;
    void __getRenderBounds(geom::Rectangle& rect, const geom::Matrix& matrix) override;
    bool __hitTest(double x, double y, bool shapeFlag, std::vector<DisplayObject*>* stack, bool interactiveOnly,
                   DisplayObject* hitObject) override;
    bool __hitTestMask(double x, double y) override;
    void __setStageReference(Stage* stage) override;
    void __setTransformDirty() override;
    void __update(bool transformOnly, bool updateChildren) override;
    void __updateTransforms(const geom::Matrix* overrideTransform) override;

    [[nodiscard]] DisplayObject* get_upState() const { return __upState.get(); }
    [[nodiscard]] DisplayObject* get_overState() const { return __overState.get(); }
    [[nodiscard]] DisplayObject* get_downState() const { return __downState.get(); }
    [[nodiscard]] DisplayObject* get_hitTestState() const { return __hitTestState.get(); }
    DisplayObject* set_hitTestState(DisplayObject* value);
    DisplayObject* set___currentState(DisplayObject* value);
    // Down: the four states and the one shown, each of which the mouse can make the one shown.
    void followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const override;

    void __this_onMouseDown(events::MouseEvent& event);
    void __this_onMouseOut(events::MouseEvent& event);
    void __this_onMouseOver(events::MouseEvent& event);
    void __this_onMouseUp(events::MouseEvent& event);

    bool enabled = true;
    bool trackAsMenu = false;
    bool useHandCursor = true;
    runtime::Ref<DisplayObject> __currentState;
    runtime::Ref<DisplayObject> __downState;
    runtime::Ref<DisplayObject> __hitTestState;
    bool __ignoreEvent = false;
    runtime::Ref<DisplayObject> __overState;
    runtime::Ref<_Vector::ObjectVector> __previousStates;
    runtime::Ref<DisplayObject> __upState;

    // Run once, by the next button constructed.
    static inline runtime::Function<void(SimpleButton*)> __constructor;

private:
    // Admits the button's link to `state` (runtime/Links.h): the runtime's error when the button
    // would walk down into what holds it, or nest the walks too deep.
    void refuseStateLoop_(const DisplayObject* state) const;
    // Calls f on the current state, then on the hit-test state unless it is the same object.
    template <class F>
    void forEachState_(F&& f) {
        if (__currentState) f(*__currentState);
        if (__hitTestState && __hitTestState != __currentState) f(*__hitTestState);
    }
};

}  // namespace heron::display
