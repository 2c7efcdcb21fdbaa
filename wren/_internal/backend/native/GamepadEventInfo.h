// The reusable record of game-controller events: 0 axis move, 1 button down, 2 button up, 3 connect, 4 disconnect. The native library writes each event into it by field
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

class GamepadEventInfo : public runtime::Object, public runtime::native::NamedFields {
public:
    GamepadEventInfo(int32_t type = 0, int32_t id = 0, int32_t button = 0, int32_t axis = 0, double axisValue = 0);

    // A new record made by the constructor from this one's values.
    [[nodiscard]] runtime::Ref<GamepadEventInfo> clone() const;

    // By-name access: numbers are converted to the field's type (floats truncate toward zero into
    // integer fields, booleans give 0 or 1); an unknown name throws "Invalid field:" and the name.
    void setField(std::string_view name, const runtime::Value& value) override;
    [[nodiscard]] runtime::Value field(std::string_view name) const override;

    int32_t type = 0;
    int32_t id = 0;
    int32_t button = 0;
    int32_t axis = 0;
    double axisValue = 0;
};

}  // namespace wren::_internal::backend::native
