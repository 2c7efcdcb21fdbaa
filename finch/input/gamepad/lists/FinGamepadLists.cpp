#include "finch/input/gamepad/lists/FinGamepadLists.h"

#include "finch/input/FinInputState.h"
#include "finch/input/gamepad/FinGamepad.h"
#include "runtime/ClassInfo.h"

namespace finch::input::gamepad::lists {

FinBaseGamepadList::FinBaseGamepadList(int32_t status, FinGamepad* gamepad) : status(status), gamepad(gamepad) {}
FinGamepadAnalogStateList::FinGamepadAnalogStateList(int32_t status, FinGamepad* gamepad) : gamepad(gamepad), status(status) {}
FinGamepadAnalogValueList::FinGamepadAnalogValueList(FinGamepad* gamepad) : gamepad(gamepad) {}
FinGamepadMotionValueList::FinGamepadMotionValueList(FinGamepad* gamepad) : gamepad(gamepad) {}
FinGamepadPointerValueList::FinGamepadPointerValueList(FinGamepad* gamepad) : gamepad(gamepad) {}

FinGamepadAnalogList::FinGamepadAnalogList(FinGamepad* gamepad)
    : value(runtime::make<FinGamepadAnalogValueList>(gamepad)),
      justMoved(runtime::make<FinGamepadAnalogStateList>(FinInputState::JUST_PRESSED, gamepad)),
      justReleased(runtime::make<FinGamepadAnalogStateList>(FinInputState::JUST_RELEASED, gamepad)) {}

bool FinBaseGamepadList::get_ANY() const {
    const FinGamepad* g = gamepad.get();
    return g && g->anyButton(status);
}

bool FinGamepadAnalogStateList::checkRaw(int32_t RawID, int32_t state) const {
    const FinGamepad* g = gamepad.get();
    if (!g || !g->buttons || RawID < 0 || RawID >= static_cast<int32_t>(g->buttons->size())) return false;
    const auto& button = (*g->buttons)[static_cast<size_t>(RawID)];
    return button && button->hasState(state);
}

bool FinGamepadAnalogStateList::checkX(int32_t ID) const {
    const FinGamepad* g = gamepad.get();
    const auto stick = g ? g->mapping->getAnalogStick(ID) : nullptr;
    return stick && checkRaw(stick->x, status);
}

bool FinGamepadAnalogStateList::checkY(int32_t ID) const {
    const FinGamepad* g = gamepad.get();
    const auto stick = g ? g->mapping->getAnalogStick(ID) : nullptr;
    return stick && checkRaw(stick->y, status);
}

bool FinGamepadAnalogStateList::checkXY(int32_t ID) const {
    const FinGamepad* g = gamepad.get();
    const auto stick = g ? g->mapping->getAnalogStick(ID) : nullptr;
    if (!stick) return false;
    const bool xs = checkRaw(stick->x, status);
    const bool ys = checkRaw(stick->y, status);
    if (xs && ys) return true;
    auto resting = [this](int32_t raw) {
        return checkRaw(raw, FinInputState::RELEASED) || checkRaw(raw, FinInputState::JUST_RELEASED);
    };
    if (xs && resting(stick->y)) return true;
    return ys && resting(stick->x);
}

double FinGamepadAnalogValueList::getAxis(int32_t ID) const {
    const FinGamepad* g = gamepad.get();
    return g ? g->getAxis(ID) : 0;
}

double FinGamepadAnalogValueList::getXAxis(int32_t ID) const {
    const FinGamepad* g = gamepad.get();
    return g ? g->getAnalogXAxisValue(g->mapping->getAnalogStick(ID).get()) : 0;
}

double FinGamepadAnalogValueList::getYAxis(int32_t ID) const {
    const FinGamepad* g = gamepad.get();
    return g ? g->getAnalogYAxisValue(g->mapping->getAnalogStick(ID).get()) : 0;
}

bool FinGamepadMotionValueList::get_isSupported() const {
    const FinGamepad* g = gamepad.get();
    return g && g->mapping->supportsMotion;
}

double FinGamepadMotionValueList::getAxis(int32_t ID) const { return get_isSupported() ? gamepad.get()->getAxis(ID) : 0; }

bool FinGamepadPointerValueList::get_isSupported() const {
    const FinGamepad* g = gamepad.get();
    return g && g->mapping->supportsPointer;
}

double FinGamepadPointerValueList::getAxis(int32_t ID) const { return get_isSupported() ? gamepad.get()->getAxis(ID) : 0; }

}  // namespace finch::input::gamepad::lists

