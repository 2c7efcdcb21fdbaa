#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "runtime/NativeEntry.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/graphics/ImageDataUtil.h"
#include "wren/system/CFFI.h"

using namespace image_fixtures;
using runtime::make;
using wren::_internal::graphics::ImageDataUtil;
using wren::graphics::ImageChannel;
using wren::math::Rectangle;
using wren::math::Vector2;

namespace {

wren::math::ColorMatrix colorMatrix(std::initializer_list<std::pair<int32_t, double>> elements) {
    auto m = make<wren::utils::Float32Array>(20);
    for (int32_t i : {0, 6, 12, 18}) m->set(i, 1.0);
    for (const auto& [i, v] : elements) m->set(i, v);
    return m;
}

std::string stateName(PixelState s) { return "format " + std::to_string(s.format) + (s.premultiplied ? " premultiplied" : " straight"); }

}  // namespace

TEST(ImageDataUtilTest, FillRectInEveryState) {
    for (const PixelState state : kPixelStates) {
        auto image = blankImage(4, 4, state);
        ImageDataUtil::fillRect(image, make<Rectangle>(1, 1, 2, 2), 0xFF800040);
        EXPECT_EQ(pixelAt(*image, 1, 1), 0xFF800040u) << stateName(state);
        EXPECT_EQ(pixelAt(*image, 2, 2), 0xFF800040u) << stateName(state);
        EXPECT_EQ(pixelAt(*image, 0, 0), 0u) << stateName(state);
        EXPECT_EQ(pixelAt(*image, 3, 1), 0u) << stateName(state);
        EXPECT_EQ(image->version, 1);
        EXPECT_TRUE(image->dirty);
        // The colour argument is read in its own format, whatever the buffer's.
        ImageDataUtil::fillRect(image, make<Rectangle>(0, 0, 1, 1), static_cast<int32_t>(0x40FF8000u), 1);
        EXPECT_EQ(pixelAt(*image, 0, 0), 0xFF800040u) << stateName(state);
        ImageDataUtil::fillRect(image, make<Rectangle>(3, 3, 1, 1), 0x0080FF40, 2);
        EXPECT_EQ(pixelAt(*image, 3, 3), 0xFF800040u) << stateName(state);
    }
}

TEST(ImageDataUtilTest, FillRectEdgeRules) {
    auto opaque = blankImage(1, 1, {0, false}, false);
    ImageDataUtil::fillRect(opaque, make<Rectangle>(0, 0, 1, 1), 0x00FF0000, 1);
    EXPECT_EQ(pixelAt(*opaque, 0, 0), 0xFF0000FFu);

    auto premultiplied = blankImage(1, 1, {0, true});
    ImageDataUtil::fillRect(premultiplied, make<Rectangle>(0, 0, 1, 1), static_cast<int32_t>(0x80FFFFFFu), 1);
    EXPECT_EQ(allBytes(*premultiplied), (std::vector<uint8_t>{128, 128, 128, 128}));
    ImageDataUtil::fillRect(premultiplied, make<Rectangle>(0, 0, 1, 1), static_cast<int32_t>(0xFFFFFF00u));
    EXPECT_EQ(allBytes(*premultiplied), (std::vector<uint8_t>{0, 0, 0, 0}));

    Image noData(make<wren::graphics::ImageBuffer>(nullptr, 2, 2));
    ImageDataUtil::fillRect(Ref<Image>(&noData), make<Rectangle>(0, 0, 2, 2), 0x11223344);
    EXPECT_EQ(noData.version, 0);
}

