// The title screen, the first state the game runs. `fromSelect` is set when it is entered from
// map select, which it slides in from.
#pragma once

#include "finch/FinState.h"
#include "runtime/ClassDecl.h"

namespace menu {

class MenuState : public finch::FinState {
    RUNTIME_CLASS(MenuState);

    explicit MenuState(bool fromSelect = false);

    bool fromSelect = false;
};

}  // namespace menu
