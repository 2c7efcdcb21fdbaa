// A connected game controller, found by its native device id in `devices` while it is
// connected. The native loop dispatches its axis and button lists; `onConnect` announces every
// new controller. Name and GUID are asked of the native layer by id when needed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/app/Event.h"

namespace wren::ui {

class Gamepad : public runtime::Object {
    RUNTIME_CLASS(Gamepad);

    explicit Gamepad(int32_t id);

    // Registers and announces a new controller; nothing for an id already present.
    static void __connect(int32_t id);
    // Marks the controller disconnected, unregisters it, then dispatches its onDisconnect.
    static void __disconnect(int32_t id);
    // Hands controller mappings to the native layer as they are.
    static void addMappings(const std::vector<std::string>& mappings);

    bool connected = true;
    int32_t id = 0;
    runtime::Ref<app::_Event_wren_ui_GamepadAxis_Float_Void> onAxisMove;
    runtime::Ref<app::_Event_wren_ui_GamepadButton_Void> onButtonDown;
    runtime::Ref<app::_Event_wren_ui_GamepadButton_Void> onButtonUp;
    runtime::Ref<app::_Event_Void_Void> onDisconnect;

    static std::map<int32_t, runtime::Ref<Gamepad>> devices;
    static runtime::Ref<app::_Event_wren_ui_Gamepad_Void> onConnect;
};

}  // namespace wren::ui
