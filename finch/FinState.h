// One screen of the game: a container of framework objects that the game object makes current,
// updates once per step (`tryUpdate`), draws once per frame and destroys at the next switch.
// A sub-state opens over its parent; opening and closing are requests served at one point of the
// parent's next update pass, after the parent's own update, so a sub-state never changes while
// the parent's members are being updated.
#pragma once

#include <cstdint>

#include "finch/group/FinTypedContainer.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"

namespace finch {

class FinSubState;

class FinState : public group::FinTypedContainer {
    RUNTIME_CLASS(FinState);

    using Constructor = runtime::Function<runtime::Ref<FinState>()>;

    FinState();
    ~FinState() override;

    // Where a concrete state builds its members; the game calls it once after making the state
    // current.
    virtual void create() {}
    // Calls onOutroComplete at once; a state with an outro calls it when the outro has ended.
    virtual void startOutro(const runtime::Function<void()>& onOutroComplete);
    virtual void onResize(int32_t width, int32_t height) {}
    // The camera front end's background colour.
    [[nodiscard]] virtual int32_t get_bgColor() const;
    virtual int32_t set_bgColor(int32_t value);
    void onFocus() {}
    void onFocusLost() {}

    // The state's update, then a pending sub-state reset, then down the chain of sub-states.
    void tryUpdate(double elapsed);
    void draw() override;
    void destroy() override;
    // Null is a close request.
    void openSubState(const runtime::Ref<FinSubState>& subState);
    void closeSubState() { _requestSubStateReset = true; }
    void resetSubState();
    // Down: the open sub-state and the requested one, which updates and draws walk (the requested
    // one from the step that opens it).
    void followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const override;

    // Made on first read; a signal never read is never dispatched.
    const runtime::Ref<util::_FinSignal::FinSignal1>& get_subStateOpened();
    const runtime::Ref<util::_FinSignal::FinSignal1>& get_subStateClosed();

    bool persistentUpdate = false;
    bool persistentDraw = true;
    bool destroySubStates = true;
    // Makes this state afresh; after destroy it throws instead.
    Constructor _constructor;
    runtime::Ref<FinSubState> subState;
    runtime::Ref<FinSubState> _requestedSubState;
    bool _requestSubStateReset = false;
    runtime::Ref<util::_FinSignal::FinSignal1> _subStateOpened;
    runtime::Ref<util::_FinSignal::FinSignal1> _subStateClosed;
};

}  // namespace finch
