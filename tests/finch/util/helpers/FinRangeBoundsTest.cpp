#include <gtest/gtest.h>

#include <optional>

#include "finch/util/helpers/FinBounds.h"
#include "finch/util/helpers/FinRange.h"
#include "finch/util/helpers/FinRangeBounds.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::util::helpers::FinBounds;
using finch::util::helpers::FinRange;
using finch::util::helpers::FinRangeBounds;
using runtime::Value;
using O = std::optional<double>;

TEST(FinRangeTest, DefaultsAndBounds) {
    FinRange<double> range(3);
    EXPECT_EQ(range.end, 3);
    EXPECT_TRUE(range.active);
    FinRange<double> zero(3, 0.0);
    EXPECT_EQ(zero.end, 0) << "an end of 0 is given, not absent";

    FinBounds<double> bounds(0, 5.0);
    bounds.active = false;
    bounds.set(2);
    EXPECT_EQ(bounds.min, 2);
    EXPECT_EQ(bounds.max, 2);
    EXPECT_FALSE(bounds.active);
    EXPECT_EQ(FinBounds<double>(4).max, 4);
}

TEST(FinRangeBoundsTest, ConstructorAndSetDefaults) {
    struct Case {
        const char* name;
        double a;
        O b, c, d;
        double ctor[4];  // start min, start max, end min, end max
        double set[4];
    };
    const Case cases[] = {
        {"one value", 5, {}, {}, {}, {5, 5, 5, 5}, {5, 5, 5, 5}},
        {"start range", 0, 100.0, {}, {}, {0, 100, 0, 100}, {0, 100, 0, 100}},
        {"all four", 0.8, 1.0, 0.0, 0.0, {0.8, 1, 0, 0}, {0.8, 1, 0, 0}},
        {"end minimum only", 1, 2.0, 3.0, {}, {1, 2, 3, 2}, {1, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinRangeBounds<double> made(c.a, c.b, c.c, c.d);
        EXPECT_EQ((std::array{made.start->min, made.start->max, made.end->min, made.end->max}),
                  (std::array{c.ctor[0], c.ctor[1], c.ctor[2], c.ctor[3]}));
        FinRangeBounds<double> reset(-9, -9.0, -9.0, -9.0);
        auto start = reset.start;
        reset.active = false;
        EXPECT_EQ(&reset.set(c.a, c.b, c.c, c.d), &reset);
        EXPECT_EQ((std::array{reset.start->min, reset.start->max, reset.end->min, reset.end->max}),
                  (std::array{c.set[0], c.set[1], c.set[2], c.set[3]}));
        EXPECT_EQ(reset.start, start) << "set writes into the bounds it has";
        EXPECT_FALSE(reset.active);
    }
}

TEST(FinRangeBoundsTest, ByName) {
    const runtime::ClassInfo* rb = runtime::ClassInfo::forName("finch.util.helpers.FinRangeBounds");
    const runtime::ClassInfo* range = runtime::ClassInfo::forName("finch.util.helpers.FinRange");
    ASSERT_NE(rb, nullptr);
    ASSERT_NE(range, nullptr);
    const Value args[] = {Value(1), Value(2), Value(3)};
    Value made(rb->create(args));
    EXPECT_EQ(made.fieldNames(), (std::vector<std::string>{"start", "end", "active"}));
    EXPECT_EQ(made.field("end").field("max"), Value(2));
    EXPECT_EQ(made.field("set").call(args), made);
    EXPECT_EQ(made.field("end").field("max"), Value(3));
    EXPECT_EQ(made.field("end").fieldNames(), (std::vector<std::string>{"min", "max", "active"}));
    made.setField("active", Value(0));
    EXPECT_FALSE(made.field("active").toBool());
    made.setField("active", Value(2));
    EXPECT_TRUE(made.field("active").toBool());

    const Value one[] = {Value(0xFF00FF)};
    Value r(range->create(one));
    EXPECT_EQ(r.field("end"), Value(0xFF00FF));
}

}  // namespace
