#include "wren/_internal/backend/native/MouseEventInfo.h"

#include "wren/_internal/backend/native/EventInfoFields.h"

namespace wren::_internal::backend::native {

MouseEventInfo::MouseEventInfo(int32_t type, int32_t windowID, double x, double y, int32_t button, double movementX, double movementY, int32_t clickCount)
    : type(type), windowID(windowID), x(x), y(y), button(button), movementX(movementX), movementY(movementY), clickCount(clickCount) {}

runtime::Ref<MouseEventInfo> MouseEventInfo::clone() const {
    return runtime::make<MouseEventInfo>(type, windowID, x, y, button, movementX, movementY, clickCount);
}

void MouseEventInfo::setField(std::string_view name, const runtime::Value& value) {
    if (name == "type") {
        type = value.toInt32();
        return;
    }
    if (name == "windowID") {
        windowID = value.toInt32();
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
    if (name == "button") {
        button = value.toInt32();
        return;
    }
    if (name == "movementX") {
        movementX = value.toFloat();
        return;
    }
    if (name == "movementY") {
        movementY = value.toFloat();
        return;
    }
    if (name == "clickCount") {
        clickCount = value.toInt32();
        return;
    }
    EventInfoFields::invalid(name);
}

runtime::Value MouseEventInfo::field(std::string_view name) const {
    if (name == "type") return runtime::Value(type);
    if (name == "windowID") return runtime::Value(windowID);
    if (name == "x") return runtime::Value(x);
    if (name == "y") return runtime::Value(y);
    if (name == "button") return runtime::Value(button);
    if (name == "movementX") return runtime::Value(movementX);
    if (name == "movementY") return runtime::Value(movementY);
    if (name == "clickCount") return runtime::Value(clickCount);
    EventInfoFields::invalid(name);
}

}  // namespace wren::_internal::backend::native
