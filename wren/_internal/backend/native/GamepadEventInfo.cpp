#include "wren/_internal/backend/native/GamepadEventInfo.h"

#include "wren/_internal/backend/native/EventInfoFields.h"

namespace wren::_internal::backend::native {

GamepadEventInfo::GamepadEventInfo(int32_t type, int32_t id, int32_t button, int32_t axis, double axisValue)
    : type(type), id(id), button(button), axis(axis), axisValue(axisValue) {}

runtime::Ref<GamepadEventInfo> GamepadEventInfo::clone() const {
    return runtime::make<GamepadEventInfo>(type, id, button, axis, axisValue);
}

void GamepadEventInfo::setField(std::string_view name, const runtime::Value& value) {
    if (name == "type") {
        type = value.toInt32();
        return;
    }
    if (name == "id") {
        id = value.toInt32();
        return;
    }
    if (name == "button") {
        button = value.toInt32();
        return;
    }
    if (name == "axis") {
        axis = value.toInt32();
        return;
    }
    if (name == "axisValue") {
        axisValue = value.toFloat();
        return;
    }
    EventInfoFields::invalid(name);
}

runtime::Value GamepadEventInfo::field(std::string_view name) const {
    if (name == "type") return runtime::Value(type);
    if (name == "id") return runtime::Value(id);
    if (name == "button") return runtime::Value(button);
    if (name == "axis") return runtime::Value(axis);
    if (name == "axisValue") return runtime::Value(axisValue);
    EventInfoFields::invalid(name);
}

}  // namespace wren::_internal::backend::native
