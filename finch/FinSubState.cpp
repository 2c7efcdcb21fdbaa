#include "finch/FinSubState.h"

#include "runtime/ClassInfo.h"

namespace finch {

FinSubState::FinSubState(int32_t bgColor) { set_bgColor(bgColor); }

void FinSubState::close() {
    runtime::Ref<FinState> parent = _parentState.lock();
    if (parent && parent->subState.get() == this) parent->closeSubState();
}

void FinSubState::destroy() {
    FinState::destroy();
    closeCallback = nullptr;
    openCallback = nullptr;
    _parentState = nullptr;
}

}  // namespace finch

RUNTIME_REGISTER_CLASS(finch::FinSubState, "finch.FinSubState", finch::FinState) {
    using finch::FinSubState;
    using runtime::Args;
    c.field("openCallback", &FinSubState::openCallback).field("closeCallback", &FinSubState::closeCallback);
    c.field("_parentState", &FinSubState::_parentState).field("_bgColor", &FinSubState::_bgColor);
    c.field("_created", &FinSubState::_created);
    c.property("bgColor", &FinSubState::get_bgColor, &FinSubState::set_bgColor);
    c.method("close", &FinSubState::close).method("get_bgColor", &FinSubState::get_bgColor);
    c.method("set_bgColor", &FinSubState::set_bgColor);
    c.constructor([](Args a) { return runtime::make<FinSubState>(runtime::argOr(a, 0, 0)); });
}
