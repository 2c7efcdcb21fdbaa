// The game's controls: one digital action per thing a player can do, bound to keys and gamepad
// buttons, owned by one action manager that the framework updates every step. Game code reads
// only the actions' `triggered` flags. All null until `init`.
#pragma once

#include "finch/input/actions/FinAction.h"
#include "finch/input/actions/FinActionManager.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

class Ctrl : public runtime::Object {
    RUNTIME_CLASS(Ctrl);

    Ctrl() = delete;

    // Builds the manager and the nine actions; a later call does nothing.
    static void init();

    using Action = runtime::Ref<finch::input::actions::FinActionDigital>;
    static inline runtime::Ref<finch::input::actions::FinActionManager> actions;
    static inline Action moveLeft;
    static inline Action moveRight;
    static inline Action aimUp;
    static inline Action aimDown;
    static inline Action jump;
    static inline Action chargeStart;
    static inline Action charging;
    static inline Action fire;
    static inline Action menu;
};
