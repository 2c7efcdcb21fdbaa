// The application layer's byte-array request converts through the display layer's byte array,
// which it reaches by name.
#include <gtest/gtest.h>

#include "heron/utils/ByteArray.h"
#include "wren/net/_HTTPRequest_heron_utils_ByteArray.h"

TEST(ByteArrayRequest, ConvertsWithoutCopying) {
    auto request = runtime::make<wren::net::_HTTPRequest_heron_utils_ByteArray>();
    EXPECT_TRUE(request->fromBytes(nullptr).isNull());

    const auto bytes = wren::utils::Bytes::ofString("abc");
    const auto array = request->fromBytes(bytes).as<heron::utils::ByteArray>();
    ASSERT_TRUE(array);
    EXPECT_EQ(array->length, 3);
    EXPECT_EQ(array->b, bytes->b) << "the same storage";
    EXPECT_EQ(request->fromBytes(array).asObject(), array) << "a byte array stays itself";
}
