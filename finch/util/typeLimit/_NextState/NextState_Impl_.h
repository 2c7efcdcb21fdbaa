// Wherever a state is requested, the framework takes a state object, a state class or a function
// that makes a state. These turn such a value into a state, or into a function that makes one.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace finch {
class FinState;
}

namespace finch::util::typeLimit::_NextState {

class NextState_Impl_ : public runtime::Object {
    RUNTIME_CLASS(NextState_Impl_);
    NextState_Impl_() = delete;

    [[nodiscard]] static runtime::Value fromMaker(const runtime::Value& maker) { return maker; }
    // The state itself; a new instance of a class; or what a function makes. Null when what was
    // made is not a state.
    [[nodiscard]] static runtime::Ref<FinState> createInstance(const runtime::Value& next);
    // For a state object, a function that makes a new state of its class at each call (never the
    // object itself); a class or a function as it is.
    [[nodiscard]] static runtime::Value getConstructor(const runtime::Value& next);
};

}  // namespace finch::util::typeLimit::_NextState
