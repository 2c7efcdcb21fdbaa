// The border a framework text draws around its glyphs. The four styles without arguments are
// shared values; every SHADOW_XY is a new value holding its offsets. The text compares styles by
// identity, so two SHADOW_XY of equal offsets still count as a change.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Enum.h"

namespace finch::text {

enum class FinTextBorderStyleIndex : int32_t { NONE, SHADOW, SHADOW_XY, OUTLINE, OUTLINE_FAST };

[[nodiscard]] const runtime::EnumInfo& finTextBorderStyleEnum();

using FinTextBorderStyle = runtime::EnumRef<&finTextBorderStyleEnum>;

// The shared value of a style without arguments.
[[nodiscard]] FinTextBorderStyle borderStyle(FinTextBorderStyleIndex index);
[[nodiscard]] FinTextBorderStyle borderStyleSHADOW_XY(double offsetX, double offsetY);
// "FinTextBorderStyle." followed by the constructor name.
[[nodiscard]] std::string borderStyleToString(const FinTextBorderStyle& style);
[[nodiscard]] inline bool isBorderStyle(const FinTextBorderStyle& style, FinTextBorderStyleIndex index) {
    return style && style->index == static_cast<int32_t>(index);
}

}  // namespace finch::text
