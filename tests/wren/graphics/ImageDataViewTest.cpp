#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "wren/_internal/graphics/ImageDataUtil.h"

using namespace image_fixtures;
using runtime::make;
using wren::_internal::graphics::_ImageDataUtil::ImageDataView;
using wren::math::Rectangle;

TEST(ImageDataViewTest, ClampsAndRounds) {
    struct Case {
        double x, y, w, h;
        double rx, ry, rw, rh;
        int32_t vx, vy, vw, vh;
    };
    const Case cases[] = {
        {-3, 0, 8, 4, 0, 0, 8, 4, 0, 0, 8, 4},          // width not shortened by the overhang
        {6, 2, 8, 8, 6, 2, 4, 3, 6, 2, 4, 3},           //
        {12, 0, 4, 4, 12, 0, 0, 4, 12, 0, 0, 4},        // width −2, then 0
        {0.5, 0, 9.5, 1, 0.5, 0, 9.5, 1, 1, 0, 9, 1},   // origin up, size down
        {0, 0, 2.9, 2.9, 0, 0, 2.9, 2.9, 0, 0, 2, 2},   //
    };
    auto image = blankImage(10, 5);
    for (const Case& c : cases) {
        auto r = make<Rectangle>(c.x, c.y, c.w, c.h);
        ImageDataView view(image, r);
        EXPECT_EQ(view.rect, r);
        EXPECT_EQ(r->x, c.rx);
        EXPECT_EQ(r->y, c.ry);
        EXPECT_EQ(r->width, c.rw);
        EXPECT_EQ(r->height, c.rh);
        EXPECT_EQ(view.x, c.vx);
        EXPECT_EQ(view.y, c.vy);
        EXPECT_EQ(view.width, c.vw);
        EXPECT_EQ(view.height, c.vh);
    }
    ImageDataView whole(image);
    EXPECT_EQ(whole.width, 10);
    EXPECT_EQ(whole.height, 5);
    EXPECT_EQ(whole.byteOffset, 0);
    EXPECT_EQ(whole.stride, 40);
}

TEST(ImageDataViewTest, ByteOffsetAddsTheImageOffsets) {
    auto buffer = blankImage(20, 10);
    auto image = make<Image>(buffer->buffer, 2, 1, 10, 5);
    ImageDataView view(image, make<Rectangle>(3, 4, 2, 1));
    EXPECT_EQ(view.stride, 80);
    EXPECT_EQ(view.byteOffset, 420);
}

TEST(ImageDataViewTest, Clip) {
    auto image = blankImage(10, 5);
    ImageDataView view(image, make<Rectangle>(1, 1, 6, 3));
    view.clip(3, 0, 10, 2);
    EXPECT_EQ(view.x, 3);
    EXPECT_EQ(view.y, 1);
    EXPECT_EQ(view.width, 4);
    EXPECT_EQ(view.height, 1);
    const auto scratch = view.tempRect;
    view.clip(8, 4, 1, 1);
    EXPECT_EQ(view.tempRect, scratch);
    EXPECT_EQ(view.x, 0);
    EXPECT_EQ(view.y, 0);
    EXPECT_EQ(view.width, 0);
    EXPECT_EQ(view.height, 0);
}
