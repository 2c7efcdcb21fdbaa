// A connected joystick, found by its native device id in `devices` while it is connected. The
// native loop dispatches its axis, hat and button lists; `onConnect` announces every new one.
#pragma once

#include <cstdint>
#include <map>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/app/Event.h"

namespace wren::ui {

class Joystick : public runtime::Object {
    RUNTIME_CLASS(Joystick);

    explicit Joystick(int32_t id);

    // Registers and announces a new joystick; nothing for an id already present.
    static void __connect(int32_t id);
    // Marks the joystick disconnected, unregisters it, then dispatches its onDisconnect.
    static void __disconnect(int32_t id);

    bool connected = true;
    int32_t id = 0;
    runtime::Ref<app::_Event_Int_Float_Void> onAxisMove;
    runtime::Ref<app::_Event_Int_Void> onButtonDown;
    runtime::Ref<app::_Event_Int_Void> onButtonUp;
    runtime::Ref<app::_Event_Void_Void> onDisconnect;
    runtime::Ref<app::_Event_Int_wren_ui_JoystickHatPosition_Void> onHatMove;

    static std::map<int32_t, runtime::Ref<Joystick>> devices;
    static runtime::Ref<app::_Event_wren_ui_Joystick_Void> onConnect;
};

}  // namespace wren::ui
