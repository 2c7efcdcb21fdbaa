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

#include "finch/math/FinPoint.h"
#include "finch/util/helpers/FinPointRangeBounds.h"

namespace {

using finch::util::helpers::FinPointRangeBounds;

std::array<double, 8> corners(const FinPointRangeBounds& b) {
    return {b.start->min->x, b.start->min->y, b.start->max->x, b.start->max->y,
            b.end->min->x,   b.end->min->y,   b.end->max->x,   b.end->max->y};
}

TEST(FinPointRangeBoundsTest, SetDefaultsFollowTheirAxes) {
    struct Case {
        const char* name;
        double a;
        std::array<O, 7> rest;
        std::array<double, 8> expected;
    };
    const Case cases[] = {
        {"one value everywhere", 7, {}, {7, 7, 7, 7, 7, 7, 7, 7}},
        {"a point", 0, {-10.0}, {0, -10, 0, -10, 0, -10, 0, -10}},
        {"a start box", -20, {-20.0, 20.0, 20.0}, {-20, -20, 20, 20, -20, -20, 20, 20}},
        {"a thin box", 0, {-20.0, 0.0, -10.0}, {0, -20, 0, -10, 0, -20, 0, -10}},
        {"all eight", 0.2, {0.2, 0.25, 0.25, 0.3, 0.3, 0.5, 0.5}, {0.2, 0.2, 0.25, 0.25, 0.3, 0.3, 0.5, 0.5}},
        {"end minimum x only", 1, {2.0, 3.0, 4.0, 5.0}, {1, 2, 3, 4, 5, 2, 5, 4}},
    };
    auto b = runtime::make<FinPointRangeBounds>(1);
    auto startMin = b->start->min;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& r = c.rest;
        EXPECT_EQ(corners(b->set(c.a, r[0], r[1], r[2], r[3], r[4], r[5], r[6])), c.expected);
        EXPECT_EQ(corners(FinPointRangeBounds(c.a, r[0], r[1], r[2], r[3], r[4], r[5], r[6])), c.expected);
    }
    EXPECT_EQ(b->start->min, startMin) << "set keeps its points";
}

TEST(FinPointRangeBoundsTest, DestroyReturnsTheCornersToThePool) {
    auto b = runtime::make<FinPointRangeBounds>(1);
    std::vector<runtime::Ref<finch::math::FinPoint>> points{b->start->min, b->start->max, b->end->min, b->end->max};
    b->destroy();
    b->destroy();
    EXPECT_EQ(b->start->min, nullptr);
    EXPECT_EQ(b->end->max, nullptr);
    // Given back in order, so they come out last first.
    for (size_t i = points.size(); i-- > 0;) EXPECT_EQ(finch::math::FinPoint::fromPool(), points[i]);

    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.util.helpers.FinPointRangeBounds");
    ASSERT_NE(info, nullptr);
    const Value args[] = {Value(3), Value(4)};
    Value made(info->create(args));
    EXPECT_EQ(made.field("end").field("max").field("y"), Value(4.0));
    made.field("destroy").call();
    EXPECT_TRUE(made.field("start").field("min").isNull());
}

}  // namespace
