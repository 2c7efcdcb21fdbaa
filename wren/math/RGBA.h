// One pixel as a packed 0xRRGGBBAA value, whatever byte order its buffer keeps. Every pixel loop
// of the image layer reads, converts and writes pixels through this type, so its operations are
// inline and its lookup tables are built once at start-up.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace wren::math {

namespace _RGBA {
// Built at compile time so that no other start-up code can see them unfilled.
constexpr std::array<uint32_t, 256> makeAlpha16Table() {
    std::array<uint32_t, 256> t{};
    for (size_t i = 0; i < t.size(); ++i) {
        const double v = static_cast<double>(i) * 257.00392156862745;
        const auto whole = static_cast<uint32_t>(v);
        t[i] = whole + (static_cast<double>(whole) < v ? 1u : 0u);
    }
    return t;
}
constexpr std::array<uint8_t, 511> makeClampTable() {
    std::array<uint8_t, 511> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>(i < 255 ? i : 255);
    return t;
}

// 255.0 / i for every alpha: the same doubles the division gives, without dividing per pixel.
constexpr std::array<double, 256> makeUnmultTable() {
    std::array<double, 256> t{};
    for (size_t i = 1; i < t.size(); ++i) t[i] = 255.0 / static_cast<double>(i);
    return t;
}

struct RGBA_Impl_ {
    // Entry i is ceil(i * 65536 / 255): premultiplying needs no division.
    static constexpr std::array<uint32_t, 256> __alpha16 = makeAlpha16Table();
    // Entry i is min(i, 255): unpremultiplying saturates through one read.
    static constexpr std::array<uint8_t, 511> __clamp = makeClampTable();
    static constexpr std::array<double, 256> unmultiply_ = makeUnmultTable();
    // Scratch of the last premultiplication and unpremultiplication; read by nothing else.
    static inline int32_t a16 = 0;
    static inline double unmult = 0;

    // Data marked premultiplied that is not can push the index past the table: saturate.
    [[nodiscard]] static uint8_t clampAt(int32_t i) noexcept {
        if (i < 0) return 0;
        return i > 510 ? uint8_t{255} : __clamp[static_cast<size_t>(i)];
    }
};
}  // namespace _RGBA

// The pixel formats' numbers are those of wren::graphics::PixelFormat (0 RGBA32, 1 ARGB32, 2 BGRA32).
class RGBA {
public:
    constexpr RGBA() noexcept = default;
    constexpr RGBA(uint32_t value) noexcept : value(value) {}
    constexpr RGBA(int32_t value) noexcept : value(static_cast<uint32_t>(value)) {}
    constexpr RGBA(uint32_t r, uint32_t g, uint32_t b, uint32_t a) noexcept
        : value(((r & 0xFF) << 24) | ((g & 0xFF) << 16) | ((b & 0xFF) << 8) | (a & 0xFF)) {}

    [[nodiscard]] constexpr uint32_t r() const noexcept { return value >> 24; }
    [[nodiscard]] constexpr uint32_t g() const noexcept { return (value >> 16) & 0xFF; }
    [[nodiscard]] constexpr uint32_t b() const noexcept { return (value >> 8) & 0xFF; }
    [[nodiscard]] constexpr uint32_t a() const noexcept { return value & 0xFF; }
    constexpr void set_r(uint32_t v) noexcept { value = (value & 0x00FFFFFFu) | ((v & 0xFF) << 24); }
    constexpr void set_g(uint32_t v) noexcept { value = (value & 0xFF00FFFFu) | ((v & 0xFF) << 16); }
    constexpr void set_b(uint32_t v) noexcept { value = (value & 0xFFFF00FFu) | ((v & 0xFF) << 8); }
    constexpr void set_a(uint32_t v) noexcept { value = (value & 0xFFFFFF00u) | (v & 0xFF); }
    // Component by channel number: 0 red, 1 green, 2 blue, 3 alpha.
    [[nodiscard]] constexpr uint32_t component(int32_t channel) const noexcept {
        return (value >> (24 - 8 * (channel & 3))) & 0xFF;
    }
    constexpr void setComponent(int32_t channel, uint32_t v) noexcept {
        const uint32_t shift = 24 - 8 * static_cast<uint32_t>(channel & 3);
        value = (value & ~(0xFFu << shift)) | ((v & 0xFF) << shift);
    }

