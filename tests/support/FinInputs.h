// Every game object's construction registers a fresh keyboard, mouse and gamepad manager with the
// framework's input front end, which lives for the whole process. A test that builds games drops
// them again at its end, so the next test starts with an empty list and no stale listeners.
#pragma once

#include "finch/FinG.h"
#include "finch/input/FinSwipe.h"
#include "finch/input/gamepad/FinGamepadManager.h"
#include "finch/input/keyboard/FinKeyboard.h"
#include "finch/input/mouse/FinMouse.h"

namespace testsupport {

inline void dropInputManagers() {
    auto& list = finch::FinG::inputs->list;
    for (auto& entry : list) entry.manager->destroy();
    list.clear();
    finch::FinG::keys = nullptr;
    finch::FinG::gamepads = nullptr;
    finch::FinG::mouse = nullptr;
    finch::FinG::swipes.clear();
}

}  // namespace testsupport
