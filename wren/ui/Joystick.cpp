#include "wren/ui/Joystick.h"

#include "runtime/ClassInfo.h"

namespace wren::ui {

std::map<int32_t, runtime::Ref<Joystick>> Joystick::devices;
runtime::Ref<app::_Event_wren_ui_Joystick_Void> Joystick::onConnect = runtime::make<app::_Event_wren_ui_Joystick_Void>();

RUNTIME_REGISTER_CLASS(Joystick, "wren.ui.Joystick", runtime::Object) {
    c.field("connected", &Joystick::connected)
        .field("id", &Joystick::id)
        .field("onAxisMove", &Joystick::onAxisMove)
        .field("onButtonDown", &Joystick::onButtonDown)
        .field("onButtonUp", &Joystick::onButtonUp)
        .field("onDisconnect", &Joystick::onDisconnect)
        .field("onHatMove", &Joystick::onHatMove)
        .staticField("onConnect", &Joystick::onConnect)
        .staticField("devices", &Joystick::devices)
        .constructor([](runtime::Args a) { return runtime::make<Joystick>(runtime::argOr(a, 0, int32_t(0))); });
}

Joystick::Joystick(int32_t id)
    : id(id),
      onAxisMove(runtime::make<app::_Event_Int_Float_Void>()),
      onButtonDown(runtime::make<app::_Event_Int_Void>()),
      onButtonUp(runtime::make<app::_Event_Int_Void>()),
      onDisconnect(runtime::make<app::_Event_Void_Void>()),
      onHatMove(runtime::make<app::_Event_Int_wren_ui_JoystickHatPosition_Void>()) {}

void Joystick::__connect(int32_t id) {
    if (devices.contains(id)) return;
    auto joystick = runtime::make<Joystick>(id);
    devices[id] = joystick;
    onConnect->dispatch(joystick);
}

void Joystick::__disconnect(int32_t id) {
    auto it = devices.find(id);
    if (it == devices.end()) return;
    runtime::Ref<Joystick> joystick = it->second;
    joystick->connected = false;
    devices.erase(it);
    joystick->onDisconnect->dispatch();
}

}  // namespace wren::ui