TEST(ImageDataUtilTest, ColorTransformInEveryState) {
    const auto doubleRed = colorMatrix({{0, 2.0}, {19, 0.5}});
    for (const PixelState state : kPixelStates) {
        auto image = blankImage(3, 1, state);
        putPixel(*image, 0, 0, 0xC81020FF);  // red 200
        putPixel(*image, 1, 0, 0x641020FF);  // red 100
        putPixel(*image, 2, 0, 0x00000000);  // alpha 0 stays 0 whatever the offset
        ImageDataUtil::colorTransform(image, make<Rectangle>(0, 0, 3, 1), doubleRed);
        EXPECT_EQ(pixelAt(*image, 0, 0), 0xFF1020FFu) << stateName(state);
        EXPECT_EQ(pixelAt(*image, 1, 0), 0xC81020FFu) << stateName(state);
        EXPECT_EQ(pixelAt(*image, 2, 0) & 0xFF, 0u) << stateName(state);
        EXPECT_EQ(image->version, 1);
    }
    // On premultiplied bytes the map applies to the straight colour.
    auto premultiplied = blankImage(1, 1, {0, true});
    putPixel(*premultiplied, 0, 0, 0x40000080);
    ImageDataUtil::colorTransform(premultiplied, make<Rectangle>(0, 0, 1, 1), colorMatrix({{0, 2.0}}));
    EXPECT_EQ(pixelBytes(*premultiplied, 0, 0)[0], 0x40);  // straight 0x80 → premultiplied 0x40
}

TEST(ImageDataUtilTest, CopyChannelInEveryState) {
    for (const PixelState destState : kPixelStates) {
        for (const PixelState sourceState : kPixelStates) {
            auto source = blankImage(2, 2, sourceState);
            auto dest = blankImage(2, 2, destState);
            putPixel(*source, 0, 0, 0x80FFFFFF);
            putPixel(*source, 1, 0, 0x40FFFFFF);
            for (int32_t x = 0; x < 2; ++x) putPixel(*dest, x, 0, 0xFFFFFFFF);
            ImageDataUtil::copyChannel(dest, source, make<Rectangle>(0, 0, 2, 1), make<Vector2>(0, 0), ImageChannel::RED,
                                       ImageChannel::ALPHA);
            EXPECT_EQ(pixelAt(*dest, 0, 0), 0xFFFFFF80u) << stateName(destState) << " from " << stateName(sourceState);
            EXPECT_EQ(pixelAt(*dest, 1, 0), 0xFFFFFF40u) << stateName(destState) << " from " << stateName(sourceState);
            EXPECT_EQ(dest->version, 1);
        }
    }
}

TEST(ImageDataUtilTest, GetPixel32InEachRequestedFormat) {
    auto image = blankImage(1, 1, {2, false});
    const uint8_t bytes[4] = {0x10, 0x20, 0x30, 0x40};
    std::memcpy(pixelBytes(*image, 0, 0), bytes, 4);
    EXPECT_EQ(static_cast<uint32_t>(ImageDataUtil::getPixel32(image, 0, 0, 0)), 0x30201040u);
    EXPECT_EQ(static_cast<uint32_t>(ImageDataUtil::getPixel32(image, 0, 0, 1)), 0x40302010u);
    EXPECT_EQ(static_cast<uint32_t>(ImageDataUtil::getPixel32(image, 0, 0, 2)), 0x10203040u);
    EXPECT_EQ(image->version, 0);
    // The stored pixel comes back as its straight colour, whatever the buffer's order and state.
    for (const PixelState state : kPixelStates) {
        auto stored = blankImage(2, 2, state);
        putPixel(*stored, 1, 1, 0xFF800040);
        EXPECT_EQ(static_cast<uint32_t>(ImageDataUtil::getPixel32(stored, 1, 1, 0)), 0xFF800040u) << stateName(state);
        EXPECT_EQ(static_cast<uint32_t>(ImageDataUtil::getPixel32(stored, 1, 1, 1)), 0x40FF8000u) << stateName(state);
        EXPECT_EQ(static_cast<uint32_t>(ImageDataUtil::getPixel32(stored, 1, 1, 2)), 0x0080FF40u) << stateName(state);
    }
    // An image larger than its buffer has no pixel past the buffer's end.
    image->width = 5;
    EXPECT_EQ(ImageDataUtil::getPixel32(image, 3, 0, 0), 0);
}

