// The framework's global notifications. The game object fires them at fixed points of a state
// switch, a game reset and start, every update and draw, a resize and a focus change; framework
// services and games listen instead of being called by the game object. One instance, never
// replaced, and its signals keep their listeners for the whole run.
#pragma once

#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::system::frontEnds {

class SignalFrontEnd : public runtime::Object {
    RUNTIME_CLASS(SignalFrontEnd);
    using Signal0 = runtime::Ref<util::_FinSignal::FinSignal0>;
    using Signal1 = runtime::Ref<util::_FinSignal::FinSignal1>;
    using Signal2 = runtime::Ref<util::_FinSignal::FinSignal2>;

    SignalFrontEnd();

    Signal0 preStateSwitch;
    Signal0 postStateSwitch;
    // With the state about to be created.
    Signal1 preStateCreate;
    // With the new width, then the new height.
    Signal2 gameResized;
    Signal0 preGameReset;
    Signal0 postGameReset;
    Signal0 preGameStart;
    Signal0 postGameStart;
    Signal0 preUpdate;
    Signal0 postUpdate;
    Signal0 preDraw;
    Signal0 postDraw;
    Signal0 focusGained;
    Signal0 focusLost;
};

}  // namespace finch::system::frontEnds
