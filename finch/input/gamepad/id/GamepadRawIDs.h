// Each controller model's analog-stick records: x and y axes and the raw ids of the four digital
// directions, made once at start-up and shared read-only by every mapping of the model. Button
// raw ids live only in the mappings' translation tables.
#pragma once

#include "finch/input/gamepad/FinTypedGamepadAnalogStick.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::input::gamepad::id {

using Stick = runtime::Ref<FinTypedGamepadAnalogStick>;

#define FIN_GAMEPAD_TWO_STICKS(Name)           \
    class Name : public runtime::Object {      \
        RUNTIME_CLASS(Name);                   \
        static const Stick LEFT_ANALOG_STICK;  \
        static const Stick RIGHT_ANALOG_STICK; \
    }

FIN_GAMEPAD_TWO_STICKS(LogitechID);
FIN_GAMEPAD_TWO_STICKS(OUYAID);
FIN_GAMEPAD_TWO_STICKS(PS4ID);
FIN_GAMEPAD_TWO_STICKS(PSVitaID);
FIN_GAMEPAD_TWO_STICKS(XInputID);
FIN_GAMEPAD_TWO_STICKS(MFiID);
FIN_GAMEPAD_TWO_STICKS(SwitchProID);
#undef FIN_GAMEPAD_TWO_STICKS

// The remote's own direction pad reads the same axes as the attachment's left stick.
class MayflashWiiRemoteID : public runtime::Object {
    RUNTIME_CLASS(MayflashWiiRemoteID);
    static const Stick REMOTE_DPAD;
    static const Stick LEFT_ANALOG_STICK;
    static const Stick RIGHT_ANALOG_STICK;
};
class WiiRemoteID : public runtime::Object {
    RUNTIME_CLASS(WiiRemoteID);
    static const Stick REMOTE_DPAD;
    static const Stick LEFT_ANALOG_STICK;
    static const Stick RIGHT_ANALOG_STICK;
};
// A Joy-Con has one stick, held as the left one on either side.
class SwitchJoyconLeftID : public runtime::Object {
    RUNTIME_CLASS(SwitchJoyconLeftID);
    static const Stick LEFT_ANALOG_STICK;
};
class SwitchJoyconRightID : public runtime::Object {
    RUNTIME_CLASS(SwitchJoyconRightID);
    static const Stick LEFT_ANALOG_STICK;
};

}  // namespace finch::input::gamepad::id
