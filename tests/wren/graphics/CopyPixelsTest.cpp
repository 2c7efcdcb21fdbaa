#include <gtest/gtest.h>

#include <cmath>

#include "ImageFixtures.h"
#include "wren/_internal/graphics/ImageDataUtil.h"
#include "wren/system/CFFI.h"
#include "ScopedAssign.h"

using namespace image_fixtures;
using runtime::make;
using wren::_internal::graphics::ImageDataUtil;
using wren::math::Rectangle;
using wren::math::Vector2;

namespace {
std::string copyStateName(PixelState s) {
    return "format " + std::to_string(s.format) + (s.premultiplied ? " premultiplied" : " straight");
}
}  // namespace

TEST(CopyPixelsTest, WholeImageCopiesBytesUnconverted) {
    auto source = blankImage(4, 4, {0, true});
    auto dest = blankImage(4, 4, {0, false});
    fillPattern(*source, 0x11223344);
    ImageDataUtil::copyPixels(dest, source, make<Rectangle>(0, 0, 4, 4), make<Vector2>(0, 0));
    EXPECT_EQ(allBytes(*dest), allBytes(*source));
    EXPECT_EQ(dest->version, 1);

    auto noData = make<Image>(make<wren::graphics::ImageBuffer>(nullptr, 4, 4));
    try {
        ImageDataUtil::copyPixels(dest, noData, make<Rectangle>(0, 0, 4, 4), make<Vector2>(0, 0));
        FAIL() << "no throw";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.message(), "Invalid .set call. either view, or array must be not-null.");
    }
    EXPECT_EQ(dest->version, 1);
}

TEST(CopyPixelsTest, HalfPixelDestinationStartsAtTheNextColumn) {
    auto source = blankImage(2, 1);
    putPixel(*source, 0, 0, 0x112233FF);
    putPixel(*source, 1, 0, 0x445566FF);
    auto dest = blankImage(2, 1);
    ImageDataUtil::copyPixels(dest, source, make<Rectangle>(0, 0, 2, 1), make<Vector2>(0.5, 0));
    EXPECT_EQ(pixelAt(*dest, 0, 0), 0u);
    EXPECT_EQ(pixelAt(*dest, 1, 0), 0x112233FFu);
}

TEST(CopyPixelsTest, ConversionBetweenEveryPairOfStates) {
    // Loops A (equal layouts) and B (conversion): no blending between two transparent images.
    for (const PixelState from : kPixelStates) {
        for (const PixelState to : kPixelStates) {
            auto source = blankImage(3, 2, from);
            putPixel(*source, 0, 0, 0xFF800040);
            putPixel(*source, 1, 0, 0x11223300);
            auto dest = blankImage(3, 2, to);
            putPixel(*dest, 0, 0, 0xFFFFFFFF);
            putPixel(*dest, 1, 0, 0xFFFFFFFF);
            ImageDataUtil::copyPixels(dest, source, make<Rectangle>(0, 0, 2, 1), make<Vector2>(1, 1));
            ImageDataUtil::copyPixels(dest, source, make<Rectangle>(0, 0, 2, 1), make<Vector2>(0, 0));
            const std::string name = copyStateName(from) + " to " + copyStateName(to);
            EXPECT_EQ(pixelAt(*dest, 0, 0), 0xFF800040u) << name;
            EXPECT_EQ(pixelAt(*dest, 1, 1), 0xFF800040u) << name;
            EXPECT_EQ(pixelAt(*dest, 1, 0) & 0xFF, 0u) << name;  // alpha replaced too
            EXPECT_EQ(pixelAt(*dest, 2, 0), 0u) << name;
            EXPECT_EQ(dest->version, 2);
        }
    }
}

