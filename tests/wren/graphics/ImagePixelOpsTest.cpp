#include <gtest/gtest.h>

#include <cmath>

#include "ImageFixtures.h"

using namespace image_fixtures;
using runtime::make;
using wren::graphics::ImageChannel;
using wren::math::Rectangle;
using wren::math::Vector2;

namespace {
struct RectCase {
    double x, y, w, h;
    bool clipped;
    double cx, cy, cw, ch;
};
}  // namespace

TEST(ImagePixelOpsTest, ClipRect) {
    auto image = blankImage(20, 20);
    const RectCase cases[] = {
        {-5, 0, 10, 10, true, 0, 0, 5, 10}, {15, 15, 10, 10, true, 15, 15, 5, 5}, {0, 0, 20, 20, true, 0, 0, 20, 20},
        {-10, 0, 10, 5, false, 0, 0, 0, 0}, {20, 0, 5, 5, false, 0, 0, 0, 0},
    };
    for (const RectCase& c : cases) {
        auto r = make<Rectangle>(c.x, c.y, c.w, c.h);
        auto out = image->__clipRect(r);
        if (!c.clipped) {
            EXPECT_EQ(out, nullptr) << c.x << "," << c.y;
            continue;
        }
        ASSERT_EQ(out, r);
        EXPECT_EQ(r->x, c.cx);
        EXPECT_EQ(r->y, c.cy);
        EXPECT_EQ(r->width, c.cw);
        EXPECT_EQ(r->height, c.ch);
    }
    EXPECT_EQ(image->__clipRect(nullptr), nullptr);
}

TEST(ImagePixelOpsTest, OperationsThatChangeNothing) {
    auto image = blankImage(20, 20);
    image->fillRect(make<Rectangle>(30, 30, 5, 5), 0x11223344);
    EXPECT_EQ(image->version, 0);
    Image none;
    none.fillRect(make<Rectangle>(0, 0, 5, 5), 0x11223344);
    EXPECT_EQ(none.version, 0);
    EXPECT_EQ(image->getPixel32(20, 0), 0);
    EXPECT_EQ(image->getPixel32(0, -1), 0);
    EXPECT_EQ(none.getPixel32(0, 0), 0);

    auto opaque = blankImage(4, 4, {0, false}, false);
    opaque->copyChannel(image, make<Rectangle>(0, 0, 4, 4), make<Vector2>(0, 0), ImageChannel::RED, ImageChannel::ALPHA);
    EXPECT_EQ(opaque->version, 0);

    image->copyPixels(blankImage(4, 4), make<Rectangle>(0, 0, 0, 4), make<Vector2>(0, 0));
    EXPECT_EQ(image->version, 0);
}

TEST(ImagePixelOpsTest, CopyChannelClipsToBothImages) {
    auto dest = blankImage(20, 20);
    auto source = blankImage(15, 15);
    fillPattern(*source, 0x40404040);
    auto r = make<Rectangle>(10, 10, 30, 30);
    dest->copyChannel(source, r, make<Vector2>(0, 0), ImageChannel::GREEN, ImageChannel::RED);
    EXPECT_EQ(r->x, 10);
    EXPECT_EQ(r->width, 5);
    EXPECT_EQ(r->height, 5);
    EXPECT_EQ(pixelAt(*dest, 4, 4) >> 24, (pixelAt(*source, 14, 14) >> 16) & 0xFF);
    EXPECT_EQ(pixelAt(*dest, 5, 5), 0u);
}

TEST(ImagePixelOpsTest, CopyPixelsOntoItselfReadsTheEarlierPixels) {
    for (const PixelState state : kPixelStates) {
        auto image = blankImage(20, 20, state);
        fillPattern(*image, 0x10203040);
        auto before = image->clone();
        auto r = make<Rectangle>(0, 0, 20, 20);
        image->copyPixels(image, r, make<Vector2>(5, 5));
        EXPECT_EQ(r->width, 15);
        EXPECT_EQ(r->height, 15);
        bool shifted = true;
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 20; ++x) {
                const uint32_t want = (x >= 5 && y >= 5) ? pixelAt(*before, x - 5, y - 5) : pixelAt(*before, x, y);
                shifted = shifted && pixelAt(*image, x, y) == want;
            }
        EXPECT_TRUE(shifted) << "format " << state.format << " premultiplied " << state.premultiplied;
        EXPECT_EQ(image->version, 1);

        // Upward and leftward: the source lies after the destination, still read unchanged.
        auto up = before->clone();
        up->copyPixels(up, make<Rectangle>(3, 2, 10, 10), make<Vector2>(1, 1));
        bool moved = true;
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x) moved = moved && pixelAt(*up, x + 1, y + 1) == pixelAt(*before, x + 3, y + 2);
        EXPECT_TRUE(moved);
    }
}

TEST(ImagePixelOpsTest, CopyPixelsClipsANegativeDestination) {
    auto dest = blankImage(20, 20);
    auto source = blankImage(20, 20);
    auto r = make<Rectangle>(0, 0, 10, 10);
    auto p = make<Vector2>(-3, 2);
    dest->copyPixels(source, r, p);
    EXPECT_EQ(r->x, 3);
    EXPECT_EQ(r->y, 0);
    EXPECT_EQ(r->width, 7);
    EXPECT_EQ(r->height, 10);
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, 2);
}

TEST(ImagePixelOpsTest, AlphaImageThatIsTheSourceIsDropped) {
    auto source = blankImage(2, 1);
    putPixel(*source, 0, 0, 0xFF000080);
    auto dest = blankImage(3, 1);
    dest->copyPixels(source, make<Rectangle>(0, 0, 1, 1), make<Vector2>(0, 0), source);
    // Masked by itself the alpha would be round(128 × 128 / 255) = 64.
    EXPECT_EQ(pixelAt(*dest, 0, 0), 0xFF000080u);
}

TEST(ImagePixelOpsTest, OffsetsPlaceTheImageInItsBuffer) {
    auto buffer = blankImage(4, 4);
    Image view(buffer->buffer, 1, 2, 2, 2);
    Ref<Image> inner(&view);
    inner->fillRect(make<Rectangle>(0, 0, 2, 2), 0x112233FF);
    EXPECT_EQ(pixelAt(*buffer, 1, 2), 0x112233FFu);
    EXPECT_EQ(pixelAt(*buffer, 2, 3), 0x112233FFu);
    EXPECT_EQ(pixelAt(*buffer, 0, 0), 0u);
    EXPECT_EQ(pixelAt(*buffer, 3, 3), 0u);
    EXPECT_EQ(static_cast<uint32_t>(inner->getPixel32(1, 1)), 0x112233FFu);
}
