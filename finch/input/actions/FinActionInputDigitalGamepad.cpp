#include "finch/input/actions/FinActionInputDigitalGamepad.h"

#include "finch/FinG.h"
#include "finch/input/FinInputState.h"
#include "finch/input/gamepad/FinGamepad.h"
#include "finch/input/gamepad/FinGamepadManager.h"

namespace finch::input::actions {

FinActionInputDigitalGamepad::FinActionInputDigitalGamepad(int32_t inputID, int32_t trigger, int32_t gamepadID)
    : FinActionInputDigital(FinInputDevice::GAMEPAD, inputID, trigger, gamepadID),
      input(runtime::make<FinInput>(runtime::Value(inputID))) {}

namespace {

// One question to the chosen gamepad: does the logical id have the state?
bool asks(gamepad::FinGamepad& pad, int32_t inputID, int32_t state) {
    if (inputID == -2) return pad.anyButton(state);
    if (inputID == -1) return !pad.anyButton(state);
    if (!pad.mapping || !pad.buttons) return false;
    const int32_t raw = pad.mapping->getRawID(inputID);
    if (raw < 0 || static_cast<size_t>(raw) >= pad.buttons->size()) return false;
    const gamepad::FinGamepadButton* button = (*pad.buttons)[static_cast<size_t>(raw)].get();
    return button && button->hasState(state);
}

}  // namespace

void FinActionInputDigitalGamepad::update() {
    const gamepad::FinGamepadManager* manager = FinG::gamepads.get();
    if (deviceID == -1) {
        const bool down = manager && (manager->anyHasState(inputID, FinInputState::PRESSED) ||
                                      manager->anyHasState(inputID, FinInputState::JUST_PRESSED));
        if (down) input->press();
        else input->release();
        return;
    }
    runtime::Ref<gamepad::FinGamepad> pad;
    if (manager) {
        if (deviceID == -2) {
            pad = manager->getFirstActiveGamepad();
        } else if (deviceID >= 0 && static_cast<size_t>(deviceID) < manager->_activeGamepads.size()) {
            pad = manager->_activeGamepads[static_cast<size_t>(deviceID)];
        }
    }
    if (!pad) {
        if (deviceID == -2) input->release();
        return;
    }
    if (inputID == -2 && trigger == FinInputState::RELEASED) {
        if (pad->released && pad->released->get_ANY()) input->release();
        else input->press();
        return;
    }
    if (asks(*pad, inputID, FinInputState::PRESSED) || asks(*pad, inputID, FinInputState::JUST_PRESSED)) input->press();
    else input->release();
}

bool FinActionInputDigitalGamepad::check(FinAction*) {
    switch (trigger) {
        case FinInputState::JUST_RELEASED: return input->current == FinInputState::JUST_RELEASED;
        case FinInputState::RELEASED:
            return input->current == FinInputState::RELEASED || input->current == FinInputState::JUST_RELEASED;
        case FinInputState::PRESSED:
            return input->current == FinInputState::PRESSED || input->current == FinInputState::JUST_PRESSED;
        case FinInputState::JUST_PRESSED: return input->current == FinInputState::JUST_PRESSED;
        default: return false;
    }
}

}  // namespace finch::input::actions
