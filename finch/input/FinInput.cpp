#include "finch/input/FinInput.h"

#include "runtime/ClassInfo.h"

namespace finch::input {

void FinInput::update() {
    if (releaseHeld_ && last == FinInputState::JUST_PRESSED) release();
    if (last == FinInputState::JUST_RELEASED && current == FinInputState::JUST_RELEASED) {
        current = FinInputState::RELEASED;
        last = FinInputState::RELEASED;
    } else if (last == FinInputState::JUST_PRESSED && current == FinInputState::JUST_PRESSED) {
        current = FinInputState::PRESSED;
        last = FinInputState::PRESSED;
    } else {
        last = current;
    }
}

bool FinInput::hasState(int32_t state) const {
    switch (state) {
        case FinInputState::JUST_RELEASED: return current == FinInputState::JUST_RELEASED;
        case FinInputState::RELEASED:
            return current == FinInputState::RELEASED || current == FinInputState::JUST_RELEASED;
        case FinInputState::PRESSED: return get_pressed();
        case FinInputState::JUST_PRESSED: return current == FinInputState::JUST_PRESSED;
        default: return false;
    }
}

}  // namespace finch::input

RUNTIME_REGISTER_CLASS(finch::input::FinInput, "finch.input.FinInput", runtime::Object) {
    using finch::input::FinInput;
    using runtime::Value;
    c.field("ID", &FinInput::ID);
    c.field("justReleased", [](FinInput& i) { return Value(i.get_justReleased()); });
    c.field("pressed", [](FinInput& i) { return Value(i.get_pressed()); });
    c.field("justPressed", [](FinInput& i) { return Value(i.get_justPressed()); });
    c.property("justReleased", &FinInput::get_justReleased, nullptr);
    c.property("pressed", &FinInput::get_pressed, nullptr);
    c.property("justPressed", &FinInput::get_justPressed, nullptr);
    c.field("current", &FinInput::current).field("last", &FinInput::last);
    c.method("press", &FinInput::press).method("release", &FinInput::release).method("reset", &FinInput::reset);
    c.method("update", &FinInput::update).method("hasState", &FinInput::hasState);
    c.method("get_pressed", &FinInput::get_pressed).method("get_justPressed", &FinInput::get_justPressed);
    c.method("get_justReleased", &FinInput::get_justReleased);
    c.constructor([](runtime::Args a) { return runtime::make<FinInput>(runtime::arg<Value>(a, 0)); });
}
