#include "wren/_internal/backend/native/KeyEventInfo.h"

#include "wren/_internal/backend/native/EventInfoFields.h"

namespace wren::_internal::backend::native {

KeyEventInfo::KeyEventInfo(int32_t type, int32_t windowID, double keyCode, int32_t modifier)
    : type(type), windowID(windowID), keyCode(keyCode), modifier(modifier) {}

runtime::Ref<KeyEventInfo> KeyEventInfo::clone() const {
    return runtime::make<KeyEventInfo>(type, windowID, keyCode, modifier);
}

void KeyEventInfo::setField(std::string_view name, const runtime::Value& value) {
    if (name == "type") {
        type = value.toInt32();
        return;
    }
    if (name == "windowID") {
        windowID = value.toInt32();
        return;
    }
    if (name == "keyCode") {
        keyCode = value.toFloat();
        return;
    }
    if (name == "modifier") {
        modifier = value.toInt32();
        return;
    }
    EventInfoFields::invalid(name);
}

runtime::Value KeyEventInfo::field(std::string_view name) const {
    if (name == "type") return runtime::Value(type);
    if (name == "windowID") return runtime::Value(windowID);
    if (name == "keyCode") return runtime::Value(keyCode);
    if (name == "modifier") return runtime::Value(modifier);
    EventInfoFields::invalid(name);
}

}  // namespace wren::_internal::backend::native
