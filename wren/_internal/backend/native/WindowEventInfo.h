// The reusable record of window events: 0 activate, 1 close, 2 deactivate, 3 enter, 4 expose, 5 focus in, 6 focus out, 7 leave, 8 maximize, 9 minimize, 10 move, 11 resize, 12 restore, 13 show, 14 hide. The native library writes each event into it by field name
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

class WindowEventInfo : public runtime::Object {
    RUNTIME_CLASS(WindowEventInfo);

    WindowEventInfo(int32_t type = 0, int32_t windowID = 0, int32_t width = 0, int32_t height = 0, int32_t x = 0, int32_t y = 0);

    // A new record made by the constructor from this one's values.
    [[nodiscard]] runtime::Ref<WindowEventInfo> clone() const;

    int32_t type = 0;
    int32_t windowID = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
};

}  // namespace wren::_internal::backend::native
