#include "source/Ctrl.h"

#include <initializer_list>

#include "finch/FinG.h"
#include "finch/input/FinInputState.h"
#include "finch/input/gamepad/FinGamepadInputID.h"
#include "finch/input/keyboard/FinKey.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(Ctrl, "Ctrl", runtime::Object) {
    c.staticField("actions", &Ctrl::actions);
    c.staticField("moveLeft", &Ctrl::moveLeft).staticField("moveRight", &Ctrl::moveRight);
    c.staticField("aimUp", &Ctrl::aimUp).staticField("aimDown", &Ctrl::aimDown).staticField("jump", &Ctrl::jump);
    c.staticField("chargeStart", &Ctrl::chargeStart).staticField("charging", &Ctrl::charging);
    c.staticField("fire", &Ctrl::fire).staticField("menu", &Ctrl::menu);
    c.staticMethod("init", 0, [](runtime::Args) {
        Ctrl::init();
        return runtime::Value();
    });
}

namespace {
namespace ctrl_detail {

using finch::input::FinInputState;
using finch::input::keyboard::FinKey;

void bind(Ctrl::Action& field, std::initializer_list<int32_t> keys, std::initializer_list<int32_t> padIDs,
          int32_t trigger) {
    field = runtime::make<finch::input::actions::FinActionDigital>();
    for (int32_t key : keys) field->addKey(key, trigger);
    for (int32_t id : padIDs) field->addGamepad(id, trigger);
    Ctrl::actions->addAction(field);
}

}  // namespace ctrl_detail
}  // namespace

void Ctrl::init() {
    using namespace ctrl_detail;
    namespace pad = finch::input::gamepad::FinGamepadInputID;
    if (actions) return;
    actions = runtime::make<finch::input::actions::FinActionManager>();
    finch::FinG::inputs->addInput(actions);
    // The actions stay bound for the whole run, across every screen.
    actions->resetOnStateSwitch = finch::input::actions::ResetPolicy::NONE;
    // 16 names no control on the pads the game knows: that input never fires.
    constexpr int32_t unnamed16 = 16;
    const std::initializer_list<int32_t> firePad = {pad::A, pad::B, unnamed16, pad::RIGHT_TRIGGER, pad::RIGHT_SHOULDER};
    bind(moveLeft, {FinKey::LEFT, FinKey::A}, {pad::DPAD_LEFT, pad::LEFT_STICK_DIGITAL_LEFT}, FinInputState::PRESSED);
    bind(moveRight, {FinKey::RIGHT, FinKey::D}, {pad::DPAD_RIGHT, pad::LEFT_STICK_DIGITAL_RIGHT},
         FinInputState::PRESSED);
    bind(aimUp, {FinKey::UP, FinKey::W}, {pad::DPAD_UP, pad::RIGHT_STICK_DIGITAL_UP}, FinInputState::PRESSED);
    bind(aimDown, {FinKey::DOWN, FinKey::S}, {pad::DPAD_DOWN, pad::RIGHT_STICK_DIGITAL_DOWN}, FinInputState::PRESSED);
    bind(jump, {FinKey::Z, FinKey::J}, {pad::Y, pad::X}, FinInputState::PRESSED);
    bind(chargeStart, {FinKey::X, FinKey::K}, firePad, FinInputState::JUST_PRESSED);
    bind(charging, {FinKey::X, FinKey::K}, firePad, FinInputState::PRESSED);
    bind(fire, {FinKey::X, FinKey::K}, firePad, FinInputState::JUST_RELEASED);
    bind(menu, {FinKey::ESCAPE}, {pad::START}, FinInputState::JUST_PRESSED);
}
