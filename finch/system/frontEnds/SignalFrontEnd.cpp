#include "finch/system/frontEnds/SignalFrontEnd.h"

#include "runtime/ClassInfo.h"

namespace finch::system::frontEnds {

using util::_FinSignal::FinSignal0;
using util::_FinSignal::FinSignal1;
using util::_FinSignal::FinSignal2;

SignalFrontEnd::SignalFrontEnd()
    : preStateSwitch(runtime::make<FinSignal0>()),
      postStateSwitch(runtime::make<FinSignal0>()),
      preStateCreate(runtime::make<FinSignal1>()),
      gameResized(runtime::make<FinSignal2>()),
      preGameReset(runtime::make<FinSignal0>()),
      postGameReset(runtime::make<FinSignal0>()),
      preGameStart(runtime::make<FinSignal0>()),
      postGameStart(runtime::make<FinSignal0>()),
      preUpdate(runtime::make<FinSignal0>()),
      postUpdate(runtime::make<FinSignal0>()),
      preDraw(runtime::make<FinSignal0>()),
      postDraw(runtime::make<FinSignal0>()),
      focusGained(runtime::make<FinSignal0>()),
      focusLost(runtime::make<FinSignal0>()) {}

}  // namespace finch::system::frontEnds

RUNTIME_REGISTER_CLASS(finch::system::frontEnds::SignalFrontEnd, "finch.system.frontEnds.SignalFrontEnd", runtime::Object) {
    using finch::system::frontEnds::SignalFrontEnd;
    c.field("preStateSwitch", &SignalFrontEnd::preStateSwitch).field("postStateSwitch", &SignalFrontEnd::postStateSwitch);
    c.field("preStateCreate", &SignalFrontEnd::preStateCreate).field("gameResized", &SignalFrontEnd::gameResized);
    c.field("preGameReset", &SignalFrontEnd::preGameReset).field("postGameReset", &SignalFrontEnd::postGameReset);
    c.field("preGameStart", &SignalFrontEnd::preGameStart).field("postGameStart", &SignalFrontEnd::postGameStart);
    c.field("preUpdate", &SignalFrontEnd::preUpdate).field("postUpdate", &SignalFrontEnd::postUpdate);
    c.field("preDraw", &SignalFrontEnd::preDraw).field("postDraw", &SignalFrontEnd::postDraw);
    c.field("focusGained", &SignalFrontEnd::focusGained).field("focusLost", &SignalFrontEnd::focusLost);
}
