#include "wren/_internal/backend/native/JoystickEventInfo.h"

#include "runtime/ClassInfo.h"

namespace wren::_internal::backend::native {

RUNTIME_REGISTER_CLASS(JoystickEventInfo, "wren._internal.backend.native.JoystickEventInfo", runtime::Object) {
    c.field("type", &JoystickEventInfo::type)
        .field("id", &JoystickEventInfo::id)
        .field("index", &JoystickEventInfo::index)
        .field("eventValue", &JoystickEventInfo::eventValue)
        .field("x", &JoystickEventInfo::x)
        .field("y", &JoystickEventInfo::y)
        .method("clone", &JoystickEventInfo::clone)
        .constructor([](runtime::Args a) {
            return runtime::make<JoystickEventInfo>(runtime::argOr(a, 0, int32_t(0)), runtime::argOr(a, 1, int32_t(0)),
                                                    runtime::argOr(a, 2, int32_t(0)), runtime::argOr(a, 3, int32_t(0)),
                                                    runtime::argOr(a, 4, 0.0), runtime::argOr(a, 5, 0.0));
        });
}

JoystickEventInfo::JoystickEventInfo(int32_t type, int32_t id, int32_t index, int32_t eventValue, double x, double y)
    : type(type), id(id), index(index), eventValue(eventValue), x(x), y(y) {}

runtime::Ref<JoystickEventInfo> JoystickEventInfo::clone() const {
    return runtime::make<JoystickEventInfo>(type, id, index, eventValue, x, y);
}

}  // namespace wren::_internal::backend::native
