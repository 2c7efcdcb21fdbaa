// The reusable record of touch events: 0 start, 1 end, 2 move. The native library writes each event into it by field name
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

class TouchEventInfo : public runtime::Object {
    RUNTIME_CLASS(TouchEventInfo);

    TouchEventInfo(int32_t type = 0, double x = 0, double y = 0, int32_t id = 0, double dx = 0, double dy = 0, double pressure = 0, int32_t device = 0);

    // A new record made by the constructor from this one's values.
    [[nodiscard]] runtime::Ref<TouchEventInfo> clone() const;

    int32_t type = 0;
    double x = 0;
    double y = 0;
    int32_t id = 0;
    double dx = 0;
    double dy = 0;
    double pressure = 0;
    int32_t device = 0;
};

}  // namespace wren::_internal::backend::native