    void premultiply() noexcept {
        const uint32_t alpha = a();
        if (alpha == 0) {
            value = 0;
        } else if (alpha != 255) {
            const uint32_t f = _RGBA::RGBA_Impl_::__alpha16[alpha];
            _RGBA::RGBA_Impl_::a16 = static_cast<int32_t>(f);
            value = RGBA((r() * f) >> 16, (g() * f) >> 16, (b() * f) >> 16, alpha).value;
        }
    }

    void unpremultiply() noexcept {
        const uint32_t alpha = a();
        if (alpha == 0 || alpha == 255) return;
        const double u = _RGBA::RGBA_Impl_::unmultiply_[alpha];
        _RGBA::RGBA_Impl_::unmult = u;
        // The value is never negative, so truncating is flooring (and far cheaper than floor()).
        auto scale = [u](uint32_t c) {
            const double v = static_cast<double>(c) * u + 0.5;
            return _RGBA::RGBA_Impl_::clampAt(v < 2147483647.0 ? static_cast<int32_t>(v) : 2147483647);
        };
        value = RGBA(scale(r()), scale(g()), scale(b()), alpha).value;
    }

    [[nodiscard]] static constexpr RGBA fromARGB(int32_t argb) noexcept {
        const uint32_t c = static_cast<uint32_t>(argb);
        return RGBA((c << 8) | (c >> 24));
    }
    [[nodiscard]] static constexpr RGBA fromBGRA(int32_t bgra) noexcept {
        const uint32_t c = static_cast<uint32_t>(bgra);
        return RGBA((c >> 8) & 0xFF, (c >> 16) & 0xFF, c >> 24, c & 0xFF);
    }
    [[nodiscard]] constexpr int32_t toARGB() const noexcept {
        return static_cast<int32_t>((a() << 24) | (r() << 16) | (g() << 8) | b());
    }
    [[nodiscard]] constexpr int32_t toBGRA() const noexcept {
        return static_cast<int32_t>((b() << 24) | (g() << 16) | (r() << 8) | a());
    }

    // Reads the four bytes at p in the byte order of `format`, then unpremultiplies when asked.
    [[nodiscard]] static RGBA readPixel(const uint8_t* p, int32_t format, bool premultiplied) noexcept {
        RGBA c;
        switch (format) {
            case 1: c = RGBA(p[1], p[2], p[3], p[0]); break;
            case 2: c = RGBA(p[2], p[1], p[0], p[3]); break;
            default: c = RGBA(p[0], p[1], p[2], p[3]); break;
        }
        if (premultiplied) c.unpremultiply();
        return c;
    }

    // Premultiplies first when asked, then writes the four bytes at p in the order of `format`.
    void writePixel(uint8_t* p, int32_t format, bool premultiplied) const noexcept {
        RGBA c = *this;
        if (premultiplied) c.premultiply();
        const auto r = static_cast<uint8_t>(c.r()), g = static_cast<uint8_t>(c.g()),
                   b = static_cast<uint8_t>(c.b()), a = static_cast<uint8_t>(c.a());
        switch (format) {
            case 1: p[0] = a; p[1] = r; p[2] = g; p[3] = b; break;
            case 2: p[0] = b; p[1] = g; p[2] = r; p[3] = a; break;
            default: p[0] = r; p[1] = g; p[2] = b; p[3] = a; break;
        }
    }

    constexpr bool operator==(const RGBA&) const noexcept = default;

    uint32_t value = 0;
};

}  // namespace wren::math
