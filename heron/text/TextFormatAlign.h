// Paragraph alignment of a text format, held as a nullable integer; the numbers are fixed because
// formats, the HTML subset and style sheets store and compare them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace heron::text {

namespace TextFormatAlign {
inline constexpr int32_t CENTER = 0;
inline constexpr int32_t END = 1;
inline constexpr int32_t JUSTIFY = 2;
inline constexpr int32_t LEFT = 3;
inline constexpr int32_t RIGHT = 4;
inline constexpr int32_t START = 5;

// Exact, case-sensitive match of the text form; null for anything else.
[[nodiscard]] std::optional<int32_t> fromString(const std::optional<std::string>& value);
[[nodiscard]] std::optional<std::string> toString(std::optional<int32_t> value);
}  // namespace TextFormatAlign

}  // namespace heron::text
