// Reaching the storage of byte buffers and typed-array views that arrive as "o" values, and
// reading the small records the media entries take and answer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/ByteStorage.h"
#include "runtime/Value.h"

namespace native {

// Null when the value is not a byte buffer or view.
[[nodiscard]] runtime::ByteStorage* byteStorageOf(const runtime::Value& value) noexcept;

// True when the text is safe inside one protocol line: no CR, LF or NUL.
[[nodiscard]] bool isSingleLine(std::string_view text) noexcept;

// An anonymous record with two integer fields, e.g. {low, high} or {bitstream, returnValue}.
[[nodiscard]] runtime::Value makeIntPair(std::string_view first, int32_t a, std::string_view second, int32_t b);

}  // namespace native
