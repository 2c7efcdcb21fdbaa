// The debugger's own toolbar icons, empty as the other debugger icons are.
#pragma once

#include "finch/system/debug/DebuggerIcons.h"

namespace finch::system::debug::_FinDebugger {

FINCH_DEBUGGER_ICON(GraphicDrawDebug);
FINCH_DEBUGGER_ICON(GraphicFinch);

}  // namespace finch::system::debug::_FinDebugger
