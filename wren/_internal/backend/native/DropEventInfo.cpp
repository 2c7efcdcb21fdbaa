#include "wren/_internal/backend/native/DropEventInfo.h"

#include "wren/_internal/backend/native/EventInfoFields.h"

namespace wren::_internal::backend::native {

DropEventInfo::DropEventInfo(int32_t type, std::optional<std::string> file)
    : type(type), file(std::move(file)) {}

runtime::Ref<DropEventInfo> DropEventInfo::clone() const {
    return runtime::make<DropEventInfo>(type, file);
}

void DropEventInfo::setField(std::string_view name, const runtime::Value& value) {
    if (name == "type") {
        type = value.toInt32();
        return;
    }
    if (name == "file") {
        file = EventInfoFields::toText(value);
        return;
    }
    EventInfoFields::invalid(name);
}

runtime::Value DropEventInfo::field(std::string_view name) const {
    if (name == "type") return runtime::Value(type);
    if (name == "file") return EventInfoFields::fromText(file);
    EventInfoFields::invalid(name);
}

}  // namespace wren::_internal::backend::native