TEST(CopyPixelsTest, SourceOverBlendingInEveryDestinationState) {
    for (const PixelState to : kPixelStates) {
        for (const PixelState from : {PixelState{0, false}, PixelState{2, true}}) {
            auto source = blankImage(2, 1, from);
            putPixel(*source, 0, 0, 0xFF000080);
            putPixel(*source, 1, 0, 0x00000000);
            // A transparent source onto an opaque destination blends without mergeAlpha.
            // One column wider than the source, so the whole-image copy does not apply.
            auto dest = blankImage(3, 1, to, false);
            putPixel(*dest, 0, 0, 0xFFFFFFFF);
            putPixel(*dest, 1, 0, 0x00000000);
            ImageDataUtil::copyPixels(dest, source, make<Rectangle>(0, 0, 2, 1), make<Vector2>(0, 0));
            const std::string name = copyStateName(from) + " over " + copyStateName(to);
            EXPECT_EQ(pixelAt(*dest, 0, 0), 0xFF7F7FFFu) << name;
            EXPECT_EQ(pixelAt(*dest, 1, 0), 0u) << name;
        }
    }
    // Straight to straight, the exact figures: red 255, green and blue round(127.0), alpha 255.
    auto source = blankImage(1, 1);
    putPixel(*source, 0, 0, 0xFF000080);
    auto dest = blankImage(1, 1, {1, false});
    putPixel(*dest, 0, 0, 0xFFFFFFFF);
    ImageDataUtil::copyPixels(dest, source, make<Rectangle>(0, 0, 1, 1), make<Vector2>(0, 0), nullptr, nullptr, true);
    EXPECT_EQ(allBytes(*dest), (std::vector<uint8_t>{0xFF, 0xFF, 0x7F, 0x7F}));
}

TEST(CopyPixelsTest, OpaqueImagesCopyByRows) {
    auto source = blankImage(3, 3, {1, false}, false);
    fillPattern(*source, 0x30303030);
    putPixel(*source, 1, 1, 0x12345600);  // alpha bytes of an opaque image carry nothing: copied as is
    auto dest = blankImage(3, 3, {1, false}, false);
    ImageDataUtil::copyPixels(dest, source, make<Rectangle>(0, 0, 2, 2), make<Vector2>(1, 1));
    EXPECT_EQ(pixelAt(*dest, 2, 2), 0x12345600u);
    EXPECT_EQ(pixelAt(*dest, 1, 1), pixelAt(*source, 0, 0));
    EXPECT_EQ(pixelAt(*dest, 0, 0), 0u);
}

TEST(CopyPixelsTest, AlphaImageMasksInEveryDestinationState) {
    struct MaskCase {
        int32_t alphaFormat;
        int32_t maskByte;
    };
    for (const PixelState to : kPixelStates) {
        for (const MaskCase mask : {MaskCase{0, 3}, MaskCase{1, 0}, MaskCase{2, 3}}) {
            auto source = blankImage(2, 1, {0, false});
            putPixel(*source, 0, 0, 0xFFFFFFFF);
            putPixel(*source, 1, 0, 0xFFFFFFFF);
            auto alpha = blankImage(2, 1, {mask.alphaFormat, false});
            pixelBytes(*alpha, 0, 0)[mask.maskByte] = 128;
            pixelBytes(*alpha, 1, 0)[mask.maskByte] = 0;
            const std::string name = copyStateName(to) + " mask format " + std::to_string(mask.alphaFormat);

            // Loop D: the source alpha scaled by the mask.
            auto dest = blankImage(2, 1, to);
            ImageDataUtil::copyPixels(dest, source, make<Rectangle>(0, 0, 2, 1), make<Vector2>(0, 0), alpha);
            EXPECT_EQ(pixelAt(*dest, 0, 0) & 0xFF, 128u) << name;
            EXPECT_EQ(pixelAt(*dest, 1, 0) & 0xFF, 0u) << name;

            // Loop E: blending, and a zero mask leaves the destination untouched.
            auto blended = blankImage(2, 1, to);
            putPixel(*blended, 0, 0, 0x000000FF);
            putPixel(*blended, 1, 0, 0x00FF00FF);
            ImageDataUtil::copyPixels(blended, source, make<Rectangle>(0, 0, 2, 1), make<Vector2>(0, 0), alpha, nullptr,
                                      true);
            EXPECT_EQ(pixelAt(*blended, 0, 0), 0x808080FFu) << name;
            EXPECT_EQ(pixelAt(*blended, 1, 0), 0x00FF00FFu) << name;
        }
    }
}

