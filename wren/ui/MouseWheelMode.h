// How a wheel delta is measured. Native wheel events always carry UNKNOWN, so the stage scales
// a delta only when a mode of PIXELS comes from elsewhere.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Enum.h"

namespace wren::ui {

enum class MouseWheelMode : int32_t { PIXELS, LINES, PAGES, UNKNOWN };

[[nodiscard]] const runtime::EnumInfo& mouseWheelModeEnum();
RUNTIME_ENUM_OF(MouseWheelMode, mouseWheelModeEnum)
[[nodiscard]] std::string toString(MouseWheelMode mode);

}  // namespace wren::ui
