#include "wren/_internal/backend/native/RenderEventInfo.h"

#include "wren/_internal/backend/native/EventInfoFields.h"

namespace wren::_internal::backend::native {

RenderEventInfo::RenderEventInfo(int32_t type)
    : type(type) {}

runtime::Ref<RenderEventInfo> RenderEventInfo::clone() const {
    return runtime::make<RenderEventInfo>(type);
}

void RenderEventInfo::setField(std::string_view name, const runtime::Value& value) {
    if (name == "type") {
        type = value.toInt32();
        return;
    }
    EventInfoFields::invalid(name);
}

runtime::Value RenderEventInfo::field(std::string_view name) const {
    if (name == "type") return runtime::Value(type);
    EventInfoFields::invalid(name);
}

}  // namespace wren::_internal::backend::native
