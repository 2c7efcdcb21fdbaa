// The debugger's place on the display list; it shows nothing of its own.
#pragma once

#include "heron/display/Sprite.h"
#include "runtime/ClassDecl.h"

namespace finch::system::debug {

class FinDebugger : public heron::display::Sprite {
    RUNTIME_CLASS(FinDebugger);
    FinDebugger() = default;
};

}  // namespace finch::system::debug
