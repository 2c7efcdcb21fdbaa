#include "wren/_internal/backend/native/GamepadEventInfo.h"

#include "runtime/ClassInfo.h"

namespace wren::_internal::backend::native {

RUNTIME_REGISTER_CLASS(GamepadEventInfo, "wren._internal.backend.native.GamepadEventInfo", runtime::Object) {
    c.field("type", &GamepadEventInfo::type)
        .field("id", &GamepadEventInfo::id)
        .field("button", &GamepadEventInfo::button)
        .field("axis", &GamepadEventInfo::axis)
        .field("axisValue", &GamepadEventInfo::axisValue)
        .method("clone", &GamepadEventInfo::clone)
        .constructor([](runtime::Args a) {
            return runtime::make<GamepadEventInfo>(runtime::argOr(a, 0, int32_t(0)), runtime::argOr(a, 1, int32_t(0)),
                                                   runtime::argOr(a, 2, int32_t(0)), runtime::argOr(a, 3, int32_t(0)),
                                                   runtime::argOr(a, 4, 0.0));
        });
}

GamepadEventInfo::GamepadEventInfo(int32_t type, int32_t id, int32_t button, int32_t axis, double axisValue)
    : type(type), id(id), button(button), axis(axis), axisValue(axisValue) {}

runtime::Ref<GamepadEventInfo> GamepadEventInfo::clone() const {
    return runtime::make<GamepadEventInfo>(type, id, button, axis, axisValue);
}

}  // namespace wren::_internal::backend::native
