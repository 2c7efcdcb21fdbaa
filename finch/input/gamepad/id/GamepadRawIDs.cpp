#include "finch/input/gamepad/id/GamepadRawIDs.h"

#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Value.h"

namespace finch::input::gamepad::id {

namespace {

Stick stick(int32_t x, int32_t y, int32_t up, int32_t down, int32_t left, int32_t right) {
    runtime::Value settings = runtime::Value::object();
    settings.setField("up", runtime::Value(up));
    settings.setField("down", runtime::Value(down));
    settings.setField("left", runtime::Value(left));
    settings.setField("right", runtime::Value(right));
    return runtime::make<FinTypedGamepadAnalogStick>(x, y, settings);
}

Stick digitalPad(int32_t up, int32_t down, int32_t left, int32_t right) {
    runtime::Value settings = runtime::Value::object();
    settings.setField("up", runtime::Value(up));
    settings.setField("down", runtime::Value(down));
    settings.setField("left", runtime::Value(left));
    settings.setField("right", runtime::Value(right));
    settings.setField("threshold", runtime::Value(0.5));
    settings.setField("mode", runtime::Value(finAnalogToDigitalModeEnum().singleton(static_cast<int32_t>(FinAnalogToDigitalMode::ONLY_DIGITAL))));
    return runtime::make<FinTypedGamepadAnalogStick>(0, 1, settings);
}

}  // namespace

const Stick LogitechID::LEFT_ANALOG_STICK = stick(0, 1, 24, 25, 26, 27);
const Stick LogitechID::RIGHT_ANALOG_STICK = stick(2, 3, 28, 29, 30, 31);
const Stick OUYAID::LEFT_ANALOG_STICK = stick(0, 1, 23, 24, 25, 26);
const Stick OUYAID::RIGHT_ANALOG_STICK = stick(2, 3, 27, 28, 29, 30);
const Stick PS4ID::LEFT_ANALOG_STICK = stick(0, 1, 22, 23, 24, 25);
const Stick PS4ID::RIGHT_ANALOG_STICK = stick(2, 3, 26, 27, 28, 29);
const Stick PSVitaID::LEFT_ANALOG_STICK = stick(0, 1, 21, 22, 23, 24);
const Stick PSVitaID::RIGHT_ANALOG_STICK = stick(2, 3, 25, 26, 27, 28);
const Stick XInputID::LEFT_ANALOG_STICK = stick(0, 1, 21, 22, 23, 24);
const Stick XInputID::RIGHT_ANALOG_STICK = stick(2, 3, 25, 26, 27, 28);
const Stick MayflashWiiRemoteID::REMOTE_DPAD = digitalPad(22, 23, 24, 25);
const Stick MayflashWiiRemoteID::LEFT_ANALOG_STICK = stick(0, 1, 26, 27, 28, 29);
const Stick MayflashWiiRemoteID::RIGHT_ANALOG_STICK = stick(2, 3, 30, 31, 32, 33);
const Stick WiiRemoteID::REMOTE_DPAD = digitalPad(22, 23, 24, 25);
const Stick WiiRemoteID::LEFT_ANALOG_STICK = stick(0, 1, 28, 29, 30, 31);
const Stick WiiRemoteID::RIGHT_ANALOG_STICK = stick(2, 3, 32, 33, 34, 35);
const Stick MFiID::LEFT_ANALOG_STICK = stick(0, 1, 21, 22, 23, 24);
const Stick MFiID::RIGHT_ANALOG_STICK = stick(2, 3, 25, 26, 27, 28);
const Stick SwitchProID::LEFT_ANALOG_STICK = stick(0, 1, 22, 23, 24, 25);
const Stick SwitchProID::RIGHT_ANALOG_STICK = stick(2, 3, 26, 27, 28, 29);
const Stick SwitchJoyconLeftID::LEFT_ANALOG_STICK = stick(0, 1, 22, 23, 24, 25);
const Stick SwitchJoyconRightID::LEFT_ANALOG_STICK = stick(0, 1, 22, 23, 24, 25);

}  // namespace finch::input::gamepad::id

// The records are never replaced, so by name they read only.
#define FIN_REGISTER_STICK(Class, Name) \
    c.staticField(#Name, [] { return runtime::Value(finch::input::gamepad::id::Class::Name); })
#define FIN_REGISTER_TWO_STICKS(Class)                                                                                      \
    RUNTIME_REGISTER_CLASS(finch::input::gamepad::id::Class, "finch.input.gamepad.id._" #Class "." #Class "_Impl_", runtime::Object) { \
        FIN_REGISTER_STICK(Class, LEFT_ANALOG_STICK);                                                                      \
        FIN_REGISTER_STICK(Class, RIGHT_ANALOG_STICK);                                                                     \
    }

FIN_REGISTER_TWO_STICKS(LogitechID)
FIN_REGISTER_TWO_STICKS(OUYAID)
FIN_REGISTER_TWO_STICKS(PS4ID)
FIN_REGISTER_TWO_STICKS(PSVitaID)
FIN_REGISTER_TWO_STICKS(XInputID)
FIN_REGISTER_TWO_STICKS(MFiID)
FIN_REGISTER_TWO_STICKS(SwitchProID)

RUNTIME_REGISTER_CLASS(finch::input::gamepad::id::MayflashWiiRemoteID,
                       "finch.input.gamepad.id._MayflashWiiRemoteID.MayflashWiiRemoteID_Impl_", runtime::Object) {
    FIN_REGISTER_STICK(MayflashWiiRemoteID, REMOTE_DPAD);
    FIN_REGISTER_STICK(MayflashWiiRemoteID, LEFT_ANALOG_STICK);
    FIN_REGISTER_STICK(MayflashWiiRemoteID, RIGHT_ANALOG_STICK);
}
RUNTIME_REGISTER_CLASS(finch::input::gamepad::id::WiiRemoteID, "finch.input.gamepad.id._WiiRemoteID.WiiRemoteID_Impl_",
                       runtime::Object) {
    FIN_REGISTER_STICK(WiiRemoteID, REMOTE_DPAD);
    FIN_REGISTER_STICK(WiiRemoteID, LEFT_ANALOG_STICK);
    FIN_REGISTER_STICK(WiiRemoteID, RIGHT_ANALOG_STICK);
}
RUNTIME_REGISTER_CLASS(finch::input::gamepad::id::SwitchJoyconLeftID,
                       "finch.input.gamepad.id._SwitchJoyconLeftID.SwitchJoyconLeftID_Impl_", runtime::Object) {
    FIN_REGISTER_STICK(SwitchJoyconLeftID, LEFT_ANALOG_STICK);
}
RUNTIME_REGISTER_CLASS(finch::input::gamepad::id::SwitchJoyconRightID,
                       "finch.input.gamepad.id._SwitchJoyconRightID.SwitchJoyconRightID_Impl_", runtime::Object) {
    FIN_REGISTER_STICK(SwitchJoyconRightID, LEFT_ANALOG_STICK);
}
