// The image layer's pixel loops as they were first written: one pixel at a time through the packed
// colour type, blended in doubles. The fast loops must give these bytes exactly.
#pragma once

#include <array>
#include <cmath>
#include <cstring>

#include "wren/_internal/graphics/PixelLoops.h"

namespace pixel_loops_reference {

using wren::_internal::graphics::PixelLoops::Region;
using wren::math::RGBA;
using wren::math::_RGBA::RGBA_Impl_;



namespace reference_detail {

// Every value rounded here is at least 0, so truncating v + 0.5 is flooring it.
inline int32_t roundHalfUp(double v) {
    const double r = v + 0.5;
    return r < 2147483647.0 ? static_cast<int32_t>(r) : 2147483647;
}

// Source-over of s (straight, alpha sa in 0..1) onto d; sa must be positive or d's alpha nonzero.
inline RGBA over(RGBA s, RGBA d, double sa) {
    // Opaque and empty coverage are most pixels of a sprite; the general formula gives exactly
    // the source, or the destination (cleared when it has no alpha), for them.
    if (sa == 1.0) return RGBA(s.r(), s.g(), s.b(), 255);
    if (sa == 0.0) return d.a() == 0 ? RGBA() : d;
    const double da = static_cast<double>(d.a()) / 255.0;
    const double k = 1.0 - sa;
    const double ba = k * da + sa;
    if (ba == 0) return RGBA();
    auto mix = [&](uint32_t dc, uint32_t sc) {
        return RGBA_Impl_::clampAt(roundHalfUp((static_cast<double>(dc) * da * k + static_cast<double>(sc) * sa) / ba));
    };
    return RGBA(mix(d.r(), s.r()), mix(d.g(), s.g()), mix(d.b(), s.b()), RGBA_Impl_::clampAt(roundHalfUp(ba * 255.0)));
}

// Byte positions of red, green, blue and alpha within a pixel of each format.
constexpr std::array<std::array<int32_t, 4>, 3> kChannelBytes{{{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 1, 0, 3}}};
inline const std::array<int32_t, 4>& channelBytes(int32_t format) {
    return kChannelBytes[format == 1 || format == 2 ? static_cast<size_t>(format) : 0];
}

}  // namespace reference_detail

inline void copyRows(const Region& dest, const Region& source, int32_t bytesPerPixel) {
    const auto rowBytes = static_cast<size_t>(dest.width) * static_cast<size_t>(bytesPerPixel);
    for (int32_t r = 0; r < dest.height; ++r) {
        // memmove: a region may share bytes with the other one.
        std::memmove(dest.first + dest.stride * r, source.first + source.stride * r, rowBytes);
    }
}

inline void convertPixels(const Region& dest, const Region& source) {
    for (int32_t r = 0; r < dest.height; ++r) {
        const uint8_t* s = source.first + source.stride * r;
        uint8_t* d = dest.first + dest.stride * r;
        for (int32_t i = 0; i < dest.width; ++i, s += 4, d += 4) {
            RGBA::readPixel(s, source.format, source.premultiplied).writePixel(d, dest.format, dest.premultiplied);
        }
    }
}

inline void blendPixels(const Region& dest, const Region& source) {
    for (int32_t r = 0; r < dest.height; ++r) {
        const uint8_t* s = source.first + source.stride * r;
        uint8_t* d = dest.first + dest.stride * r;
        for (int32_t i = 0; i < dest.width; ++i, s += 4, d += 4) {
            const RGBA sp = RGBA::readPixel(s, source.format, source.premultiplied);
            const RGBA dp = RGBA::readPixel(d, dest.format, dest.premultiplied);
            reference_detail::over(sp, dp, static_cast<double>(sp.a()) / 255.0)
                .writePixel(d, dest.format, dest.premultiplied);
        }
    }
}

inline void maskPixels(const Region& dest, const Region& source, const Region& alpha, int32_t maskByte) {
    for (int32_t r = 0; r < dest.height; ++r) {
        const uint8_t* s = source.first + source.stride * r;
        const uint8_t* m = alpha.first + alpha.stride * r;
        uint8_t* d = dest.first + dest.stride * r;
        for (int32_t i = 0; i < dest.width; ++i, s += 4, d += 4, m += 4) {
            RGBA sp = RGBA::readPixel(s, source.format, source.premultiplied);
            sp.set_a(static_cast<uint32_t>(
                reference_detail::roundHalfUp((static_cast<double>(m[maskByte]) / 255.0) * static_cast<double>(sp.a()))));
            sp.writePixel(d, dest.format, dest.premultiplied);
        }
    }
}

inline void blendMaskedPixels(const Region& dest, const Region& source, const Region& alpha, int32_t maskByte) {
    for (int32_t r = 0; r < dest.height; ++r) {
        const uint8_t* s = source.first + source.stride * r;
        const uint8_t* m = alpha.first + alpha.stride * r;
        uint8_t* d = dest.first + dest.stride * r;
        for (int32_t i = 0; i < dest.width; ++i, s += 4, d += 4, m += 4) {
            const RGBA sp = RGBA::readPixel(s, source.format, source.premultiplied);
            const RGBA dp = RGBA::readPixel(d, dest.format, dest.premultiplied);
            const double sa = (static_cast<double>(m[maskByte]) / 255.0) * (static_cast<double>(sp.a()) / 255.0);
            // No coverage leaves the destination untouched, unlike the unmasked blend.
            if (sa > 0) reference_detail::over(sp, dp, sa).writePixel(d, dest.format, dest.premultiplied);
        }
    }
}

inline void fill(const Region& dest, RGBA color) {
    uint8_t bytes[4];
    color.writePixel(bytes, dest.format, false);
    for (int32_t r = 0; r < dest.height; ++r) {
        uint8_t* d = dest.first + dest.stride * r;
        for (int32_t i = 0; i < dest.width; ++i, d += 4) std::memcpy(d, bytes, 4);
    }
}

inline void colorTransform(const Region& dest, const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                    const uint8_t* alpha) {
    for (int32_t r = 0; r < dest.height; ++r) {
        uint8_t* d = dest.first + dest.stride * r;
        for (int32_t i = 0; i < dest.width; ++i, d += 4) {
            const RGBA p = RGBA::readPixel(d, dest.format, dest.premultiplied);
            RGBA(red[p.r()], green[p.g()], blue[p.b()], alpha[p.a()]).writePixel(d, dest.format, dest.premultiplied);
        }
    }
}

inline void copyChannel(const Region& dest, const Region& source, int32_t sourceChannel, int32_t destChannel) {
    for (int32_t r = 0; r < dest.height; ++r) {
        const uint8_t* s = source.first + source.stride * r;
        uint8_t* d = dest.first + dest.stride * r;
        for (int32_t i = 0; i < dest.width; ++i, s += 4, d += 4) {
            const RGBA sp = RGBA::readPixel(s, source.format, source.premultiplied);
            RGBA dp = RGBA::readPixel(d, dest.format, dest.premultiplied);
            dp.setComponent(destChannel, sp.component(sourceChannel));
            dp.writePixel(d, dest.format, dest.premultiplied);
        }
    }
}

inline void multiplyAlpha(uint8_t* data, int64_t pixels, int32_t format) {
    for (int64_t i = 0; i < pixels; ++i, data += 4) {
        RGBA p = RGBA::readPixel(data, format, false);
        p.premultiply();
        p.writePixel(data, format, false);
    }
}

inline void unmultiplyAlpha(uint8_t* data, int64_t pixels, int32_t format) {
    for (int64_t i = 0; i < pixels; ++i, data += 4) {
        RGBA p = RGBA::readPixel(data, format, false);
        p.unpremultiply();
        p.writePixel(data, format, false);
    }
}

inline void setFormat(uint8_t* data, int64_t pixels, int32_t fromFormat, int32_t toFormat) {
    const auto& from = reference_detail::channelBytes(fromFormat);
    const auto& to = reference_detail::channelBytes(toFormat);
    for (int64_t i = 0; i < pixels; ++i, data += 4) {
        const uint8_t c[4] = {data[from[0]], data[from[1]], data[from[2]], data[from[3]]};
        for (size_t k = 0; k < 4; ++k) data[to[k]] = c[k];
    }
}

}  // namespace pixel_loops_reference
