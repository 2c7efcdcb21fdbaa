#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "wren/graphics/Image.h"

using namespace image_fixtures;
using runtime::make;
using wren::graphics::ImageBuffer;
using wren::graphics::ImageType;

TEST(ImageTest, ConstructionWithoutBuffer) {
    Image none;
    EXPECT_EQ(none.buffer, nullptr);
    EXPECT_EQ(none.width, -1);
    EXPECT_EQ(none.height, -1);
    EXPECT_EQ(none.type, ImageType::DATA);
    EXPECT_EQ(none.version, 0);
    EXPECT_FALSE(none.dirty);
    EXPECT_FALSE(none.get_transparent());
    auto r = none.get_rect();
    EXPECT_EQ(r->width, -1);
    EXPECT_NE(r, none.get_rect());

    Image blank(nullptr, 0, 0, 2, 2);
    ASSERT_NE(blank.buffer, nullptr);
    EXPECT_EQ(blank.buffer->data->byteLength, 16);
    EXPECT_EQ(allBytes(blank), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(blank.get_format(), 0);
    EXPECT_FALSE(blank.get_premultiplied());
    EXPECT_TRUE(blank.get_transparent());
    EXPECT_EQ(blank.version, 0);

    Image red(nullptr, 0, 0, 2, 2, 0xFF0000FF);
    const std::vector<uint8_t> expected{0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF};
    EXPECT_EQ(allBytes(red), expected);
    EXPECT_EQ(red.version, 1);
    EXPECT_TRUE(red.dirty);

    struct Size {
        int32_t w, h;
    };
    for (const Size s : {Size{0, 5}, Size{5, -1}, Size{-2, -2}}) {
        EXPECT_EQ(Image(nullptr, 0, 0, s.w, s.h, 0x11223344).buffer, nullptr) << s.w << "x" << s.h;
    }
    EXPECT_EQ(Image(nullptr, 0, 0, 2, 2, std::nullopt, ImageType::CUSTOM).buffer, nullptr);
    Image canvas(nullptr, 0, 0, 3, 2, std::nullopt, ImageType::CANVAS);
    ASSERT_NE(canvas.buffer, nullptr);
    EXPECT_EQ(canvas.buffer->data, nullptr);
    EXPECT_EQ(canvas.buffer->width, 3);
}

// The decoders' limit, as for bitmap data: refused before a byte is allocated, never wrapped.
TEST(ImageTest, ImagesLargerThanTheDecodersAcceptAreRefused) {
    const struct {
        int32_t width, height;
        bool refused;
    } cases[] = {
        {20000, 20000, true},            // about 1.6 GB of pixels
        {16385, 1, true},                // one side past what a texture holds
        {8193, 8193, true},              // both sides fit, the pixel count does not
        {65536, 16384, true},            // a 32-bit byte count would wrap to 0
        {0x7FFFFFFF, 0x7FFFFFFF, true},  //
        {16384, 2, false},               // the largest side
    };
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        SCOPED_TRACE(size);
        for (const ImageType type : {ImageType::DATA, ImageType::CANVAS}) {
            if (!c.refused) {
                EXPECT_EQ(Image(nullptr, 0, 0, c.width, c.height, std::nullopt, type).buffer->width, c.width);
                continue;
            }
            try {
                Image(nullptr, 0, 0, c.width, c.height, std::nullopt, type);
                ADD_FAILURE() << "made";
            } catch (const runtime::Exception& e) {
                EXPECT_EQ(e.message(), "Invalid Image: " + size + " pixels is too large.");
            }
        }
    }
}

TEST(ImageTest, AdoptingABuffer) {
    auto buffer = make<ImageBuffer>(nullptr, 5, 4);
    Image whole(buffer);
    EXPECT_EQ(whole.buffer, buffer);
    EXPECT_EQ(whole.width, 5);
    EXPECT_EQ(whole.height, 4);
    Image inner(buffer, 1, 1, 3, 3);
    EXPECT_EQ(inner.width, 3);
    EXPECT_EQ(inner.offsetX, 1);

    Image keep(nullptr, 0, 0, 2, 3);
    keep.__fromImageBuffer(nullptr);
    EXPECT_EQ(keep.buffer, nullptr);
    EXPECT_EQ(keep.width, 2);
    keep.__fromImageBuffer(buffer);
    EXPECT_EQ(keep.width, 2);  // a size already set stays
}

TEST(ImageTest, CloneCopiesBytesAndVersion) {
    auto source = blankImage(2, 2);
    putPixel(*source, 0, 0, 0x11223344);
    source->version = 7;
    source->dirty = true;
    auto copy = source->clone();
    EXPECT_EQ(copy->version, 7);
    EXPECT_FALSE(copy->dirty);
    EXPECT_EQ(pixelAt(*copy, 0, 0), 0x11223344u);
    putPixel(*copy, 0, 0, 0);
    EXPECT_EQ(pixelAt(*source, 0, 0), 0x11223344u);

    Image bare(nullptr, 0, 0, 4, 4);
    bare.buffer = nullptr;
    auto fresh = bare.clone();
    ASSERT_NE(fresh->buffer, nullptr);
    EXPECT_EQ(fresh->buffer->data->byteLength, 64);
}

TEST(ImageTest, PropertySetters) {
    auto image = blankImage(1, 1);
    const uint8_t bytes[4] = {0x11, 0x22, 0x33, 0x44};
    std::memcpy(pixelBytes(*image, 0, 0), bytes, 4);
    EXPECT_EQ(image->set_format(1), 1);
    const uint8_t moved[4] = {0x44, 0x11, 0x22, 0x33};
    EXPECT_EQ(std::memcmp(pixelBytes(*image, 0, 0), moved, 4), 0);
    EXPECT_EQ(image->version, 1);
    image->set_format(1);
    EXPECT_EQ(image->version, 1);

    auto straight = blankImage(1, 1);
    putPixel(*straight, 0, 0, 0xFFFFFF80);
    EXPECT_TRUE(straight->set_premultiplied(true));
    EXPECT_TRUE(straight->get_premultiplied());
    EXPECT_EQ(pixelBytes(*straight, 0, 0)[0], 0x80);
    EXPECT_EQ(straight->version, 1);
    EXPECT_FALSE(straight->set_premultiplied(false));
    EXPECT_FALSE(straight->get_premultiplied());
    EXPECT_EQ(pixelBytes(*straight, 0, 0)[0], 0xFF);

    auto opaque = blankImage(1, 1, {0, false}, false);
    opaque->set_premultiplied(true);
    EXPECT_FALSE(opaque->get_premultiplied());
    EXPECT_EQ(opaque->version, 0);

    Image none;
    EXPECT_FALSE(none.set_transparent(true));
    EXPECT_FALSE(opaque->set_transparent(false));
    EXPECT_TRUE(opaque->set_transparent(true));
    EXPECT_TRUE(opaque->buffer->transparent);
}

TEST(ImageTest, LoadersWithoutInput) {
    EXPECT_EQ(Image::fromBytes(nullptr), nullptr);
    EXPECT_EQ(Image::fromFile(std::nullopt), nullptr);
}
