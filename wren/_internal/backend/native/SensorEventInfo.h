// The reusable record of sensor readings (never registered with the native library). The native library writes each event into it by field name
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

class SensorEventInfo : public runtime::Object {
    RUNTIME_CLASS(SensorEventInfo);

    SensorEventInfo(int32_t type = 0, int32_t id = 0, double x = 0, double y = 0, double z = 0);

    // A new record made by the constructor from this one's values.
    [[nodiscard]] runtime::Ref<SensorEventInfo> clone() const;

    int32_t type = 0;
    int32_t id = 0;
    double x = 0;
    double y = 0;
    double z = 0;
};

}  // namespace wren::_internal::backend::native
