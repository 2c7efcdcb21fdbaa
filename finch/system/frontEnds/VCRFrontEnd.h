// The frame loop's pause and single step: game code sets them, the game object reads them at
// every frame.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace finch::system::frontEnds {

class VCRFrontEnd : public runtime::Object {
    RUNTIME_CLASS(VCRFrontEnd);

    VCRFrontEnd() = default;

    // While set, a frame runs only on a step request or when a state switch is pending.
    bool paused = false;
    // Lets one paused frame run; the loop clears it when it uses it.
    bool stepRequested = false;
};

}  // namespace finch::system::frontEnds
