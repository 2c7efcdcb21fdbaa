#include "wren/_internal/backend/native/ApplicationEventInfo.h"

#include "wren/_internal/backend/native/EventInfoFields.h"

namespace wren::_internal::backend::native {

ApplicationEventInfo::ApplicationEventInfo(int32_t type, int32_t deltaTime)
    : type(type), deltaTime(deltaTime) {}

runtime::Ref<ApplicationEventInfo> ApplicationEventInfo::clone() const {
    return runtime::make<ApplicationEventInfo>(type, deltaTime);
}

void ApplicationEventInfo::setField(std::string_view name, const runtime::Value& value) {
    if (name == "type") {
        type = value.toInt32();
        return;
    }
    if (name == "deltaTime") {
        deltaTime = value.toInt32();
        return;
    }
    EventInfoFields::invalid(name);
}

runtime::Value ApplicationEventInfo::field(std::string_view name) const {
    if (name == "type") return runtime::Value(type);
    if (name == "deltaTime") return runtime::Value(deltaTime);
    EventInfoFields::invalid(name);
}

}  // namespace wren::_internal::backend::native
