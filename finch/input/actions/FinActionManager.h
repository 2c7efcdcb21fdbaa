// The game's input manager for actions: a list of action sets, a register of which set is
// activated for which device, an update of every active set's actions once per update step, a
// clean-up policy for state switches, and the gamepads' connections passed on as its own signals.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "finch/input/IFinInputManager.h"
#include "finch/input/actions/FinActionSet.h"
#include "finch/input/actions/FinInputDevice.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "runtime/ClassDecl.h"
#include "runtime/Enum.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"

namespace finch::input::gamepad {
class FinGamepad;
class FinGamepadManager;
}

namespace finch::input::actions {

// What a state switch does to the manager's sets.
enum class ResetPolicy : uint8_t { NONE = 0, ALL_SETS = 1, DEFAULT_SET_ONLY = 2 };
const runtime::EnumInfo& resetPolicyEnum();
RUNTIME_ENUM_OF(ResetPolicy, resetPolicyEnum)

namespace _FinActionManager {

// Set indices per device kind: −1 for none. The per-gamepad and per-handle lists grow with 0s when
// written past their end.
class ActionSetRegister : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(ActionSetRegister);

    ActionSetRegister();

    void activate(int32_t index, FinInputDevice device, int32_t deviceID = -2) { setActivate(index, device, deviceID, true); }
    void setActivate(int32_t index, FinInputDevice device, int32_t deviceID = -2, bool on = true);
    // A set is active afterwards exactly when some device kind's record names it.
    void markActiveSets(std::vector<runtime::Ref<FinActionSet>>& sets);
    void syncDevice(FinInputDevice device, std::vector<runtime::Ref<FinActionSet>>& sets);
    // Every entry equal to `index` becomes −1; with −1 every entry does.
    static void clearSetFromArray(int32_t index, std::optional<std::vector<int32_t>>& list);
    void update(std::vector<runtime::Ref<FinActionSet>>& sets);
    void updateSteamInputs(std::vector<runtime::Ref<FinActionSet>>&) {}
    void destroy() override;

    int32_t mouseSet = -1;
    int32_t keyboardSet = -1;
    int32_t gamepadAllSet = -1;
    int32_t steamControllerAllSet = -1;
    // Null after destroy.
    runtime::Nullable<std::vector<int32_t>> gamepadSets;
    runtime::Nullable<std::vector<int32_t>> steamControllerSets;
};

}  // namespace _FinActionManager

class FinActionManager : public runtime::Object, public IFinInputManager {
    RUNTIME_CLASS(FinActionManager);

    FinActionManager();
    ~FinActionManager() override;

    // Into the set at `index`; the first call on a manager without sets makes the "default" set
    // and activates it for the mouse, the keyboard and every gamepad.
    bool addAction(const runtime::Ref<FinAction>& action, int32_t index = 0);
    // The set's index, or −1 when it is listed already.
    int32_t addSet(const runtime::Ref<FinActionSet>& set);
    bool removeSet(const runtime::Ref<FinActionSet>& set, bool destroy = true);
    [[nodiscard]] FinActionSet* getSet(int32_t index) const;
    void activateSet(int32_t index, FinInputDevice device, int32_t deviceID);
    [[nodiscard]] FinActionSet* getSetActivatedForDevice(FinInputDevice device, int32_t deviceID = -1) const;
    void onChange();

    void update() override;
    void reset() override {}
    void onFocus() override {}
    void onFocusLost() override {}
    // Also leaves the gamepads' and the state switch's signals, whose handlers would otherwise
    // reach the dropped lists.
    void destroy() override;

    void onStateSwitched();
    void onDeviceConnected(const runtime::Ref<gamepad::FinGamepad>& gamepad);
    void onDeviceDisconnected(const runtime::Ref<gamepad::FinGamepad>& gamepad);
    void updateSteamControllers() {}
    void updateSteamOrigins() {}

    // Null after destroy.
    runtime::Nullable<std::vector<runtime::Ref<FinActionSet>>> sets;
    runtime::Ref<_FinActionManager::ActionSetRegister> register_;
    runtime::Ref<FinActionSet> defaultSet;
    runtime::Ref<util::_FinSignal::FinSignal3> deviceDisconnected;
    runtime::Ref<util::_FinSignal::FinSignal3> deviceConnected;
    runtime::Ref<util::_FinSignal::FinSignal1> inputsChanged;
    ResetPolicy resetOnStateSwitch = ResetPolicy::DEFAULT_SET_ONLY;

private:
    void leaveSignals_();
    util::_FinSignal::FinSignal1::Listener connectedListener_;
    util::_FinSignal::FinSignal1::Listener disconnectedListener_;
    util::_FinSignal::FinSignal0::Listener stateSwitchListener_;
    runtime::Weak<gamepad::FinGamepadManager> gamepads_;
    bool listening_ = false;
};

}  // namespace finch::input::actions
