// The reusable record of mouse events: 0 button down, 1 button up, 2 move, 3 wheel (x and y then hold the wheel movement). The native library writes each event into it by field name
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

class MouseEventInfo : public runtime::Object {
    RUNTIME_CLASS(MouseEventInfo);

    MouseEventInfo(int32_t type = 0, int32_t windowID = 0, double x = 0, double y = 0, int32_t button = 0, double movementX = 0, double movementY = 0, int32_t clickCount = 0);

    // A new record made by the constructor from this one's values.
    [[nodiscard]] runtime::Ref<MouseEventInfo> clone() const;

    int32_t type = 0;
    int32_t windowID = 0;
    double x = 0;
    double y = 0;
    int32_t button = 0;
    double movementX = 0;
    double movementY = 0;
    int32_t clickCount = 0;
};

}  // namespace wren::_internal::backend::native
