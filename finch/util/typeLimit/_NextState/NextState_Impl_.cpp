#include "finch/util/typeLimit/_NextState/NextState_Impl_.h"

#include "finch/FinState.h"
#include "finch/FinSubState.h"
#include "finch/util/typeLimit/_NextState/InitialState_Impl_.h"
#include "runtime/ClassInfo.h"

namespace finch::util::typeLimit::_NextState {

namespace {

runtime::Ref<FinState> asState(const runtime::Ref<runtime::Object>& made) { return runtime::cast<FinState>(made); }

// A function value that makes a new instance of `type` at each call, answered as a state.
runtime::Value maker(const runtime::ClassInfo* type) {
    return runtime::Value(runtime::DynamicFunction([type](runtime::Args) { return runtime::Value(asState(type->create())); }));
}

}  // namespace

runtime::Ref<FinState> NextState_Impl_::createInstance(const runtime::Value& next) {
    if (auto state = next.as<FinState>()) return state;
    if (const runtime::ClassInfo* type = next.asClass()) return asState(type->create());
    return asState(next.call().asObject());
}

runtime::Value NextState_Impl_::getConstructor(const runtime::Value& next) {
    if (auto state = next.as<FinState>()) {
        if (const runtime::ClassInfo* type = state->getClass()) return maker(type);
    }
    return next;
}

runtime::Value InitialState_Impl_::toNextState(const runtime::Value& initial) {
    if (const runtime::ClassInfo* type = initial.asClass()) return maker(type);
    return initial;
}

}  // namespace finch::util::typeLimit::_NextState

RUNTIME_REGISTER_CLASS(finch::util::typeLimit::_NextState::NextState_Impl_, "finch.util.typeLimit._NextState.NextState_Impl_",
                       runtime::Object) {
    using finch::util::typeLimit::_NextState::NextState_Impl_;
    using runtime::Args;
    using runtime::Value;
    c.staticMethod("fromMaker", 1, [](Args a) { return NextState_Impl_::fromMaker(runtime::arg<Value>(a, 0)); });
    c.staticMethod("createInstance", 1, [](Args a) { return Value(NextState_Impl_::createInstance(runtime::arg<Value>(a, 0))); });
    c.staticMethod("getConstructor", 1, [](Args a) { return NextState_Impl_::getConstructor(runtime::arg<Value>(a, 0)); });
}

RUNTIME_REGISTER_CLASS(finch::util::typeLimit::_NextState::InitialState_Impl_, "finch.util.typeLimit._NextState.InitialState_Impl_",
                       runtime::Object) {
    using finch::util::typeLimit::_NextState::InitialState_Impl_;
    using runtime::Args;
    using runtime::Value;
    c.staticMethod("fromType", 1, [](Args a) { return InitialState_Impl_::fromType(runtime::arg<Value>(a, 0)); });
    c.staticMethod("toNextState", 1, [](Args a) { return InitialState_Impl_::toNextState(runtime::arg<Value>(a, 0)); });
}
