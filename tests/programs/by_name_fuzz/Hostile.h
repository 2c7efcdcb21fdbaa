// The hostile values a by-name fuzzer's operation may pass: nulls, numbers at and past the edges of
// their types, texts that are empty, invalid or long, empty and odd containers, objects of a class
// nobody asked for, functions, an enumeration's value and a class. Each is made afresh when used.
// The numbers are those that size an allocation or a loop wrongly when taken as they come (or as
// products of them), the long texts those that make text work grow with their length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace by_name_fuzz {

// The number of hostile values, and each one's text form and value.
[[nodiscard]] size_t hostileCount();
[[nodiscard]] std::string hostileText(size_t index);
[[nodiscard]] runtime::Value hostileValue(size_t index);
// Those that are numbers, and those that are long texts.
[[nodiscard]] const std::vector<uint32_t>& hostileNumbers();
[[nodiscard]] const std::vector<uint32_t>& hostileLongTexts();

// The plain function among them, which returns null.
constexpr size_t kFunction = 25;

}  // namespace by_name_fuzz
