// Colours are 32-bit integers laid out 0xAARRGGBB. FinColor is that integer; the channel rules
// below are the formulas the framework applies to it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace finch::util {

using FinColor = int32_t;

namespace color {

inline constexpr FinColor TRANSPARENT = 0;
inline constexpr FinColor BLACK = static_cast<FinColor>(0xFF000000u);
inline constexpr FinColor WHITE = static_cast<FinColor>(0xFFFFFFFFu);

[[nodiscard]] constexpr int32_t alpha(FinColor c) { return static_cast<int32_t>(static_cast<uint32_t>(c) >> 24); }
[[nodiscard]] constexpr int32_t red(FinColor c) { return (c >> 16) & 0xFF; }
[[nodiscard]] constexpr int32_t green(FinColor c) { return (c >> 8) & 0xFF; }
[[nodiscard]] constexpr int32_t blue(FinColor c) { return c & 0xFF; }
// The colour without its alpha byte.
[[nodiscard]] constexpr int32_t rgb(FinColor c) { return c & 0xFFFFFF; }
[[nodiscard]] constexpr double alphaFloat(FinColor c) { return alpha(c) / 255.0; }
// Each channel clamped to 0..255.
[[nodiscard]] constexpr FinColor fromRGB(int32_t r, int32_t g, int32_t b, int32_t a = 255) {
    auto clamp = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return static_cast<FinColor>(clamp(a) << 24 | clamp(r) << 16 | clamp(g) << 8 | clamp(b));
}

}  // namespace color

}  // namespace finch::util
