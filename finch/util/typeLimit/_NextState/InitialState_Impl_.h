// The game's first state is a state class or a function that makes a state; the game keeps it as
// a function.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace finch::util::typeLimit::_NextState {

class InitialState_Impl_ : public runtime::Object {
    RUNTIME_CLASS(InitialState_Impl_);
    InitialState_Impl_() = delete;

    // The class, or null for anything else.
    [[nodiscard]] static runtime::Value fromType(const runtime::Value& type) { return type.isClass() ? type : runtime::Value(); }
    // A class becomes a function that makes a new instance at each call; a function stays as it is.
    [[nodiscard]] static runtime::Value toNextState(const runtime::Value& initial);
};

}  // namespace finch::util::typeLimit::_NextState
