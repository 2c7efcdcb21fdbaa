// The framework's gamepad input manager (`FinG.gamepads`): it listens on the display layer's
// game-input registry, gives each device a gamepad of the model its name suggests under a small
// id, updates and resets them, and announces connections and disconnections.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finch/input/FinInputState.h"
#include "finch/input/IFinInputManager.h"
#include "finch/input/gamepad/FinGamepad.h"
#include "finch/input/gamepad/FinGamepadEnums.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "heron/events/EventDispatcher.h"
#include "heron/ui/GameInput.h"
#include "heron/ui/GameInputDevice.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::input::gamepad {

class FinGamepadManager : public runtime::Object, public IFinInputManager {
    RUNTIME_CLASS(FinGamepadManager);

    FinGamepadManager();
    ~FinGamepadManager() override;

    void addGamepad(const runtime::Ref<heron::ui::GameInputDevice>& device);
    runtime::Ref<FinGamepad> createByID(int32_t id, std::optional<FinGamepadModel> model = std::nullopt);
    void removeByID(int32_t id);
    void removeGamepad(const runtime::Ref<heron::ui::GameInputDevice>& device);
    // The id a new device takes: its own gamepad's when it has one, else the first free one.
    [[nodiscard]] int32_t findGamepadIndex(const runtime::Ref<heron::ui::GameInputDevice>& device) const;
    [[nodiscard]] static FinGamepadModel getModelFromDeviceName(const std::optional<std::string>& name);

    [[nodiscard]] runtime::Ref<FinGamepad> getFirstActiveGamepad() const;
    [[nodiscard]] int32_t getFirstActiveGamepadID() const;
    [[nodiscard]] bool anyHasState(int32_t id, int32_t state) const;

    void onDeviceAdded(heron::events::Event& event);
    void onDeviceRemoved(heron::events::Event& event);

    void update() override;
    void reset() override;
    void onFocus() override {}
    void onFocusLost() override { reset(); }
    void destroy() override;

    runtime::Ref<FinGamepad> firstActive;
    runtime::Ref<FinGamepad> lastActive;
    runtime::Nullable<double> globalDeadZone;
    runtime::Ref<util::_FinSignal::FinSignal1> deviceConnected;
    runtime::Ref<util::_FinSignal::FinSignal1> deviceDisconnected;
    FinGamepadAcceptMode acceptMode = FinGamepadAcceptMode::BOTTOM;
    // Null after destroy; a destroyed manager answers as one without gamepads.
    runtime::Nullable<std::vector<runtime::Ref<FinGamepad>>> _gamepads;
    std::vector<runtime::Ref<FinGamepad>> _activeGamepads;

    // The registry a new manager listens on; a caller by name may replace it.
    [[nodiscard]] static runtime::Ref<heron::ui::GameInput>& _gameInput();

private:
    // Where this manager's listeners are: `_gameInput` may have been replaced since they were added.
    runtime::Ref<heron::ui::GameInput> listenedOn_;
    // Takes this manager's listeners off the registry, as its end does.
    void leaveRegistry_();
    heron::events::EventListener addedListener_;
    heron::events::EventListener removedListener_;
};

}  // namespace finch::input::gamepad
