#include <gtest/gtest.h>

#include "finch/tweens/FinEase.h"
#include "runtime/ClassInfo.h"

namespace {

TEST(FinEaseTest, ByNameValues) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.tweens.FinEase");
    ASSERT_NE(info, nullptr);
    struct Case {
        const char* name;
        runtime::Value t;
        double expected;
    };
    const Case cases[] = {
        {"quadIn", runtime::Value(0.5), 0.25}, {"quadOut", runtime::Value(0.5), 0.75}, {"quadIn", runtime::Value(0.0), 0},
        {"quadOut", runtime::Value(1.0), 1},   {"quadIn", runtime::Value(2.0), 4},     {"quadOut", runtime::Value(2.0), 0},
        {"quadIn", runtime::Value(), 0},       {"quadOut", runtime::Value(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.t.toString());
        runtime::Value fn = info->getStatic(c.name);
        ASSERT_TRUE(fn.isFunction());
        const runtime::Value args[] = {c.t};
        EXPECT_EQ(fn.call(args).toFloat(), c.expected);
    }
    EXPECT_EQ(finch::tweens::FinEase::quadOut(0.25), 0.4375);
}

}  // namespace
