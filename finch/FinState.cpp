#include "finch/FinState.h"

#include "finch/FinG.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/system/frontEnds/InputFrontEnd.h"

#include "finch/FinSubState.h"
#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace finch {

namespace {
// Admits the link from `state` to `subState` (runtime/Links.h): the runtime's error when it is
// `state` or holds it, so that every walk down the chain of sub-states would come back to where it
// began, or when the chain would nest the walks too deep.
void refuseSubStateLoop(const FinState& state, const FinSubState* subState) {
    runtime::admitLink(&state, subState, runtime::LinkKind::Unlisted, "A state cannot open itself or a sub-state that holds it.");
}
}  // namespace

FinState::FinState() : group::FinTypedContainer(0) {}

FinState::~FinState() = default;

void FinState::startOutro(const runtime::Function<void()>& onOutroComplete) { onOutroComplete(); }

void FinState::tryUpdate(double elapsed) {
    runtime::Ref<FinState> state(this);
    while (state) {
        if (state->persistentUpdate || !state->subState) state->update(elapsed);
        if (state->_requestSubStateReset) {
            state->_requestSubStateReset = false;
            state->resetSubState();
        }
        state = state->subState;
    }
}

void FinState::resetSubState() {
    // The request may have become a loop since it was made, as members and sub-states changed:
    // refused before the open one is closed, so that nothing changes, and dropped, so that the
    // next step does not meet it again.
    try {
        refuseSubStateLoop(*this, _requestedSubState.get());
    } catch (const runtime::Exception&) {
        _requestedSubState = nullptr;
        throw;
    }
    if (runtime::Ref<FinSubState> old = subState) {
        if (old->closeCallback) old->closeCallback();
        if (_subStateClosed) _subStateClosed->dispatch1(runtime::Value(old));
        if (destroySubStates) old->destroy();
    }
    subState = _requestedSubState;
    _requestedSubState = nullptr;
    if (runtime::Ref<FinSubState> opened = subState) {
        // A key held while the sub-state opens is not its first update's input.
        if (!persistentUpdate) FinG::inputs->onStateSwitch();
        opened->_parentState = this;
        if (!opened->_created) {
            opened->_created = true;
            opened->create();
        }
        if (opened->openCallback) opened->openCallback();
        if (_subStateOpened) _subStateOpened->dispatch1(runtime::Value(opened));
    }
}

void FinState::openSubState(const runtime::Ref<FinSubState>& requested) {
    refuseSubStateLoop(*this, requested.get());
    _requestSubStateReset = true;
    _requestedSubState = requested;
}

void FinState::followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const {
    group::FinTypedContainer::followedLinks_(way, links);
    if (way != runtime::LinkWay::Down) return;
    links.add(subState);
    links.add(_requestedSubState);
}

int32_t FinState::get_bgColor() const { return FinG::cameras->get_bgColor(); }

int32_t FinState::set_bgColor(int32_t value) { return FinG::cameras->set_bgColor(value); }

void FinState::draw() {
    if (persistentDraw || !subState) group::FinTypedContainer::draw();
    if (runtime::Ref<FinSubState> open = subState) open->draw();
}

void FinState::destroy() {
    _constructor = Constructor([]() -> runtime::Ref<FinState> {
        throw runtime::Exception("Attempting to resetState while the current state is destroyed");
    });
    _subStateOpened = util::FinDestroyUtil::destroy(_subStateOpened);
    _subStateClosed = util::FinDestroyUtil::destroy(_subStateClosed);
    if (runtime::Ref<FinSubState> open = subState) {
        open->destroy();
        subState = nullptr;
    }
    group::FinTypedContainer::destroy();
}

const runtime::Ref<util::_FinSignal::FinSignal1>& FinState::get_subStateOpened() {
    if (!_subStateOpened) _subStateOpened = runtime::make<util::_FinSignal::FinSignal1>();
    return _subStateOpened;
}

const runtime::Ref<util::_FinSignal::FinSignal1>& FinState::get_subStateClosed() {
    if (!_subStateClosed) _subStateClosed = runtime::make<util::_FinSignal::FinSignal1>();
    return _subStateClosed;
}

}  // namespace finch

RUNTIME_REGISTER_CLASS(finch::FinState, "finch.FinState", finch::group::FinTypedContainer) {
    using finch::FinState;
    using runtime::Args;
    using runtime::Value;
    c.field("persistentUpdate", &FinState::persistentUpdate).field("persistentDraw", &FinState::persistentDraw);
    c.field("destroySubStates", &FinState::destroySubStates).field("_constructor", &FinState::_constructor);
    c.field("subState", &FinState::subState).field("_requestedSubState", &FinState::_requestedSubState);
    c.field("_requestSubStateReset", &FinState::_requestSubStateReset);
    c.field("_subStateOpened", &FinState::_subStateOpened).field("_subStateClosed", &FinState::_subStateClosed);
    c.property("subStateOpened", &FinState::get_subStateOpened, nullptr);
    c.property("subStateClosed", &FinState::get_subStateClosed, nullptr);
    c.method("create", &FinState::create).method("startOutro", &FinState::startOutro);
    c.property("bgColor", &FinState::get_bgColor, &FinState::set_bgColor);
    c.method("get_bgColor", &FinState::get_bgColor).method("set_bgColor", &FinState::set_bgColor);
    c.method("onResize", &FinState::onResize).method("onFocus", &FinState::onFocus).method("onFocusLost", &FinState::onFocusLost);
    c.method("tryUpdate", &FinState::tryUpdate).method("openSubState", &FinState::openSubState, runtime::mayBeNull<0>);
    c.method("closeSubState", &FinState::closeSubState).method("resetSubState", &FinState::resetSubState);
    c.method("get_subStateOpened", &FinState::get_subStateOpened).method("get_subStateClosed", &FinState::get_subStateClosed);
}

