#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "heron/errors/EOFError.h"
#include "heron/utils/ByteArray.h"

using heron::utils::ByteArray;

namespace {

TEST(ByteArray, ByteOrderOfWritesAndReads) {
    struct Case {
        int32_t endian;
        std::vector<uint8_t> floatBytes, shortBytes;
    };
    const Case cases[] = {
        {ByteArray::BIG_ENDIAN_ORDER, {0x3F, 0x80, 0x00, 0x00}, {0x80, 0x00}},
        {ByteArray::LITTLE_ENDIAN_ORDER, {0x00, 0x00, 0x80, 0x3F}, {0x00, 0x80}},
    };
    for (const auto& c : cases) {
        ByteArray bytes;
        bytes.__endian = c.endian;
        bytes.writeFloat(1.0f);
        bytes.writeShort(0x18000);  // only the low 16 bits are written
        std::vector<uint8_t> expected = c.floatBytes;
        expected.insert(expected.end(), c.shortBytes.begin(), c.shortBytes.end());
        EXPECT_EQ(bytes.__data, expected) << c.endian;
        bytes.position = 0;
        EXPECT_EQ(bytes.readFloat(), 1.0f);
        EXPECT_EQ(bytes.position, 4u);
        EXPECT_THROW((void)bytes.readFloat(), heron::errors::EOFError);
        EXPECT_EQ(bytes.position, 4u);
    }
}

TEST(ByteArray, LengthAndPosition) {
    ByteArray bytes;
    EXPECT_EQ(bytes.get_length(), 0u);
    EXPECT_EQ(bytes.position, 0u);
    bytes.set_length(8);
    bytes.position = 6;
    bytes.writeFloat(2.0f);  // grows past the end
    EXPECT_EQ(bytes.get_length(), 10u);
    bytes.set_length(4);
    EXPECT_EQ(bytes.position, 4u);
    bytes.position = 100;
    EXPECT_THROW((void)bytes.readFloat(), heron::errors::EOFError);
}

}  // namespace
