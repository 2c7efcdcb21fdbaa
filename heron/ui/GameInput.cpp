#include "heron/ui/GameInput.h"

#include "heron/events/GameInputEvent.h"
#include "runtime/ClassInfo.h"
#include "runtime/ObjectMap.h"
#include "wren/_internal/backend/native/NativeCFFI.h"

RUNTIME_REGISTER_CLASS(heron::ui::GameInput, "heron.ui.GameInput", heron::events::EventDispatcher) {
    using heron::ui::GameInput;
    c.staticField("numDevices", &GameInput::numDevices)
        .staticField("__deviceList", &GameInput::__deviceList)
        .staticField("__instances", &GameInput::__instances)
        // Keyed by the gamepad object, in connection order.
        .staticField(
            "__devices",
            [] {
                auto map = runtime::make<runtime::ObjectMap>();
                for (const auto& [pad, device] : GameInput::__devices) map->set(runtime::Value(pad), runtime::Value(device));
                return runtime::Value(map);
            },
            [](const runtime::Value& value) {
                GameInput::__devices.clear();
                if (auto map = value.as<runtime::ObjectMap>()) {
                    for (const auto& [pad, device] : map->entries())
                        GameInput::__devices.emplace_back(pad.as<wren::ui::Gamepad>(), device.as<heron::ui::GameInputDevice>());
                }
            })
        .staticMethod("getDeviceAt", &GameInput::getDeviceAt)
        .staticMethod("__getDevice", &GameInput::__getDevice, runtime::mayBeNull<0>)
        .staticMethod("__onGamepadConnect", &GameInput::__onGamepadConnect, runtime::mayBeNull<0>)
        .staticMethod("__onGamepadDisconnect", &GameInput::__onGamepadDisconnect, runtime::mayBeNull<0>)
        .staticMethod("__onGamepadAxisMove", &GameInput::__onGamepadAxisMove, runtime::mayBeNull<0>)
        .staticMethod("__onGamepadButtonDown", &GameInput::__onGamepadButtonDown, runtime::mayBeNull<0>)
        .staticMethod("__onGamepadButtonUp", &GameInput::__onGamepadButtonUp, runtime::mayBeNull<0>);
    c.constructor([](runtime::Args) { return runtime::make<GameInput>(); });
}

namespace heron::ui {

using wren::_internal::backend::native::NativeCFFI;

int32_t GameInput::numDevices = 0;
std::vector<runtime::Ref<GameInputDevice>> GameInput::__deviceList;
std::vector<runtime::Ref<GameInput>> GameInput::__instances;
std::vector<std::pair<runtime::Ref<wren::ui::Gamepad>, runtime::Ref<GameInputDevice>>> GameInput::__devices;

GameInput::GameInput() { __instances.push_back(runtime::Ref<GameInput>(this)); }

void GameInput::addEventListener(const std::string& type, const events::EventListener& listener, bool useCapture,
                                 int32_t priority, bool useWeakReference) {
    EventDispatcher::addEventListener(type, listener, useCapture, priority, useWeakReference);
    if (type != "deviceAdded") return;
    for (size_t i = 0; i < __deviceList.size(); ++i) {
        auto event = runtime::make<events::GameInputEvent>("deviceAdded", true, false, __deviceList[i]);
        dispatchEvent(*event);
    }
}

runtime::Ref<GameInputDevice> GameInput::getDeviceAt(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= __deviceList.size()) return nullptr;
    return __deviceList[static_cast<size_t>(index)];
}

runtime::Ref<GameInputDevice> GameInput::__getDevice(const runtime::Ref<wren::ui::Gamepad>& gamepad) {
    if (!gamepad) return nullptr;
    for (const auto& [pad, device] : __devices) {
        if (pad == gamepad) return device;
    }
    NativeCFFI::__init();
    auto device = runtime::make<GameInputDevice>(NativeCFFI::wren_gamepad_get_device_guid(gamepad->id).toString(),
                                                 NativeCFFI::wren_gamepad_get_device_name(gamepad->id).toString());
    __deviceList.push_back(device);
    __devices.emplace_back(gamepad, device);
    numDevices = static_cast<int32_t>(__deviceList.size());
    return device;
}

void GameInput::announce_(const char* type, const runtime::Ref<GameInputDevice>& device) {
    // A GameInput made by a listener hears of this device too: the length is read each time.
    for (size_t i = 0; i < __instances.size(); ++i) {
        auto event = runtime::make<events::GameInputEvent>(type, true, false, device);
        runtime::Ref<GameInput> instance = __instances[i];
        instance->dispatchEvent(*event);
    }
}

void GameInput::__onGamepadConnect(const runtime::Ref<wren::ui::Gamepad>& gamepad) {
    auto device = __getDevice(gamepad);
    if (!device) return;
    announce_("deviceAdded", device);
}

void GameInput::__onGamepadDisconnect(const runtime::Ref<wren::ui::Gamepad>& gamepad) {
    auto it = std::find_if(__devices.begin(), __devices.end(), [&](const auto& entry) { return entry.first == gamepad; });
    if (!gamepad || it == __devices.end()) return;
    runtime::Ref<GameInputDevice> device = it->second;
    __devices.erase(it);
    if (auto at = std::find(__deviceList.begin(), __deviceList.end(), device); at != __deviceList.end())
        __deviceList.erase(at);
    numDevices = static_cast<int32_t>(__deviceList.size());
    announce_("deviceRemoved", device);
}

void GameInput::report_(const runtime::Ref<wren::ui::Gamepad>& gamepad, bool axis, int32_t index, double value) {
    auto device = __getDevice(gamepad);
    if (!device || !device->enabled) return;
    auto& controls = axis ? device->__axis : device->__button;
    runtime::Ref<GameInputControl> control;
    if (auto it = controls.find(index); it != controls.end()) {
        control = it->second;
    } else {
        control = runtime::make<GameInputControl>(device.get(),
                                                  std::string(axis ? "AXIS_" : "BUTTON_") + "UNKNOWN (" +
                                                      std::to_string(index) + ")",
                                                  axis ? -1.0 : 0.0, 1.0, 0.0);
        controls[index] = control;
        device->__controls.push_back(control);
    }
    control->report_(value);
    auto change = runtime::make<events::Event>("change");
    control->dispatchEvent(*change);
}

void GameInput::__onGamepadAxisMove(const runtime::Ref<wren::ui::Gamepad>& gamepad, int32_t axis, double value) {
    report_(gamepad, true, axis, value);
}

void GameInput::__onGamepadButtonDown(const runtime::Ref<wren::ui::Gamepad>& gamepad, int32_t button) {
    report_(gamepad, false, button, 1);
}

void GameInput::__onGamepadButtonUp(const runtime::Ref<wren::ui::Gamepad>& gamepad, int32_t button) {
    report_(gamepad, false, button, 0);
}

}  // namespace heron::ui