TEST(CopyPixelsTest, AlphaPointOffsetsTheMaskAndNonTransparentMaskIsIgnored) {
    auto source = blankImage(2, 1);
    putPixel(*source, 0, 0, 0xFFFFFFFF);
    putPixel(*source, 1, 0, 0xFFFFFFFF);
    auto alpha = blankImage(3, 1);
    putPixel(*alpha, 1, 0, 0x000000FF);
    putPixel(*alpha, 2, 0, 0x00000040);
    auto dest = blankImage(2, 1);
    ImageDataUtil::copyPixels(dest, source, make<Rectangle>(0, 0, 2, 1), make<Vector2>(0, 0), alpha, make<Vector2>(1, 0));
    EXPECT_EQ(pixelAt(*dest, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(*dest, 1, 0), 0xFFFFFF40u);

    alpha->buffer->transparent = false;
    auto plain = blankImage(2, 1);
    ImageDataUtil::copyPixels(plain, source, make<Rectangle>(0, 0, 2, 1), make<Vector2>(0, 0), alpha, make<Vector2>(1, 0));
    EXPECT_EQ(pixelAt(*plain, 1, 0), 0xFFFFFFFFu);
}

TEST(CopyPixelsTest, MissingDataReturnsWithoutMarking) {
    // The image's own loops see the missing data; the native route marks the image in any case.
    const ScopedAssign<bool> loopsOnly(wren::system::CFFI::enabled, false);
    auto noData = make<Image>(make<wren::graphics::ImageBuffer>(nullptr, 4, 4));
    auto dest = blankImage(4, 4);
    ImageDataUtil::copyPixels(dest, noData, make<Rectangle>(0, 0, 2, 2), make<Vector2>(1, 1));
    EXPECT_EQ(dest->version, 0);
}

TEST(CopyPixelsTest, OpaqueAndEmptySourcePixelsBlendByTheFormula) {
    // The blend's shortcuts for source alpha 255 and 0 must give what the formula gives.
    auto formula = [](uint32_t s, uint32_t d) {
        const wren::math::RGBA sp(s), dp(d);
        const double sa = sp.a() / 255.0, da = dp.a() / 255.0, k = 1 - sa, ba = k * da + sa;
        if (ba == 0) return 0u;
        auto mix = [&](uint32_t dc, uint32_t sc) {
            return static_cast<uint32_t>(std::min(255.0, std::floor((dc * da * k + sc * sa) / ba + 0.5)));
        };
        return wren::math::RGBA(mix(dp.r(), sp.r()), mix(dp.g(), sp.g()), mix(dp.b(), sp.b()),
                                static_cast<uint32_t>(std::floor(ba * 255.0 + 0.5)))
            .value;
    };
    auto source = blankImage(256, 2);
    auto dest = blankImage(257, 2, {0, false}, false);
    for (int32_t a = 0; a < 256; ++a) {
        putPixel(*source, a, 0, 0x336699FF);
        putPixel(*source, a, 1, 0x33669900);
        const uint32_t d = (static_cast<uint32_t>(a * 7 % 256) << 24) | (static_cast<uint32_t>(a) << 16) | 0x8000u |
                           static_cast<uint32_t>(a);
        putPixel(*dest, a, 0, d);
        putPixel(*dest, a, 1, d);
    }
    auto before = dest->clone();
    ImageDataUtil::copyPixels(dest, source, make<Rectangle>(0, 0, 256, 2), make<Vector2>(0, 0));
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t a = 0; a < 256; ++a) {
            const uint32_t s = pixelAt(*source, a, y), d = pixelAt(*before, a, y);
            ASSERT_EQ(pixelAt(*dest, a, y), formula(s, d)) << a << "," << y;
        }
}
