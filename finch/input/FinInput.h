// The state of one key or button as a four-state machine. Device events call `press` and
// `releaseWhenSeen` between update steps; the owning manager calls `update` at the start of every
// step, so a "just" state is seen by game logic in exactly one step.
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
        // Up and down again before the held-back release was applied: still the one press.
        if (releaseHeld_) {
            releaseHeld_ = false;
            return;
        }
        last = current;
        current = get_pressed() ? FinInputState::PRESSED : FinInputState::JUST_PRESSED;
    }
    void release() {
        releaseHeld_ = false;
        last = current;
        current = get_pressed() ? FinInputState::JUST_RELEASED : FinInputState::RELEASED;
    }
    // A device's report that the input went up. A press that no update has shown yet keeps its
    // release back to the update after the one that shows it: a tap shorter than a step is then
    // seen as pressed and released in two steps running, instead of as a bare release.
    void releaseWhenSeen() {
        if (current == FinInputState::JUST_PRESSED && last != FinInputState::JUST_PRESSED) releaseHeld_ = true;
        else release();
    }
    void reset() {
        releaseHeld_ = false;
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

private:
    bool releaseHeld_ = false;
};

}  // namespace finch::input
