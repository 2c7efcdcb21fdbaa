// The reusable record of joystick events: 0 axis, 1 hat, 2 none, 3 button down, 4 button up, 5 connect, 6 disconnect. The native library writes each event into it by field name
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

class JoystickEventInfo : public runtime::Object {
    RUNTIME_CLASS(JoystickEventInfo);

    JoystickEventInfo(int32_t type = 0, int32_t id = 0, int32_t index = 0, int32_t eventValue = 0, double x = 0, double y = 0);

    // A new record made by the constructor from this one's values.
    [[nodiscard]] runtime::Ref<JoystickEventInfo> clone() const;

    int32_t type = 0;
    int32_t id = 0;
    int32_t index = 0;
    int32_t eventValue = 0;
    double x = 0;
    double y = 0;
};

}  // namespace wren::_internal::backend::native
