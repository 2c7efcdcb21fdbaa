// Small helpers shared by the media entries: protocol-line checks and the integer records the
// entries answer. Byte buffers arrive as runtime::native::ByteBlock (see runtime/NativeEntry.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/Value.h"

namespace native {

// True when the text is safe inside one protocol line: no CR, LF or NUL.
[[nodiscard]] bool isSingleLine(std::string_view text) noexcept;

// An anonymous record with two integer fields, e.g. {low, high} or {bitstream, returnValue}.
[[nodiscard]] runtime::Value makeIntPair(std::string_view first, int32_t a, std::string_view second, int32_t b);

}  // namespace native
