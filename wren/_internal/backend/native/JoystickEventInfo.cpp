#include "wren/_internal/backend/native/JoystickEventInfo.h"

#include "wren/_internal/backend/native/EventInfoFields.h"

namespace wren::_internal::backend::native {

JoystickEventInfo::JoystickEventInfo(int32_t type, int32_t id, int32_t index, int32_t eventValue, double x, double y)
    : type(type), id(id), index(index), eventValue(eventValue), x(x), y(y) {}

runtime::Ref<JoystickEventInfo> JoystickEventInfo::clone() const {
    return runtime::make<JoystickEventInfo>(type, id, index, eventValue, x, y);
}

void JoystickEventInfo::setField(std::string_view name, const runtime::Value& value) {
    if (name == "type") {
        type = value.toInt32();
        return;
    }
    if (name == "id") {
        id = value.toInt32();
        return;
    }
    if (name == "index") {
        index = value.toInt32();
        return;
    }
    if (name == "eventValue") {
        eventValue = value.toInt32();
        return;
    }
    if (name == "x") {
        x = value.toFloat();
        return;
    }
    if (name == "y") {
        y = value.toFloat();
        return;
    }
    EventInfoFields::invalid(name);
}

runtime::Value JoystickEventInfo::field(std::string_view name) const {
    if (name == "type") return runtime::Value(type);
    if (name == "id") return runtime::Value(id);
    if (name == "index") return runtime::Value(index);
    if (name == "eventValue") return runtime::Value(eventValue);
    if (name == "x") return runtime::Value(x);
    if (name == "y") return runtime::Value(y);
    EventInfoFields::invalid(name);
}

}  // namespace wren::_internal::backend::native
