#include "wren/_internal/backend/native/SensorEventInfo.h"

#include "wren/_internal/backend/native/EventInfoFields.h"

namespace wren::_internal::backend::native {

SensorEventInfo::SensorEventInfo(int32_t type, int32_t id, double x, double y, double z)
    : type(type), id(id), x(x), y(y), z(z) {}

runtime::Ref<SensorEventInfo> SensorEventInfo::clone() const {
    return runtime::make<SensorEventInfo>(type, id, x, y, z);
}

void SensorEventInfo::setField(std::string_view name, const runtime::Value& value) {
    if (name == "type") {
        type = value.toInt32();
        return;
    }
    if (name == "id") {
        id = value.toInt32();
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
    if (name == "z") {
        z = value.toFloat();
        return;
    }
    EventInfoFields::invalid(name);
}

runtime::Value SensorEventInfo::field(std::string_view name) const {
    if (name == "type") return runtime::Value(type);
    if (name == "id") return runtime::Value(id);
    if (name == "x") return runtime::Value(x);
    if (name == "y") return runtime::Value(y);
    if (name == "z") return runtime::Value(z);
    EventInfoFields::invalid(name);
}

}  // namespace wren::_internal::backend::native
