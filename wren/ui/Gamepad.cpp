#include "wren/ui/Gamepad.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"

namespace wren::ui {

std::map<int32_t, runtime::Ref<Gamepad>> Gamepad::devices;
runtime::Ref<app::_Event_wren_ui_Gamepad_Void> Gamepad::onConnect = runtime::make<app::_Event_wren_ui_Gamepad_Void>();

RUNTIME_REGISTER_CLASS(Gamepad, "wren.ui.Gamepad", runtime::Object) {
    c.field("connected", &Gamepad::connected)
        .field("id", &Gamepad::id)
        .field("onAxisMove", &Gamepad::onAxisMove)
        .field("onButtonDown", &Gamepad::onButtonDown)
        .field("onButtonUp", &Gamepad::onButtonUp)
        .field("onDisconnect", &Gamepad::onDisconnect)
        .staticField("onConnect", &Gamepad::onConnect)
        .staticField("devices", &Gamepad::devices)
        .constructor([](runtime::Args a) { return runtime::make<Gamepad>(runtime::argOr(a, 0, int32_t(0))); });
}

Gamepad::Gamepad(int32_t id)
    : id(id),
      onAxisMove(runtime::make<app::_Event_wren_ui_GamepadAxis_Float_Void>()),
      onButtonDown(runtime::make<app::_Event_wren_ui_GamepadButton_Void>()),
      onButtonUp(runtime::make<app::_Event_wren_ui_GamepadButton_Void>()),
      onDisconnect(runtime::make<app::_Event_Void_Void>()) {}

void Gamepad::__connect(int32_t id) {
    if (devices.contains(id)) return;
    auto gamepad = runtime::make<Gamepad>(id);
    devices[id] = gamepad;
    onConnect->dispatch(gamepad);
}

void Gamepad::__disconnect(int32_t id) {
    auto it = devices.find(id);
    if (it == devices.end()) return;
    runtime::Ref<Gamepad> gamepad = it->second;
    gamepad->connected = false;
    devices.erase(it);
    gamepad->onDisconnect->dispatch();
}

void Gamepad::addMappings(const std::vector<std::string>& mappings) {
    std::vector<runtime::Value> items(mappings.begin(), mappings.end());
    _internal::backend::native::NativeCFFI::wren_gamepad_add_mappings(runtime::Value::array(std::move(items)));
}

}  // namespace wren::ui
