#include <gtest/gtest.h>

#include "finch/math/FinMath.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

using finch::math::FinMath;

namespace {

TEST(FinMath, Wrap) {
    struct Case {
        int32_t value, min, max, expected;
    };
    const Case cases[] = {
        {5, 0, 4, 0}, {-1, 0, 3, 3}, {-4, 0, 3, 0}, {7, 2, 4, 4}, {3, 3, 3, 3}, {10, 5, 2, 6},
        {INT32_MIN, 0, 9, 2}, {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.min << ".." << c.max);
        EXPECT_EQ(FinMath::wrap(c.value, c.min, c.max), c.expected);
    }
    // The empty range is refused before anything divides by it, also when value < min.
    for (int32_t value : {0, -7}) {
        try {
            (void)FinMath::wrap(value, 1, 0);
            ADD_FAILURE() << "no error for " << value;
        } catch (const runtime::Exception& e) {
            EXPECT_STREQ(e.what(), "Mod by 0 Error.");
        }
    }
}

TEST(FinMath, RoundDecimal) {
    EXPECT_EQ(FinMath::roundDecimal(2.5, 0), 3);
    EXPECT_EQ(FinMath::roundDecimal(-2.5, 0), -2);
    EXPECT_DOUBLE_EQ(FinMath::roundDecimal(1.23456, 2), 1.23);
    EXPECT_EQ(FinMath::roundDecimal(7.6, -2), 8);
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.math.FinMath");
    ASSERT_NE(info, nullptr);
    runtime::Value args[] = {runtime::Value(5), runtime::Value(0), runtime::Value(4)};
    EXPECT_EQ(info->getStatic("wrap").asFunction()->operator()(args).toInt32(), 0);
}

}  // namespace
