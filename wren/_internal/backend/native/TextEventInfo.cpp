#include "wren/_internal/backend/native/TextEventInfo.h"

#include "wren/_internal/backend/native/EventInfoFields.h"

namespace wren::_internal::backend::native {

TextEventInfo::TextEventInfo(int32_t type, int32_t windowID, std::optional<std::string> text, int32_t start, int32_t length)
    : type(type), windowID(windowID), text(std::move(text)), start(start), length(length) {}

runtime::Ref<TextEventInfo> TextEventInfo::clone() const {
    return runtime::make<TextEventInfo>(type, windowID, text, start, length);
}

void TextEventInfo::setField(std::string_view name, const runtime::Value& value) {
    if (name == "type") {
        type = value.toInt32();
        return;
    }
    if (name == "windowID") {
        windowID = value.toInt32();
        return;
    }
    if (name == "text") {
        text = EventInfoFields::toText(value);
        return;
    }
    if (name == "start") {
        start = value.toInt32();
        return;
    }
    if (name == "length") {
        length = value.toInt32();
        return;
    }
    if (name == "id") {
        id = value.toInt32();
        return;
    }
    EventInfoFields::invalid(name);
}

runtime::Value TextEventInfo::field(std::string_view name) const {
    if (name == "type") return runtime::Value(type);
    if (name == "windowID") return runtime::Value(windowID);
    if (name == "text") return EventInfoFields::fromText(text);
    if (name == "start") return runtime::Value(start);
    if (name == "length") return runtime::Value(length);
    if (name == "id") return runtime::Value(id);
    EventInfoFields::invalid(name);
}

}  // namespace wren::_internal::backend::native
