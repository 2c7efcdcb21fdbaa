#include "finch/input/actions/FinActionInputDigitalKeyboard.h"

#include "finch/FinG.h"
#include "finch/input/FinInputState.h"
#include "finch/input/keyboard/FinKeyboard.h"

namespace finch::input::actions {

bool FinActionInputDigitalKeyboard::check(FinAction*) {
    const keyboard::FinKeyboard* keys = FinG::keys.get();
    if (!keys) return false;
    switch (trigger) {
        case FinInputState::JUST_RELEASED: return keys->checkStatus(inputID, FinInputState::JUST_RELEASED);
        case FinInputState::RELEASED:
            return keys->checkStatus(inputID, FinInputState::RELEASED) || keys->checkStatus(inputID, FinInputState::JUST_RELEASED);
        case FinInputState::PRESSED:
            return keys->checkStatus(inputID, FinInputState::PRESSED) || keys->checkStatus(inputID, FinInputState::JUST_PRESSED);
        case FinInputState::JUST_PRESSED: return keys->checkStatus(inputID, FinInputState::JUST_PRESSED);
        default: return false;
    }
}

}  // namespace finch::input::actions
