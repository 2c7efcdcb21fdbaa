#include "native/gamepad/Devices.h"

#include <map>
#include <string>

#include "native/app/Sdl.h"
#include "runtime/NativeEntry.h"

namespace native::gamepad {

namespace {
namespace devices_detail {

std::map<int32_t, SDL_GameController*>& controllers() {
    static std::map<int32_t, SDL_GameController*> open;
    return open;
}
std::map<int32_t, SDL_Joystick*>& joysticks() {
    static std::map<int32_t, SDL_Joystick*> open;
    return open;
}

}  // namespace devices_detail
}  // namespace

std::optional<int32_t> openController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        runtime::native::reportFailure("Could not open game controller " + std::to_string(deviceIndex) + ": " +
                                       SDL_GetError());
        return std::nullopt;
    }
    int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    auto& open = devices_detail::controllers();
    if (auto it = open.find(id); it != open.end()) {
        SDL_GameControllerClose(controller);  // already open: SDL counted a second reference
        return id;
    }
    open[id] = controller;
    return id;
}

std::optional<int32_t> openJoystick(int deviceIndex) {
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) {
        runtime::native::reportFailure("Could not open joystick " + std::to_string(deviceIndex) + ": " + SDL_GetError());
        return std::nullopt;
    }
    int32_t id = SDL_JoystickInstanceID(joystick);
    auto& open = devices_detail::joysticks();
    if (open.count(id)) {
        SDL_JoystickClose(joystick);
        return id;
    }
    open[id] = joystick;
    return id;
}

bool closeController(int32_t instanceId) {
    auto& open = devices_detail::controllers();
    auto it = open.find(instanceId);
    if (it == open.end()) return false;
    SDL_GameControllerClose(it->second);
    open.erase(it);
    return true;
}

bool closeJoystick(int32_t instanceId) {
    auto& open = devices_detail::joysticks();
    auto it = open.find(instanceId);
    if (it == open.end()) return false;
    SDL_JoystickClose(it->second);
    open.erase(it);
    return true;
}

bool isOpenController(int32_t instanceId) { return devices_detail::controllers().count(instanceId) > 0; }
bool isOpenJoystick(int32_t instanceId) { return devices_detail::joysticks().count(instanceId) > 0; }

namespace {
namespace devices_entries_detail {

void gamepadAddMappings(const runtime::Value& mappings) {
    auto* list = mappings.asArray();
    if (!list) return;
    app::ensureSdl();
    for (const auto& item : list->items) {
        if (item.isString()) SDL_GameControllerAddMapping(item.asString().c_str());
    }
}

runtime::Value gamepadGetDeviceGuid(int32_t id) {
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
    if (!joystick) return {};
    char text[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), text, sizeof text);
    return runtime::Value(std::string(text));
}

runtime::Value gamepadGetDeviceName(int32_t id) {
    const char* name = nullptr;
    if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(id)) {
        name = SDL_GameControllerName(controller);
    } else if (SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id)) {
        name = SDL_JoystickName(joystick);
    }
    return name ? runtime::Value(std::string(name)) : runtime::Value();
}

NATIVE_ENTRY(wren_gamepad_add_mappings, gamepadAddMappings);
NATIVE_ENTRY(wren_gamepad_get_device_guid, gamepadGetDeviceGuid);
NATIVE_ENTRY(wren_gamepad_get_device_name, gamepadGetDeviceName);

}  // namespace devices_entries_detail
}  // namespace

}  // namespace native::gamepad
