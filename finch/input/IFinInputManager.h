// What the input front end asks of an input manager (keyboard, mouse, gamepads, actions): its
// per-step update, a reset, and word of the window's focus changes.
#pragma once

#include "finch/util/IFinDestroyable.h"

namespace finch::input {

class IFinInputManager : public util::IFinDestroyable {
public:
    virtual void reset() = 0;
    virtual void update() = 0;
    virtual void onFocus() = 0;
    virtual void onFocusLost() = 0;
};

}  // namespace finch::input
