// The mouse cursors a window can show. A window takes an optional cursor: no value hides the
// pointer. Each value prints as "MouseCursor." and its name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Enum.h"

namespace wren::ui {

enum class MouseCursor : int32_t {
    ARROW,
    CROSSHAIR,
    DEFAULT,
    MOVE,
    POINTER,
    RESIZE_NESW,
    RESIZE_NS,
    RESIZE_NWSE,
    RESIZE_WE,
    TEXT,
    WAIT,
    WAIT_ARROW,
    CUSTOM
};

// A cursor value, or none for a hidden pointer.
using OptionalCursor = std::optional<MouseCursor>;

[[nodiscard]] const runtime::EnumInfo& mouseCursorEnum();
RUNTIME_ENUM_OF(MouseCursor, mouseCursorEnum)
[[nodiscard]] std::string toString(MouseCursor cursor);

}  // namespace wren::ui
