// The hostile values a by-name fuzzer's operation may pass: nulls, numbers at and past the edges of
// their types, texts that are empty, invalid or long, empty and odd containers, objects of a class
// nobody asked for, functions, an enumeration's value and a class. Each is made afresh when used.
// The numbers are those that size an allocation or a loop wrongly when taken as they come (or as
// products of them), or that leave a range or a draw between them without an end, the long texts
// those that make text work grow with their length.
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
// The numbers given as the bounds of a range or a draw: the infinities, numbers whose difference
// overflows, NaN, and a few plain ones to pair them with.
[[nodiscard]] const std::vector<uint32_t>& hostileBounds();
// The numbers written into a state that steps (a seed, a counter, an index): 0, the ends of the
// int, and NaN and the infinities, which become ints there: where a generator or a walk that steps
// from them would stop, stand still or wrap.
[[nodiscard]] const std::vector<uint32_t>& hostileStates();
// The hostile value whose text is `text`.
[[nodiscard]] uint32_t hostileIndex(const char* text);

// The plain function among them, which returns null.
constexpr size_t kFunction = 25;

}  // namespace by_name_fuzz
