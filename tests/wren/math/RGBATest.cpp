#include <gtest/gtest.h>

#include <cstring>

#include "wren/math/RGBA.h"

using wren::math::RGBA;
using wren::math::_RGBA::RGBA_Impl_;

TEST(RGBATest, TablesHoldTheirEdgeEntries) {
    EXPECT_EQ(RGBA_Impl_::__alpha16[0], 0u);
    EXPECT_EQ(RGBA_Impl_::__alpha16[1], 258u);
    EXPECT_EQ(RGBA_Impl_::__alpha16[2], 515u);
    EXPECT_EQ(RGBA_Impl_::__alpha16[128], 32897u);
    EXPECT_EQ(RGBA_Impl_::__alpha16[254], 65279u);
    EXPECT_EQ(RGBA_Impl_::__alpha16[255], 65536u);
    EXPECT_EQ(RGBA_Impl_::__clamp.size(), 511u);
    EXPECT_EQ(RGBA_Impl_::__clamp[254], 254);
    EXPECT_EQ(RGBA_Impl_::__clamp[255], 255);
    EXPECT_EQ(RGBA_Impl_::__clamp[510], 255);
}

TEST(RGBATest, PremultiplyAndUnpremultiply) {
    struct Case {
        uint32_t straight, premultiplied, roundTrip;
    };
    const Case cases[] = {
        {0xFFFFFF80, 0x80808080, 0xFFFFFF80},
        {0xFF800040, 0x40200040, 0xFF800040},
        {0x12345678, 0x08182878, 0x11335578},
        {0x123456FF, 0x123456FF, 0x123456FF},
        {0x12345600, 0x00000000, 0x00000000},
    };
    for (const Case& c : cases) {
        RGBA p(c.straight);
        p.premultiply();
        EXPECT_EQ(p.value, c.premultiplied) << std::hex << c.straight;
        p.unpremultiply();
        EXPECT_EQ(p.value, c.roundTrip) << std::hex << c.straight;
    }
    RGBA keep(0x12345600u);
    keep.unpremultiply();
    EXPECT_EQ(keep.value, 0x12345600u);
}

TEST(RGBATest, UnpremultiplySaturatesColourAboveItsAlpha) {
    struct Case {
        uint32_t in, out;
    };
    // The last case indexes past the 511-entry table and must still saturate.
    const Case cases[] = {{0x80808040, 0xFFFFFF40}, {0xFFFFFF01, 0xFFFFFF01}, {0xFF10FF02, 0xFFFFFF02}};
    for (const Case& c : cases) {
        RGBA p(c.in);
        p.unpremultiply();
        EXPECT_EQ(p.value, c.out) << std::hex << c.in;
    }
}

TEST(RGBATest, ConversionsBetweenOrders) {
    EXPECT_EQ(RGBA::fromARGB(static_cast<int32_t>(0x80FF0000u)).value, 0xFF000080u);
    EXPECT_EQ(RGBA::fromBGRA(0x0000FF80).value, 0xFF000080u);
    EXPECT_EQ(static_cast<uint32_t>(RGBA(0xFF000080u).toARGB()), 0x80FF0000u);
    EXPECT_EQ(static_cast<uint32_t>(RGBA(0xFF000080u).toBGRA()), 0x0000FF80u);
}

TEST(RGBATest, ReadAndWritePixelInEachFormat) {
    const uint8_t bytes[4] = {1, 2, 3, 4};
    struct Case {
        int32_t format;
        uint32_t read;
    };
    const Case cases[] = {{0, 0x01020304}, {1, 0x02030401}, {2, 0x03020104}};
    for (const Case& c : cases) {
        EXPECT_EQ(RGBA::readPixel(bytes, c.format, false).value, c.read) << c.format;
        uint8_t out[4] = {};
        RGBA(c.read).writePixel(out, c.format, false);
        EXPECT_EQ(std::memcmp(out, bytes, 4), 0) << c.format;
    }
    uint8_t out[4] = {};
    RGBA(0x02030401u).writePixel(out, 2, false);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(out[2], 2);
    EXPECT_EQ(out[3], 1);
    // Premultiplied reads and writes convert on the way.
    uint8_t pm[4] = {};
    RGBA(0xFFFFFF80u).writePixel(pm, 0, true);
    EXPECT_EQ(pm[0], 0x80);
    EXPECT_EQ(RGBA::readPixel(pm, 0, true).value, 0xFFFFFF80u);
}

TEST(RGBATest, UnpremultiplyFactorsAreTheDivision) {
    for (int32_t a = 1; a < 256; ++a) EXPECT_EQ(RGBA_Impl_::unmultiply_[static_cast<size_t>(a)], 255.0 / a) << a;
}
