// Conversions shared by the native event records' by-name setters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace wren::_internal::backend::native::EventInfoFields {

// Null stays null; any other value is stored as its text.
[[nodiscard]] std::optional<std::string> toText(const runtime::Value& value);
[[nodiscard]] runtime::Value fromText(const std::optional<std::string>& text);
// Throws the runtime's "Invalid field:" error for a name the record does not have.
[[noreturn]] void invalid(std::string_view name);

}  // namespace wren::_internal::backend::native::EventInfoFields
