#include "wren/app/Event.h"

#include "wren/graphics/RenderContext.h"
#include "wren/ui/Gamepad.h"
#include "wren/ui/Joystick.h"
#include "wren/ui/MouseWheelMode.h"
#include "wren/ui/Touch.h"
#include "wren/ui/Window.h"

namespace wren::app {

namespace {
namespace event_detail {

const bool registered = [] {
    _Event_Void_Void::registerClass("wren.app._Event_Void_Void");
    _Event_Int_Void::registerClass("wren.app._Event_Int_Void");
    _Event_String_Void::registerClass("wren.app._Event_String_Void");
    _Event_Dynamic_Void::registerClass("wren.app._Event_Dynamic_Void");
    _Event_wren_system_State_Void::registerClass("wren.app._Event_wren_system_State_Void");
    _Event_wren_ui_GamepadButton_Void::registerClass("wren.app._Event_wren_ui_GamepadButton_Void");
    _Event_Int_Int_Void::registerClass("wren.app._Event_Int_Int_Void");
    _Event_Int_Float_Void::registerClass("wren.app._Event_Int_Float_Void");
    _Event_Float_Float_Void::registerClass("wren.app._Event_Float_Float_Void");
    _Event_wren_ui_GamepadAxis_Float_Void::registerClass("wren.app._Event_wren_ui_GamepadAxis_Float_Void");
    _Event_Int_wren_ui_JoystickHatPosition_Void::registerClass("wren.app._Event_Int_wren_ui_JoystickHatPosition_Void");
    _Event_wren_ui_KeyCode_wren_ui_KeyModifier_Void::registerClass("wren.app._Event_wren_ui_KeyCode_wren_ui_KeyModifier_Void");
    _Event_String_Int_Int_Void::registerClass("wren.app._Event_String_Int_Int_Void");
    _Event_Float_Float_Int_Void::registerClass("wren.app._Event_Float_Float_Int_Void");
    _Event_Float_Float_wren_ui_MouseButton_Void::registerClass("wren.app._Event_Float_Float_wren_ui_MouseButton_Void");
    _Event_wren_graphics_RenderContext_Void::registerClass("wren.app._Event_wren_graphics_RenderContext_Void");
    _Event_wren_ui_Window_Void::registerClass("wren.app._Event_wren_ui_Window_Void");
    _Event_wren_ui_Gamepad_Void::registerClass("wren.app._Event_wren_ui_Gamepad_Void");
    _Event_wren_ui_Joystick_Void::registerClass("wren.app._Event_wren_ui_Joystick_Void");
    _Event_wren_ui_Touch_Void::registerClass("wren.app._Event_wren_ui_Touch_Void");
    _Event_Float_Float_wren_ui_MouseWheelMode_Void::registerClass("wren.app._Event_Float_Float_wren_ui_MouseWheelMode_Void");
    return true;
}();

}  // namespace event_detail
}  // namespace

}  // namespace wren::app
