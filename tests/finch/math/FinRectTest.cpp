#include <gtest/gtest.h>

#include <array>

#include "finch/math/FinPoint.h"
#include "finch/math/FinRect.h"
#include "runtime/ClassInfo.h"

using finch::math::FinPoint;
using finch::math::FinRect;
using runtime::Ref;

namespace {

using Four = std::array<double, 4>;

Four values(const FinRect& r) { return {r.x, r.y, r.width, r.height}; }

TEST(FinRect, Intersection) {
    struct Case {
        Four a, b, expected;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}},
        {{0, 0, -10, 10}, {-20, -20, 50, 50}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b[0] << "," << c.b[1]);
        FinRect a(c.a[0], c.a[1], c.a[2], c.a[3]);
        Ref<FinRect> b = FinRect::fromPool(c.b[0], c.b[1], c.b[2], c.b[3]);
        b->_weak = true;
        Ref<FinRect> result = a.intersection(*b);
        EXPECT_EQ(values(*result), c.expected);
        EXPECT_TRUE(b->_inPool);
        result->put();
    }
    // clipTo keeps the receiver and never releases its argument, weak or not.
    FinRect receiver(0, 0, 10, 10);
    Ref<FinRect> weak = FinRect::fromPool(5, 5, 10, 10);
    weak->_weak = true;
    EXPECT_EQ(receiver.clipTo(*weak), &receiver);
    EXPECT_EQ(values(receiver), (Four{5, 5, 5, 5}));
    EXPECT_FALSE(weak->_inPool);
    weak->put();
}

TEST(FinRect, RotatedBounds) {
    FinRect r(0, 0, 10, 20);
    for (double degrees : {0.0, 360.0, -720.0}) {
        SCOPED_TRACE(degrees);
        Ref<FinRect> same = r.getRotatedBounds(degrees);
        EXPECT_EQ(values(*same), (Four{0, 0, 10, 20}));
        same->put();
    }
    FinPoint::fromPool()->put();
    const int32_t pointsBefore = FinPoint::pool->_count;
    Ref<FinRect> quarter = r.getRotatedBounds(90);
    EXPECT_NEAR(quarter->x, -20, 1e-9);
    EXPECT_NEAR(quarter->y, 0, 1e-9);
    EXPECT_NEAR(quarter->width, 20, 1e-9);
    EXPECT_NEAR(quarter->height, 10, 1e-9);
    // The weak origin taken for the call went back to the point pool.
    EXPECT_EQ(FinPoint::pool->_count, pointsBefore);

    Ref<FinRect> minus = r.getRotatedBounds(-90);
    Ref<FinRect> threeQuarters = r.getRotatedBounds(270);
    EXPECT_EQ(values(*minus), values(*threeQuarters));

    // A caller's origin stays with the caller; the result may be the rectangle itself.
    Ref<FinPoint> origin = FinPoint::fromPool(5, 10);
    Ref<FinRect> into = runtime::make<FinRect>(0, 0, 10, 20);
    FinRect& self = *into;
    self.getRotatedBounds(180, origin, into);
    EXPECT_FALSE(origin->_inPool);
    EXPECT_NEAR(self.x, 0, 1e-9);
    EXPECT_NEAR(self.width, 10, 1e-9);
    EXPECT_NEAR(self.height, 20, 1e-9);
    for (auto& p : {quarter, minus, threeQuarters}) p->put();
    origin->put();
}

TEST(FinRect, PoolAndReflection) {
    Ref<FinRect> r = FinRect::fromPool(1, 2, 3, 4);
    const int32_t before = FinRect::_pool->_count;
    r->put();
    r->put();
    EXPECT_EQ(FinRect::_pool->_count, before + 1);
    EXPECT_EQ(FinRect::fromPool(), r);
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.math.FinRect");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"x", "y", "width", "height", "_weak", "_inPool"}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(info->hasField(f));
    }
    EXPECT_NE(info->findStatic("_pool"), nullptr);
    EXPECT_NE(info->findMethod("getRotatedBounds"), nullptr);
    r->put();
}

}  // namespace
