// The display layer's game-controller front: a class-wide registry of the gamepads that the
// application layer reports, each presented as a GameInputDevice, and "deviceAdded" /
// "deviceRemoved" announced on every GameInput object. Input arrives only through the five static
// handlers that the stage calls. A listener added for "deviceAdded" hears of every device already
// registered at once.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "heron/events/EventDispatcher.h"
#include "heron/ui/GameInputDevice.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/ui/Gamepad.h"

namespace heron::ui {

class GameInput : public events::EventDispatcher {
    RUNTIME_CLASS(GameInput);

    GameInput();

    void addEventListener(const std::string& type, const events::EventListener& listener, bool useCapture = false,
                          int32_t priority = 0, bool useWeakReference = false) override;

    [[nodiscard]] static runtime::Ref<GameInputDevice> getDeviceAt(int32_t index);
    // The gamepad's device, registering the gamepad when it is new; null for null.
    static runtime::Ref<GameInputDevice> __getDevice(const runtime::Ref<wren::ui::Gamepad>& gamepad);
    static void __onGamepadConnect(const runtime::Ref<wren::ui::Gamepad>& gamepad);
    static void __onGamepadDisconnect(const runtime::Ref<wren::ui::Gamepad>& gamepad);
    static void __onGamepadAxisMove(const runtime::Ref<wren::ui::Gamepad>& gamepad, int32_t axis, double value);
    static void __onGamepadButtonDown(const runtime::Ref<wren::ui::Gamepad>& gamepad, int32_t button);
    static void __onGamepadButtonUp(const runtime::Ref<wren::ui::Gamepad>& gamepad, int32_t button);

    static int32_t numDevices;
    static std::vector<runtime::Ref<GameInputDevice>> __deviceList;
    static std::vector<runtime::Ref<GameInput>> __instances;
    // By gamepad identity.
    static std::vector<std::pair<runtime::Ref<wren::ui::Gamepad>, runtime::Ref<GameInputDevice>>> __devices;

private:
    static void report_(const runtime::Ref<wren::ui::Gamepad>& gamepad, bool axis, int32_t index, double value);
    static void announce_(const char* type, const runtime::Ref<GameInputDevice>& device);
};

}  // namespace heron::ui
