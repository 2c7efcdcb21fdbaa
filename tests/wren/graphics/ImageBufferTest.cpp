#include <gtest/gtest.h>

#include "wren/graphics/ImageBuffer.h"
#include "wren/graphics/ImageChannel.h"
#include "wren/graphics/ImageType.h"

using runtime::make;
using wren::graphics::ImageBuffer;
using wren::utils::Bytes;
using wren::utils::UInt8Array;

TEST(ImageBufferTest, DefaultsAndStride) {
    const ImageBuffer empty;
    EXPECT_EQ(empty.data, nullptr);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
    EXPECT_EQ(empty.bitsPerPixel, 32);
    EXPECT_EQ(empty.format, 0);
    EXPECT_FALSE(empty.premultiplied);
    EXPECT_TRUE(empty.transparent);
    EXPECT_EQ(empty.get_stride(), 0);
    EXPECT_EQ(empty.get_src(), nullptr);

    struct Case {
        int32_t bitsPerPixel, stride;
    };
    for (const Case c : {Case{32, 40}, Case{24, 30}, Case{12, 10}}) {
        EXPECT_EQ(ImageBuffer(nullptr, 10, 1, c.bitsPerPixel).get_stride(), c.stride) << c.bitsPerPixel;
    }
    ImageBuffer custom;
    custom.__srcCustom = make<ImageBuffer>();
    EXPECT_EQ(custom.get_src(), custom.__srcCustom);
}

TEST(ImageBufferTest, CloneOwnsItsBytesFromTheStoreStart) {
    auto store = Bytes::alloc(16);
    for (int32_t i = 0; i < 16; ++i) store->set(i, i + 1);
    auto view = make<UInt8Array>(store)->subarray(4, 12);  // byte offset 4, 8 bytes
    auto buffer = make<ImageBuffer>(view, 2, 1, 32, 2);
    buffer->premultiplied = true;
    buffer->transparent = false;
    buffer->__srcCustom = make<ImageBuffer>();

    auto copy = buffer->clone();
    EXPECT_EQ(copy->width, 2);
    EXPECT_EQ(copy->height, 1);
    EXPECT_EQ(copy->format, 2);
    EXPECT_TRUE(copy->premultiplied);
    EXPECT_FALSE(copy->transparent);
    EXPECT_EQ(copy->__srcCustom, nullptr);
    ASSERT_NE(copy->data, buffer->data);
    EXPECT_EQ(copy->data->byteOffset, 0);
    EXPECT_EQ(copy->data->byteLength, 8);
    // The copy starts from the beginning of the cloned view's store.
    EXPECT_EQ(copy->data->get(0), 1);
    copy->data->set(0, 99);
    EXPECT_EQ(store->get(0), 1);

    auto bare = make<ImageBuffer>(nullptr, 3, 4, 24, 1)->clone();
    EXPECT_EQ(bare->data, nullptr);
    EXPECT_EQ(bare->width, 3);
    EXPECT_EQ(bare->bitsPerPixel, 24);
    EXPECT_EQ(bare->format, 1);
}

TEST(ImageBufferTest, EnumerationIndexes) {
    EXPECT_EQ(static_cast<int32_t>(wren::graphics::ImageType::DATA), 1);
    EXPECT_EQ(static_cast<int32_t>(wren::graphics::ImageType::CUSTOM), 3);
    EXPECT_EQ(static_cast<int32_t>(wren::graphics::ImageChannel::ALPHA), 3);
}
