// The state of one key or button as a four-state machine. Device events call `press` and
// `release` between update steps; the owning manager calls `update` at the start of every step,
// so a "just" state is seen by game logic in exactly one step.
#pragma once

#include <cstdint>

#include "finch/input/FinInputState.h"
#include "finch/input/IFinInput.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace finch::input {

class FinInput : public runtime::Object, public IFinInput {
    RUNTIME_CLASS(FinInput);

    explicit FinInput(runtime::Value ID = runtime::Value()) : ID(std::move(ID)) {}

    void press() {
        last = current;
        current = get_pressed() ? FinInputState::PRESSED : FinInputState::JUST_PRESSED;
    }
    void release() {
        last = current;
        current = get_pressed() ? FinInputState::JUST_RELEASED : FinInputState::RELEASED;
    }
    void reset() {
        current = FinInputState::RELEASED;
        last = FinInputState::RELEASED;
    }
    virtual void update();
    [[nodiscard]] bool hasState(int32_t state) const;

    [[nodiscard]] bool get_justReleased() const override { return current == FinInputState::JUST_RELEASED; }
    [[nodiscard]] bool get_pressed() const override {
        return current == FinInputState::PRESSED || current == FinInputState::JUST_PRESSED;
    }
    [[nodiscard]] bool get_justPressed() const override { return current == FinInputState::JUST_PRESSED; }

    runtime::Value ID;
    int32_t current = FinInputState::RELEASED;
    int32_t last = FinInputState::RELEASED;
};

}  // namespace finch::input
