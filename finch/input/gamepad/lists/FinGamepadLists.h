// A gamepad's query objects: button lists by state, stick movement states, and analog, tilt and
// pointer values. They keep no input of their own; every answer is read from the gamepad.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"

namespace finch::input::gamepad {
class FinGamepad;
}

namespace finch::input::gamepad::lists {

// The gamepad owns its lists, so they hold it weakly.
using GamepadLink = runtime::Weak<FinGamepad>;

class FinBaseGamepadList : public runtime::Object {
    RUNTIME_CLASS(FinBaseGamepadList);
    FinBaseGamepadList(int32_t status, FinGamepad* gamepad);

    [[nodiscard]] bool get_ANY() const;

    int32_t status;
    GamepadLink gamepad;
};

class FinGamepadButtonList : public FinBaseGamepadList {
    RUNTIME_CLASS(FinGamepadButtonList);
    using FinBaseGamepadList::FinBaseGamepadList;
};

class FinGamepadAnalogStateList : public runtime::Object {
    RUNTIME_CLASS(FinGamepadAnalogStateList);
    FinGamepadAnalogStateList(int32_t status, FinGamepad* gamepad);

    [[nodiscard]] bool checkRaw(int32_t RawID, int32_t state) const;
    [[nodiscard]] bool checkX(int32_t ID) const;
    [[nodiscard]] bool checkY(int32_t ID) const;
    [[nodiscard]] bool checkXY(int32_t ID) const;
    [[nodiscard]] bool get_LEFT_STICK() const { return checkXY(19); }
    [[nodiscard]] bool get_LEFT_STICK_X() const { return checkX(19); }
    [[nodiscard]] bool get_LEFT_STICK_Y() const { return checkY(19); }
    [[nodiscard]] bool get_RIGHT_STICK() const { return checkXY(20); }
    [[nodiscard]] bool get_RIGHT_STICK_X() const { return checkX(20); }
    [[nodiscard]] bool get_RIGHT_STICK_Y() const { return checkY(20); }

    GamepadLink gamepad;
    int32_t status;
};

class FinGamepadAnalogValueList : public runtime::Object {
    RUNTIME_CLASS(FinGamepadAnalogValueList);
    explicit FinGamepadAnalogValueList(FinGamepad* gamepad);

    [[nodiscard]] double getAxis(int32_t ID) const;
    [[nodiscard]] double getXAxis(int32_t ID) const;
    [[nodiscard]] double getYAxis(int32_t ID) const;
    [[nodiscard]] double get_LEFT_STICK_X() const { return getXAxis(19); }
    [[nodiscard]] double get_LEFT_STICK_Y() const { return getYAxis(19); }
    [[nodiscard]] double get_RIGHT_STICK_X() const { return getXAxis(20); }
    [[nodiscard]] double get_RIGHT_STICK_Y() const { return getYAxis(20); }
    [[nodiscard]] double get_LEFT_TRIGGER() const { return getAxis(17); }
    [[nodiscard]] double get_RIGHT_TRIGGER() const { return getAxis(18); }
    // The pointer axes are read whether or not the model has a pointer.
    [[nodiscard]] double get_POINTER_X() const { return getAxis(28); }
    [[nodiscard]] double get_POINTER_Y() const { return getAxis(29); }

    GamepadLink gamepad;
};

class FinGamepadAnalogList : public runtime::Object {
    RUNTIME_CLASS(FinGamepadAnalogList);
    explicit FinGamepadAnalogList(FinGamepad* gamepad);

    runtime::Ref<FinGamepadAnalogValueList> value;
    runtime::Ref<FinGamepadAnalogStateList> justMoved;
    runtime::Ref<FinGamepadAnalogStateList> justReleased;
};

class FinGamepadMotionValueList : public runtime::Object {
    RUNTIME_CLASS(FinGamepadMotionValueList);
    explicit FinGamepadMotionValueList(FinGamepad* gamepad);

    [[nodiscard]] bool get_isSupported() const;
    [[nodiscard]] double getAxis(int32_t ID) const;
    [[nodiscard]] double get_TILT_PITCH() const { return getAxis(26); }
    [[nodiscard]] double get_TILT_ROLL() const { return getAxis(27); }

    GamepadLink gamepad;
};

class FinGamepadPointerValueList : public runtime::Object {
    RUNTIME_CLASS(FinGamepadPointerValueList);
    explicit FinGamepadPointerValueList(FinGamepad* gamepad);

    [[nodiscard]] bool get_isSupported() const;
    [[nodiscard]] double getAxis(int32_t ID) const;
    [[nodiscard]] double get_X() const { return getAxis(28); }
    [[nodiscard]] double get_Y() const { return getAxis(29); }

    GamepadLink gamepad;
};

}  // namespace finch::input::gamepad::lists
