#include "wren/_internal/backend/native/WindowEventInfo.h"

#include "wren/_internal/backend/native/EventInfoFields.h"

namespace wren::_internal::backend::native {

WindowEventInfo::WindowEventInfo(int32_t type, int32_t windowID, int32_t width, int32_t height, int32_t x, int32_t y)
    : type(type), windowID(windowID), width(width), height(height), x(x), y(y) {}

runtime::Ref<WindowEventInfo> WindowEventInfo::clone() const {
    return runtime::make<WindowEventInfo>(type, windowID, width, height, x, y);
}

void WindowEventInfo::setField(std::string_view name, const runtime::Value& value) {
    if (name == "type") {
        type = value.toInt32();
        return;
    }
    if (name == "windowID") {
        windowID = value.toInt32();
        return;
    }
    if (name == "width") {
        width = value.toInt32();
        return;
    }
    if (name == "height") {
        height = value.toInt32();
        return;
    }
    if (name == "x") {
        x = value.toInt32();
        return;
    }
    if (name == "y") {
        y = value.toInt32();
        return;
    }
    EventInfoFields::invalid(name);
}

runtime::Value WindowEventInfo::field(std::string_view name) const {
    if (name == "type") return runtime::Value(type);
    if (name == "windowID") return runtime::Value(windowID);
    if (name == "width") return runtime::Value(width);
    if (name == "height") return runtime::Value(height);
    if (name == "x") return runtime::Value(x);
    if (name == "y") return runtime::Value(y);
    EventInfoFields::invalid(name);
}

}  // namespace wren::_internal::backend::native
