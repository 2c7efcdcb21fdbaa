// The reusable record of game-controller events: 0 axis move, 1 button down, 2 button up, 3 connect, 4 disconnect. The native library writes each event into it by field name
// (converted to the field's type, an unknown name refused with "Invalid field:"), then calls the
// handler, which reads it. One record lives as long as the application backend.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace wren::_internal::backend::native {

class GamepadEventInfo : public runtime::Object {
    RUNTIME_CLASS(GamepadEventInfo);

    GamepadEventInfo(int32_t type = 0, int32_t id = 0, int32_t button = 0, int32_t axis = 0, double axisValue = 0);

    // A new record made by the constructor from this one's values.
    [[nodiscard]] runtime::Ref<GamepadEventInfo> clone() const;

    int32_t type = 0;
    int32_t id = 0;
    int32_t button = 0;
    int32_t axis = 0;
    double axisValue = 0;
};

}  // namespace wren::_internal::backend::native
