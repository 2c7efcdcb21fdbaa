#include "wren/_internal/backend/native/WindowEventInfo.h"

#include "runtime/ClassInfo.h"

namespace wren::_internal::backend::native {

RUNTIME_REGISTER_CLASS(WindowEventInfo, "wren._internal.backend.native.WindowEventInfo", runtime::Object) {
    c.field("type", &WindowEventInfo::type)
        .field("windowID", &WindowEventInfo::windowID)
        .field("width", &WindowEventInfo::width)
        .field("height", &WindowEventInfo::height)
        .field("x", &WindowEventInfo::x)
        .field("y", &WindowEventInfo::y)
        .method("clone", &WindowEventInfo::clone)
        .constructor([](runtime::Args a) {
            return runtime::make<WindowEventInfo>(runtime::argOr(a, 0, int32_t(0)), runtime::argOr(a, 1, int32_t(0)),
                                                  runtime::argOr(a, 2, int32_t(0)), runtime::argOr(a, 3, int32_t(0)),
                                                  runtime::argOr(a, 4, int32_t(0)), runtime::argOr(a, 5, int32_t(0)));
        });
}

WindowEventInfo::WindowEventInfo(int32_t type, int32_t windowID, int32_t width, int32_t height, int32_t x, int32_t y)
    : type(type), windowID(windowID), width(width), height(height), x(x), y(y) {}

runtime::Ref<WindowEventInfo> WindowEventInfo::clone() const {
    return runtime::make<WindowEventInfo>(type, windowID, width, height, x, y);
}

}  // namespace wren::_internal::backend::native
