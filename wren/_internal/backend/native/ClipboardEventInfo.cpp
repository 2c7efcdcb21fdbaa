#include "wren/_internal/backend/native/ClipboardEventInfo.h"

#include "wren/_internal/backend/native/EventInfoFields.h"

namespace wren::_internal::backend::native {

ClipboardEventInfo::ClipboardEventInfo(int32_t type)
    : type(type) {}

runtime::Ref<ClipboardEventInfo> ClipboardEventInfo::clone() const {
    return runtime::make<ClipboardEventInfo>(type);
}

void ClipboardEventInfo::setField(std::string_view name, const runtime::Value& value) {
    if (name == "type") {
        type = value.toInt32();
        return;
    }
    EventInfoFields::invalid(name);
}

runtime::Value ClipboardEventInfo::field(std::string_view name) const {
    if (name == "type") return runtime::Value(type);
    EventInfoFields::invalid(name);
}

}  // namespace wren::_internal::backend::native
