// The reusable record of key events: 0 down, 1 up; the key code is a float so that every code fits. The native library writes each event into it by field name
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

class KeyEventInfo : public runtime::Object {
    RUNTIME_CLASS(KeyEventInfo);

    KeyEventInfo(int32_t type = 0, int32_t windowID = 0, double keyCode = 0, int32_t modifier = 0);

    // A new record made by the constructor from this one's values.
    [[nodiscard]] runtime::Ref<KeyEventInfo> clone() const;

    int32_t type = 0;
    int32_t windowID = 0;
    double keyCode = 0;
    int32_t modifier = 0;
};

}  // namespace wren::_internal::backend::native