TEST(ImageDataUtilTest, MultiplyAndUnmultiplyAlphaInEveryFormat) {
    for (int32_t format : {0, 1, 2}) {
        auto image = blankImage(1, 1, {format, false});
        putPixel(*image, 0, 0, 0xFFFFFF80);
        ImageDataUtil::multiplyAlpha(image);
        EXPECT_TRUE(image->buffer->premultiplied);
        EXPECT_EQ(allBytes(*image), (std::vector<uint8_t>{0x80, 0x80, 0x80, 0x80})) << format;
        ImageDataUtil::multiplyAlpha(image);  // not consulted: multiplies again
        EXPECT_EQ(pixelBytes(*image, 0, 0)[format == 1 ? 1 : 0], 0x40) << format;
        ImageDataUtil::unmultiplyAlpha(image);
        EXPECT_FALSE(image->buffer->premultiplied);
        EXPECT_EQ(pixelBytes(*image, 0, 0)[format == 1 ? 1 : 0], 0x80) << format;
        EXPECT_EQ(image->version, 3);

        auto clear = blankImage(1, 1, {format, false});
        ImageDataUtil::unmultiplyAlpha(clear);
        ImageDataUtil::multiplyAlpha(clear);
        EXPECT_EQ(allBytes(*clear), (std::vector<uint8_t>{0, 0, 0, 0}));

        auto opaque = blankImage(1, 1, {format, false}, false);
        putPixel(*opaque, 0, 0, 0xFFFFFF80);
        ImageDataUtil::multiplyAlpha(opaque);
        EXPECT_FALSE(opaque->buffer->premultiplied);
        EXPECT_EQ(opaque->version, 0);
        EXPECT_EQ(pixelAt(*opaque, 0, 0), 0xFFFFFF80u);
    }
}

TEST(ImageDataUtilTest, SetFormatBetweenEveryPair) {
    for (const PixelState from : kPixelStates) {
        for (int32_t to : {0, 1, 2}) {
            auto image = blankImage(2, 1, from);
            putPixel(*image, 0, 0, 0x01020304);
            putPixel(*image, 1, 0, 0xFF800040);
            ImageDataUtil::setFormat(image, to);
            EXPECT_EQ(image->buffer->format, to);
            EXPECT_EQ(image->buffer->premultiplied, from.premultiplied);
            EXPECT_EQ(pixelAt(*image, 1, 0), 0xFF800040u) << stateName(from) << " to " << to;
            EXPECT_EQ(image->version, 1);
        }
    }
    auto image = blankImage(1, 1);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    std::memcpy(pixelBytes(*image, 0, 0), bytes, 4);
    ImageDataUtil::setFormat(image, 1);
    EXPECT_EQ(allBytes(*image), (std::vector<uint8_t>{4, 1, 2, 3}));

    Image noData(make<wren::graphics::ImageBuffer>(nullptr, 2, 2));
    ImageDataUtil::setFormat(Ref<Image>(&noData), 2);
    EXPECT_EQ(noData.buffer->format, 0);
    EXPECT_EQ(noData.version, 0);
}

TEST(ImageDataUtilTest, RegionsPastTheBufferAreRefused) {
    // An image that claims more rows than its buffer holds.
    auto image = blankImage(2, 2);
    image->height = 4;
    EXPECT_THROW(ImageDataUtil::fillRect(image, make<Rectangle>(0, 0, 2, 4), 0x11223344), wren::utils::OutsideBounds);
    EXPECT_NO_THROW(ImageDataUtil::fillRect(image, make<Rectangle>(0, 0, 2, 2), 0x11223344));
}

// The native route calls the wren_image_data_util_* entries through the entry-point table; they
// must leave exactly the bytes the own loops leave, and the caller must still mark the image.
class ImageDataUtilNativeTest : public ::testing::Test {
protected:
    using NativeCFFI = wren::_internal::backend::native::NativeCFFI;
    static constexpr const char* kEntries[] = {
        "wren_image_data_util_color_transform", "wren_image_data_util_copy_channel",
        "wren_image_data_util_copy_pixels",     "wren_image_data_util_fill_rect",
        "wren_image_data_util_multiply_alpha",  "wren_image_data_util_set_format",
        "wren_image_data_util_unmultiply_alpha"};

    void SetUp() override {
        for (const char* name : kEntries) {
            const auto* entry = runtime::native::findEntry(name);
            ASSERT_NE(entry, nullptr) << name;
            saved.push_back(NativeCFFI::getSlot_(name));
            ASSERT_TRUE(NativeCFFI::setSlot_(name, entry->function));
        }
        wasEnabled = wren::system::CFFI::enabled;
    }
    void TearDown() override {
        wren::system::CFFI::enabled = wasEnabled;
        for (size_t i = 0; i < saved.size(); ++i) NativeCFFI::setSlot_(kEntries[i], saved[i]);
    }