namespace {
using runtime::Args;
using runtime::Value;
template <class L, class Builder>
void gamepadField(Builder& c) {
    c.field(
        "gamepad", [](L& l) { return Value(runtime::Ref<finch::input::gamepad::FinGamepad>(l.gamepad.get())); },
        [](L& l, const Value& v) { l.gamepad = v.as<finch::input::gamepad::FinGamepad>().get(); });
}
}  // namespace

RUNTIME_REGISTER_CLASS(finch::input::gamepad::lists::FinBaseGamepadList, "finch.input.gamepad.lists.FinBaseGamepadList",
                       runtime::Object) {
    using L = finch::input::gamepad::lists::FinBaseGamepadList;
    c.field("status", &L::status);
    gamepadField<L>(c);
    c.property("ANY", &L::get_ANY, nullptr);
    c.method("get_ANY", &L::get_ANY);
    c.constructor([](Args a) {
        return runtime::make<L>(runtime::argOr(a, 0, 0),
                                runtime::argOr<runtime::Ref<finch::input::gamepad::FinGamepad>>(a, 1, nullptr).get());
    });
}
RUNTIME_REGISTER_CLASS(finch::input::gamepad::lists::FinGamepadButtonList, "finch.input.gamepad.lists.FinGamepadButtonList",
                       finch::input::gamepad::lists::FinBaseGamepadList) {
    using L = finch::input::gamepad::lists::FinGamepadButtonList;
    c.constructor([](Args a) {
        return runtime::make<L>(runtime::argOr(a, 0, 0),
                                runtime::argOr<runtime::Ref<finch::input::gamepad::FinGamepad>>(a, 1, nullptr).get());
    });
}
RUNTIME_REGISTER_CLASS(finch::input::gamepad::lists::FinGamepadAnalogStateList,
                       "finch.input.gamepad.lists.FinGamepadAnalogStateList", runtime::Object) {
    using L = finch::input::gamepad::lists::FinGamepadAnalogStateList;
    gamepadField<L>(c);
    c.field("status", &L::status);
    c.method("checkRaw", &L::checkRaw).method("checkX", &L::checkX).method("checkY", &L::checkY).method("checkXY", &L::checkXY);
    c.property("LEFT_STICK", &L::get_LEFT_STICK, nullptr).property("LEFT_STICK_X", &L::get_LEFT_STICK_X, nullptr);
    c.property("LEFT_STICK_Y", &L::get_LEFT_STICK_Y, nullptr).property("RIGHT_STICK", &L::get_RIGHT_STICK, nullptr);
    c.property("RIGHT_STICK_X", &L::get_RIGHT_STICK_X, nullptr).property("RIGHT_STICK_Y", &L::get_RIGHT_STICK_Y, nullptr);
    c.method("get_LEFT_STICK", &L::get_LEFT_STICK).method("get_LEFT_STICK_X", &L::get_LEFT_STICK_X);
    c.method("get_LEFT_STICK_Y", &L::get_LEFT_STICK_Y).method("get_RIGHT_STICK", &L::get_RIGHT_STICK);
    c.method("get_RIGHT_STICK_X", &L::get_RIGHT_STICK_X).method("get_RIGHT_STICK_Y", &L::get_RIGHT_STICK_Y);
    c.constructor([](Args a) {
        return runtime::make<L>(runtime::argOr(a, 0, 0),
                                runtime::argOr<runtime::Ref<finch::input::gamepad::FinGamepad>>(a, 1, nullptr).get());
    });
}
RUNTIME_REGISTER_CLASS(finch::input::gamepad::lists::FinGamepadAnalogValueList,
                       "finch.input.gamepad.lists.FinGamepadAnalogValueList", runtime::Object) {
    using L = finch::input::gamepad::lists::FinGamepadAnalogValueList;
    gamepadField<L>(c);
    c.method("getAxis", &L::getAxis).method("getXAxis", &L::getXAxis).method("getYAxis", &L::getYAxis);
    c.property("LEFT_STICK_X", &L::get_LEFT_STICK_X, nullptr).property("LEFT_STICK_Y", &L::get_LEFT_STICK_Y, nullptr);
    c.property("RIGHT_STICK_X", &L::get_RIGHT_STICK_X, nullptr).property("RIGHT_STICK_Y", &L::get_RIGHT_STICK_Y, nullptr);
    c.property("LEFT_TRIGGER", &L::get_LEFT_TRIGGER, nullptr).property("RIGHT_TRIGGER", &L::get_RIGHT_TRIGGER, nullptr);
    c.property("POINTER_X", &L::get_POINTER_X, nullptr).property("POINTER_Y", &L::get_POINTER_Y, nullptr);
    c.method("get_LEFT_STICK_X", &L::get_LEFT_STICK_X).method("get_LEFT_STICK_Y", &L::get_LEFT_STICK_Y);
    c.method("get_RIGHT_STICK_X", &L::get_RIGHT_STICK_X).method("get_RIGHT_STICK_Y", &L::get_RIGHT_STICK_Y);
    c.method("get_LEFT_TRIGGER", &L::get_LEFT_TRIGGER).method("get_RIGHT_TRIGGER", &L::get_RIGHT_TRIGGER);
    c.method("get_POINTER_X", &L::get_POINTER_X).method("get_POINTER_Y", &L::get_POINTER_Y);
    c.constructor([](Args a) {
        return runtime::make<L>(runtime::argOr<runtime::Ref<finch::input::gamepad::FinGamepad>>(a, 0, nullptr).get());
    });
}
RUNTIME_REGISTER_CLASS(finch::input::gamepad::lists::FinGamepadAnalogList, "finch.input.gamepad.lists.FinGamepadAnalogList",
                       runtime::Object) {
    using L = finch::input::gamepad::lists::FinGamepadAnalogList;
    c.field("value", &L::value).field("justMoved", &L::justMoved).field("justReleased", &L::justReleased);
    c.constructor([](Args a) {
        return runtime::make<L>(runtime::argOr<runtime::Ref<finch::input::gamepad::FinGamepad>>(a, 0, nullptr).get());
    });
}
RUNTIME_REGISTER_CLASS(finch::input::gamepad::lists::FinGamepadMotionValueList,
                       "finch.input.gamepad.lists.FinGamepadMotionValueList", runtime::Object) {
    using L = finch::input::gamepad::lists::FinGamepadMotionValueList;
    gamepadField<L>(c);
    c.property("isSupported", &L::get_isSupported, nullptr).method("get_isSupported", &L::get_isSupported);
    c.method("getAxis", &L::getAxis);
    c.property("TILT_PITCH", &L::get_TILT_PITCH, nullptr).property("TILT_ROLL", &L::get_TILT_ROLL, nullptr);
    c.method("get_TILT_PITCH", &L::get_TILT_PITCH).method("get_TILT_ROLL", &L::get_TILT_ROLL);
    c.constructor([](Args a) {
        return runtime::make<L>(runtime::argOr<runtime::Ref<finch::input::gamepad::FinGamepad>>(a, 0, nullptr).get());
    });
}
RUNTIME_REGISTER_CLASS(finch::input::gamepad::lists::FinGamepadPointerValueList,
                       "finch.input.gamepad.lists.FinGamepadPointerValueList", runtime::Object) {
    using L = finch::input::gamepad::lists::FinGamepadPointerValueList;
    gamepadField<L>(c);
    c.property("isSupported", &L::get_isSupported, nullptr).method("get_isSupported", &L::get_isSupported);
    c.method("getAxis", &L::getAxis);
    c.property("X", &L::get_X, nullptr).property("Y", &L::get_Y, nullptr);
    c.method("get_X", &L::get_X).method("get_Y", &L::get_Y);
    c.constructor([](Args a) {
        return runtime::make<L>(runtime::argOr<runtime::Ref<finch::input::gamepad::FinGamepad>>(a, 0, nullptr).get());
    });
}
