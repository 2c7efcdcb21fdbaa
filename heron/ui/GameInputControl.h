// One axis or button of a game-input device; its value follows the pad while the device is
// enabled, and each report dispatches "change" on it.
#pragma once

#include <string>

#include "heron/events/EventDispatcher.h"
#include "runtime/Weak.h"
#include "runtime/ClassDecl.h"

namespace heron::ui {

class GameInputDevice;

class GameInputControl : public events::EventDispatcher {
    RUNTIME_CLASS(GameInputControl);

    GameInputControl(GameInputDevice* device, std::string id, double minValue, double maxValue, double value = 0);

    // Weak: the device owns its controls, and a caller may keep a control after its device is gone.
    runtime::Weak<GameInputDevice> device;
    std::string id;
    double maxValue = 0;
    double minValue = 0;
    double value = 0;

    // A report of the device, which moves `value`.
    void report_(double reported);
    // `value` for a reader that looks once per step (the framework's gamepads). When the control
    // came back to rest since the previous look, after a report away from it, that report is the
    // answer: a button pressed and let go between two looks is seen down, then up at the next.
    [[nodiscard]] double valueForStep_();

private:
    double unseen_ = 0;
};

}  // namespace heron::ui
