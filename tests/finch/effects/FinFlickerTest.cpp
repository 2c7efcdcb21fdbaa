#include <gtest/gtest.h>

#include "finch/effects/FinFlicker.h"
#include "finch/util/FinTimer.h"
#include "runtime/ClassInfo.h"

namespace {

TEST(FinFlickerTest, AnEmptyRecordByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.effects.FinFlicker");
    ASSERT_NE(info, nullptr);
    const runtime::Value args[] = {runtime::Value(1), runtime::Value("x")};
    for (runtime::Value flicker : {runtime::Value(info->create()), runtime::Value(info->create(args))}) {
        EXPECT_EQ(flicker.fieldNames(), (std::vector<std::string>{"object", "timer"}));
        for (const char* field : {"object", "timer", "completionCallback", "progressCallback"}) {
            EXPECT_TRUE(flicker.field(field).isNull()) << field;
        }
        flicker.setField("timer", runtime::Value(runtime::make<finch::util::FinTimer>()));
        flicker.field("destroy").call();
        EXPECT_TRUE(flicker.field("timer").isNull());
    }
}

}  // namespace
