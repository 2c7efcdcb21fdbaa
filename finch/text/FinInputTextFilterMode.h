// Which characters text typed or pasted into an input text may keep. The four without arguments
// are shared values (the input text tells NONE by identity); REG carries a regular expression
// whose matches are removed, CHARS the characters that are allowed.
#pragma once

#include <string>

#include "runtime/Enum.h"
#include "runtime/Regex.h"

namespace finch::text {

enum class FinInputTextFilterModeIndex : int32_t { NONE, ALPHABET, NUMERIC, ALPHANUMERIC, REG, CHARS };

[[nodiscard]] const runtime::EnumInfo& finInputTextFilterModeEnum();

using FinInputTextFilterMode = runtime::EnumRef<&finInputTextFilterModeEnum>;

[[nodiscard]] FinInputTextFilterMode filterMode(FinInputTextFilterModeIndex index);
[[nodiscard]] FinInputTextFilterMode filterModeREG(const runtime::Ref<runtime::Regex>& expression);
[[nodiscard]] FinInputTextFilterMode filterModeCHARS(const std::string& chars);

}  // namespace finch::text
