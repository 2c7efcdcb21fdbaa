#include "wren/_internal/backend/native/MouseEventInfo.h"

#include "runtime/ClassInfo.h"

namespace wren::_internal::backend::native {

RUNTIME_REGISTER_CLASS(MouseEventInfo, "wren._internal.backend.native.MouseEventInfo", runtime::Object) {
    c.field("type", &MouseEventInfo::type)
        .field("windowID", &MouseEventInfo::windowID)
        .field("x", &MouseEventInfo::x)
        .field("y", &MouseEventInfo::y)
        .field("button", &MouseEventInfo::button)
        .field("movementX", &MouseEventInfo::movementX)
        .field("movementY", &MouseEventInfo::movementY)
        .field("clickCount", &MouseEventInfo::clickCount)
        .method("clone", &MouseEventInfo::clone)
        .constructor([](runtime::Args a) {
            return runtime::make<MouseEventInfo>(runtime::argOr(a, 0, int32_t(0)), runtime::argOr(a, 1, int32_t(0)),
                                                 runtime::argOr(a, 2, 0.0), runtime::argOr(a, 3, 0.0),
                                                 runtime::argOr(a, 4, int32_t(0)), runtime::argOr(a, 5, 0.0),
                                                 runtime::argOr(a, 6, 0.0), runtime::argOr(a, 7, int32_t(0)));
        });
}

MouseEventInfo::MouseEventInfo(int32_t type, int32_t windowID, double x, double y, int32_t button, double movementX,
                               double movementY, int32_t clickCount)
    : type(type),
      windowID(windowID),
      x(x),
      y(y),
      button(button),
      movementX(movementX),
      movementY(movementY),
      clickCount(clickCount) {}

runtime::Ref<MouseEventInfo> MouseEventInfo::clone() const {
    return runtime::make<MouseEventInfo>(type, windowID, x, y, button, movementX, movementY, clickCount);
}

}  // namespace wren::_internal::backend::native
