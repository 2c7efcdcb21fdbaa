#include "heron/ui/GameInputControl.h"

#include "heron/ui/GameInputDevice.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::ui::GameInputControl, "heron.ui.GameInputControl", heron::events::EventDispatcher) {
    using heron::ui::GameInputControl;
    c.field("device", &GameInputControl::device)
        .field("id", &GameInputControl::id)
        .field("maxValue", &GameInputControl::maxValue)
        .field("minValue", &GameInputControl::minValue)
        .field("value", &GameInputControl::value);
    c.constructor([](runtime::Args a) {
        using runtime::argOr;
        return runtime::make<GameInputControl>(runtime::arg<heron::ui::GameInputDevice*>(a, 0),
                                               runtime::arg<std::string>(a, 1), argOr(a, 2, 0.0), argOr(a, 3, 0.0),
                                               argOr(a, 4, 0.0));
    });
}

namespace heron::ui {

GameInputControl::GameInputControl(GameInputDevice* device, std::string id, double minValue, double maxValue,
                                   double value)
    : device(device), id(std::move(id)), maxValue(maxValue), minValue(minValue), value(value) {}

void GameInputControl::report_(double reported) {
    value = reported;
    if (reported != 0) unseen_ = reported;
}

double GameInputControl::valueForStep_() {
    const double seen = value != 0 ? value : unseen_;
    unseen_ = 0;
    return seen;
}

}  // namespace heron::ui
