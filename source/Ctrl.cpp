#include "source/Ctrl.h"

#include <initializer_list>

#include "finch/FinG.h"
#include "finch/input/FinInputState.h"
#include "finch/input/keyboard/FinKey.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(Ctrl, "Ctrl", runtime::Object) {
    c.staticField("actions", &Ctrl::actions);
    c.staticField("moveLeft", &Ctrl::moveLeft).staticField("moveRight", &Ctrl::moveRight);
    c.staticField("aimUp", &Ctrl::aimUp).staticField("aimDown", &Ctrl::aimDown).staticField("jump", &Ctrl::jump);
    c.staticField("chargeStart", &Ctrl::chargeStart).staticField("charging", &Ctrl::charging);
    c.staticField("fire", &Ctrl::fire).staticField("menu", &Ctrl::menu);
    c.staticMethod("init", [](runtime::Args) {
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
    if (actions) return;
    actions = runtime::make<finch::input::actions::FinActionManager>();
    finch::FinG::inputs->addInput(actions);
    // The actions stay bound for the whole run, across every screen.
    actions->resetOnStateSwitch = finch::input::actions::ResetPolicy::NONE;
    bind(moveLeft, {FinKey::LEFT, FinKey::A}, {13, 37}, FinInputState::PRESSED);
    bind(moveRight, {FinKey::RIGHT, FinKey::D}, {14, 35}, FinInputState::PRESSED);
    bind(aimUp, {FinKey::UP, FinKey::W}, {11, 38}, FinInputState::PRESSED);
    bind(aimDown, {FinKey::DOWN, FinKey::S}, {12, 40}, FinInputState::PRESSED);
    bind(jump, {FinKey::Z, FinKey::J}, {3, 2}, FinInputState::PRESSED);
    // 16 names no control on the pads the game knows: that input never fires.
    bind(chargeStart, {FinKey::X, FinKey::K}, {0, 1, 16, 18, 5}, FinInputState::JUST_PRESSED);
    bind(charging, {FinKey::X, FinKey::K}, {0, 1, 16, 18, 5}, FinInputState::PRESSED);
    bind(fire, {FinKey::X, FinKey::K}, {0, 1, 16, 18, 5}, FinInputState::JUST_RELEASED);
    bind(menu, {FinKey::ESCAPE}, {7}, FinInputState::JUST_PRESSED);
}
