#include "finch/input/gamepad/mappings/FinTypedGamepadMapping.h"

#include "finch/FinG.h"
#include "finch/input/gamepad/FinGamepadInputID.h"
#include "finch/input/gamepad/FinGamepadManager.h"
#include "finch/input/gamepad/mappings/MappingReflection.h"
#include "runtime/ClassInfo.h"

namespace finch::input::gamepad::mappings {

void FinTypedGamepadMapping::init(const FinGamepadAttachment* value) {
    bottomIsAccept = true;
    attachment = FinGamepadAttachment::NONE;
    supportsMotion = false;
    supportsPointer = false;
    if (value) set_attachment(*value);
    initValues();
}

int32_t FinTypedGamepadMapping::getRawID(int32_t ID) {
    if (ID == FinGamepadInputID::ACCEPT) return getGlobalBottomIsAccept() ? getRawID(FinGamepadInputID::A) : getRawID(FinGamepadInputID::B);
    if (ID == FinGamepadInputID::CANCEL) return getGlobalBottomIsAccept() ? getRawID(FinGamepadInputID::B) : getRawID(FinGamepadInputID::A);
    return -1;
}

FinGamepadAttachment FinTypedGamepadMapping::set_attachment(FinGamepadAttachment value) {
    attachment = value;
    return value;
}

runtime::Ref<FinTypedGamepadAnalogStick> FinTypedGamepadMapping::getAnalogStick(int32_t ID) const {
    if (ID == FinGamepadInputID::LEFT_ANALOG_STICK) return leftStick;
    if (ID == FinGamepadInputID::RIGHT_ANALOG_STICK) return rightStick;
    return nullptr;
}

bool FinTypedGamepadMapping::getGlobalBottomIsAccept() const {
    if (!FinG::gamepads) return bottomIsAccept;
    switch (FinG::gamepads->acceptMode) {
        case FinGamepadAcceptMode::BOTTOM: return true;
        case FinGamepadAcceptMode::RIGHT: return false;
        case FinGamepadAcceptMode::USE_MAPPING: break;
    }
    return bottomIsAccept;
}

}  // namespace finch::input::gamepad::mappings

RUNTIME_REGISTER_CLASS(finch::input::gamepad::mappings::FinTypedGamepadMapping,
                       "finch.input.gamepad.mappings.FinTypedGamepadMapping", runtime::Object) {
    finch::input::gamepad::mappings::registerMappingMembers<finch::input::gamepad::mappings::FinTypedGamepadMapping>(c);
}
