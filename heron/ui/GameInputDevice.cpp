#include "heron/ui/GameInputDevice.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::ui::GameInputDevice, "heron.ui.GameInputDevice", runtime::Object) {
    using heron::ui::GameInputDevice;
    c.field("enabled", &GameInputDevice::enabled)
        .field("id", &GameInputDevice::id)
        .field("name", &GameInputDevice::name)
        .field("__controls", &GameInputDevice::__controls)
        .field("__axis", &GameInputDevice::__axis)
        .field("__button", &GameInputDevice::__button)
        .property("numControls", &GameInputDevice::get_numControls, nullptr)
        .method("get_numControls", &GameInputDevice::get_numControls)
        .method("getControlAt", &GameInputDevice::getControlAt);
    c.constructor([](runtime::Args a) {
        return runtime::make<GameInputDevice>(runtime::arg<std::string>(a, 0), runtime::arg<std::string>(a, 1));
    });
}

namespace heron::ui {

GameInputDevice::GameInputDevice(std::string id, std::string name) : id(std::move(id)), name(std::move(name)) {
    for (int32_t i = 0; i < 6; ++i) {
        auto control = runtime::make<GameInputControl>(this, "AXIS_" + std::to_string(i), -1, 1, 0);
        __axis[i] = control;
        __controls.push_back(control);
    }
    for (int32_t i = 0; i < 15; ++i) {
        auto control = runtime::make<GameInputControl>(this, "BUTTON_" + std::to_string(i), 0, 1, 0);
        __button[i] = control;
        __controls.push_back(control);
    }
}

runtime::Ref<GameInputControl> GameInputDevice::getControlAt(int32_t i) const {
    if (i < 0 || i >= get_numControls()) return nullptr;
    return __controls[static_cast<size_t>(i)];
}

}  // namespace heron::ui