    // Runs `op` on two equal images, one on each route, and compares the results.
    template <class Op>
    void expectSameOnBothRoutes(PixelState state, bool transparent, Op op) {
        Ref<Image> images[2];
        for (Ref<Image>& image : images) {
            image = blankImage(5, 4, state, transparent);
            fillPattern(*image, 0x20406080);
            putPixel(*image, 1, 1, 0x80604020);
            putPixel(*image, 2, 1, 0x00000000);
        }
        wren::system::CFFI::enabled = true;
        op(images[0]);
        wren::system::CFFI::enabled = false;
        op(images[1]);
        EXPECT_EQ(allBytes(*images[0]), allBytes(*images[1])) << stateName(state);
        EXPECT_EQ(images[0]->version, images[1]->version);
        EXPECT_EQ(images[0]->buffer->format, images[1]->buffer->format);
        EXPECT_EQ(images[0]->buffer->premultiplied, images[1]->buffer->premultiplied);
        EXPECT_EQ(images[0]->dirty, images[1]->dirty);
    }

    std::vector<runtime::native::AnyFunction> saved;
    bool wasEnabled = false;
};

TEST_F(ImageDataUtilNativeTest, EveryOperationMatchesTheOwnLoops) {
    const auto matrix = colorMatrix({{0, 0.5}, {9, 0.1}, {18, 0.75}});
    for (const PixelState state : kPixelStates) {
        for (bool transparent : {true, false}) {
            expectSameOnBothRoutes(state, transparent, [](const Ref<Image>& image) {
                ImageDataUtil::fillRect(image, make<Rectangle>(1, 1, 3, 2), static_cast<int32_t>(0x80FF4020u), 1);
            });
            expectSameOnBothRoutes(state, transparent, [&](const Ref<Image>& image) {
                ImageDataUtil::colorTransform(image, make<Rectangle>(0, 1, 4, 3), matrix);
            });
            expectSameOnBothRoutes(state, transparent, [](const Ref<Image>& image) {
                auto source = blankImage(3, 3, {1, true});
                fillPattern(*source, 0x90A0B0C0);
                ImageDataUtil::copyChannel(image, source, make<Rectangle>(0, 0, 3, 3), make<Vector2>(1, 1),
                                           ImageChannel::GREEN, ImageChannel::BLUE);
            });
            expectSameOnBothRoutes(state, transparent, [](const Ref<Image>& image) {
                auto source = blankImage(3, 3, {2, false});
                fillPattern(*source, 0x10203040);
                putPixel(*source, 1, 1, 0x44556680);
                auto alpha = blankImage(3, 3, {1, false});
                fillPattern(*alpha, 0x00000000);
                putPixel(*alpha, 0, 0, 0x00000040);
                ImageDataUtil::copyPixels(image, source, make<Rectangle>(0, 0, 3, 3), make<Vector2>(1, 1), alpha,
                                          nullptr, true);
            });
            expectSameOnBothRoutes(state, transparent, [](const Ref<Image>& image) { ImageDataUtil::multiplyAlpha(image); });
            expectSameOnBothRoutes(state, transparent, [](const Ref<Image>& image) { ImageDataUtil::unmultiplyAlpha(image); });
            expectSameOnBothRoutes(state, transparent, [](const Ref<Image>& image) { ImageDataUtil::setFormat(image, 2); });
        }
    }
}

TEST_F(ImageDataUtilNativeTest, NativeCopyMarksEvenWithoutData) {
    wren::system::CFFI::enabled = true;
    Image noData(make<wren::graphics::ImageBuffer>(nullptr, 2, 2));
    Ref<Image> dest(&noData);
    ImageDataUtil::copyPixels(dest, blankImage(2, 2), make<Rectangle>(0, 0, 1, 1), make<Vector2>(0, 0));
    EXPECT_EQ(noData.version, 1);
    EXPECT_TRUE(noData.dirty);
}
