// One connected controller as the framework sees it: each step it reads its device's controls
// into one button per raw id, applies the dead zone, and turns stick movement past a threshold
// into presses of the stick's digital direction buttons. Logical ids reach raw ids through the
// mapping of its model. The manager creates, binds, updates, resets and destroys gamepads.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "finch/input/FinInputState.h"
#include "finch/input/gamepad/FinGamepadButton.h"
#include "finch/input/gamepad/FinGamepadEnums.h"
#include "finch/input/gamepad/FinTypedGamepadAnalogStick.h"
#include "finch/input/gamepad/lists/FinGamepadLists.h"
#include "finch/input/gamepad/mappings/FinTypedGamepadMapping.h"
#include "finch/util/IFinDestroyable.h"
#include "heron/ui/GameInputDevice.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"

namespace finch::input::gamepad {

class FinGamepadManager;

class FinGamepad : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinGamepad);

    FinGamepad(int32_t id, FinGamepadManager* manager, std::optional<FinGamepadModel> model = std::nullopt);

    void update();
    void reset();
    void destroy() override;

    FinGamepadModel set_model(FinGamepadModel value);
    // The `model` property by name, as an enumeration value.
    [[nodiscard]] runtime::Value modelValue_() const;
    [[nodiscard]] runtime::Ref<mappings::FinTypedGamepadMapping> createMappingForModel(FinGamepadModel value) const;

    // Null for -1 and below; otherwise the button of that raw id, made when missing.
    [[nodiscard]] FinGamepadButton* getButton(int32_t RawID);
    [[nodiscard]] double get_deadZone() const;

    [[nodiscard]] double getAxisValue(int32_t RawID) const;
    [[nodiscard]] double getAxis(int32_t ID) const;
    [[nodiscard]] double getAnalogAxisValueIndependent(int32_t RawID) const;
    [[nodiscard]] double getAnalogAxisValueCircular(const FinTypedGamepadAnalogStick* stick, int32_t RawID) const;
    [[nodiscard]] double getAnalogXAxisValue(const FinTypedGamepadAnalogStick* stick) const;
    [[nodiscard]] double getAnalogYAxisValue(const FinTypedGamepadAnalogStick* stick) const;
    [[nodiscard]] double getYAxisRaw(const FinTypedGamepadAnalogStick* stick) const { return getAnalogYAxisValue(stick); }
    [[nodiscard]] bool isAxisForAnalogStick(int32_t RawID) const;

    [[nodiscard]] bool anyButton(int32_t state = FinInputState::PRESSED) const;
    [[nodiscard]] bool anyInput() const;
    // Whether the button of a logical id has `state`; -2 asks any button, -1 no button. Never makes a button.
    [[nodiscard]] bool hasState(int32_t ID, int32_t state) const;

    void handleAxisMove(int32_t RawID, double value, double previous);
    void handleAxisMoveSub(const FinTypedGamepadAnalogStick* stick, int32_t RawID, double value, double previous,
                           double direction = 1);

    int32_t id;
    FinGamepadModel model = FinGamepadModel::XINPUT;
    FinGamepadModel detectedModel = FinGamepadModel::XINPUT;
    runtime::Ref<mappings::FinTypedGamepadMapping> mapping;
    bool connected = true;
    runtime::Nullable<FinGamepadAttachment> attachment;
    FinGamepadDeadZoneMode deadZoneMode = FinGamepadDeadZoneMode::INDEPENDENT_AXES;
    runtime::Ref<lists::FinGamepadButtonList> pressed;
    runtime::Ref<lists::FinGamepadButtonList> released;
    runtime::Ref<lists::FinGamepadButtonList> justPressed;
    runtime::Ref<lists::FinGamepadButtonList> justReleased;
    runtime::Ref<lists::FinGamepadAnalogList> analog;
    runtime::Ref<lists::FinGamepadMotionValueList> motion;
    runtime::Ref<lists::FinGamepadPointerValueList> pointer;
    // Null after destroy, like `buttons`; a destroyed gamepad answers as one without input.
    runtime::Nullable<std::vector<double>> axis;
    // The manager owns its gamepads.
    runtime::Weak<FinGamepadManager> manager;
    double _deadZone = 0.15;
    runtime::Ref<heron::ui::GameInputDevice> _device;
    runtime::Nullable<std::vector<runtime::Ref<FinGamepadButton>>> buttons;

private:
    [[nodiscard]] const FinTypedGamepadAnalogStick* stickOfAxis(int32_t RawID) const;
};

}  // namespace finch::input::gamepad
