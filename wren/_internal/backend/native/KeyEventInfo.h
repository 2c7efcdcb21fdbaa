// The reusable record of key events: 0 down, 1 up; the key code is a float so that every code fits. The native library writes each event into it by field
// name, then calls the handler, which reads it; one record lives as long as the application backend.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/NativeEntry.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace wren::_internal::backend::native {

class KeyEventInfo : public runtime::Object, public runtime::native::NamedFields {
public:
    KeyEventInfo(int32_t type = 0, int32_t windowID = 0, double keyCode = 0, int32_t modifier = 0);

    // A new record made by the constructor from this one's values.
    [[nodiscard]] runtime::Ref<KeyEventInfo> clone() const;

    // By-name access: numbers are converted to the field's type (floats truncate toward zero into
    // integer fields, booleans give 0 or 1); an unknown name throws "Invalid field:" and the name.
    void setField(std::string_view name, const runtime::Value& value) override;
    [[nodiscard]] runtime::Value field(std::string_view name) const override;

    int32_t type = 0;
    int32_t windowID = 0;
    double keyCode = 0;
    int32_t modifier = 0;
};

}  // namespace wren::_internal::backend::native
