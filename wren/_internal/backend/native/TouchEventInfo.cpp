#include "wren/_internal/backend/native/TouchEventInfo.h"

#include "wren/_internal/backend/native/EventInfoFields.h"

namespace wren::_internal::backend::native {

TouchEventInfo::TouchEventInfo(int32_t type, double x, double y, int32_t id, double dx, double dy, double pressure, int32_t device)
    : type(type), x(x), y(y), id(id), dx(dx), dy(dy), pressure(pressure), device(device) {}

runtime::Ref<TouchEventInfo> TouchEventInfo::clone() const {
    return runtime::make<TouchEventInfo>(type, x, y, id, dx, dy, pressure, device);
}

void TouchEventInfo::setField(std::string_view name, const runtime::Value& value) {
    if (name == "type") {
        type = value.toInt32();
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
    if (name == "id") {
        id = value.toInt32();
        return;
    }
    if (name == "dx") {
        dx = value.toFloat();
        return;
    }
    if (name == "dy") {
        dy = value.toFloat();
        return;
    }
    if (name == "pressure") {
        pressure = value.toFloat();
        return;
    }
    if (name == "device") {
        device = value.toInt32();
        return;
    }
    EventInfoFields::invalid(name);
}

runtime::Value TouchEventInfo::field(std::string_view name) const {
    if (name == "type") return runtime::Value(type);
    if (name == "x") return runtime::Value(x);
    if (name == "y") return runtime::Value(y);
    if (name == "id") return runtime::Value(id);
    if (name == "dx") return runtime::Value(dx);
    if (name == "dy") return runtime::Value(dy);
    if (name == "pressure") return runtime::Value(pressure);
    if (name == "device") return runtime::Value(device);
    EventInfoFields::invalid(name);
}

}  // namespace wren::_internal::backend::native
