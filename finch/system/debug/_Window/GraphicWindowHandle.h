// The picture of a debugger window's resize handle: an empty bitmap data of the size asked for.
#pragma once

#include "finch/system/debug/DebuggerIcons.h"

namespace finch::system::debug::_Window {

FINCH_DEBUGGER_ICON(GraphicWindowHandle);

}  // namespace finch::system::debug::_Window
