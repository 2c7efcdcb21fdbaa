#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "finch/math/FinCallbackPoint.h"
#include "finch/math/FinPoint.h"
#include "runtime/ClassInfo.h"

using finch::math::FinBasePoint;
using finch::math::FinCallbackPoint;
using finch::math::FinPoint;
using runtime::Ref;

namespace {

TEST(FinPoint, PoolHandsBackTheLastPutPointOnce) {
    Ref<FinPoint> p = FinPoint::fromPool(1, 1);
    const int32_t before = FinBasePoint::pool->_count;
    p->put();
    p->put();
    EXPECT_EQ(FinBasePoint::pool->_count, before + 1);
    EXPECT_TRUE(p->_inPool);
    Ref<FinPoint> again = FinPoint::fromPool(3, 4);
    EXPECT_EQ(again, p);
    EXPECT_EQ(again->x, 3);
    EXPECT_EQ(again->y, 4);
    EXPECT_FALSE(again->_inPool);
    EXPECT_FALSE(again->_weak);
    again->put();
}

TEST(FinPoint, WeakPointsGoBackWhereTheyAreRead) {
    Ref<FinPoint> strong = FinPoint::fromPool(5, 6);
    strong->releaseIfWeak();
    EXPECT_FALSE(strong->_inPool);

    Ref<FinPoint> target = FinPoint::fromPool();
    Ref<FinPoint> weak = FinPoint::weakFromPool(1, 2);
    target->copyFromPoint(*weak);
    EXPECT_EQ(target->x, 1);
    EXPECT_EQ(target->y, 2);
    EXPECT_TRUE(weak->_inPool);
    EXPECT_FALSE(weak->_weak);

    for (double x : {0.0, 9.0}) {
        SCOPED_TRACE(x);
        Ref<FinPoint> w = FinPoint::weakFromPool(x, 0);
        (void)strong->equalsPoint(*w);
        EXPECT_TRUE(w->_inPool);
    }
    Ref<FinPoint> origin = FinPoint::fromPool(0, 0);
    Ref<FinPoint> near = FinPoint::fromPool(0.00000005, -0.00000005);
    Ref<FinPoint> far = FinPoint::fromPool(0.0000002, 0);
    EXPECT_TRUE(origin->equalsPoint(*near));
    EXPECT_FALSE(origin->equalsPoint(*far));
    for (auto& p : {strong, target, origin, near, far}) p->put();
}

TEST(FinPoint, AnglesAndPolar) {
    struct Case {
        double x, y, radians;
    };
    for (const Case& c : {Case{0, 1, std::numbers::pi / 2}, Case{-1, 0, std::numbers::pi}, Case{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        FinBasePoint p(c.x, c.y);
        EXPECT_DOUBLE_EQ(p.get_radians(), c.radians);
    }
    FinBasePoint p;
    p.setPolarRadians(2, std::numbers::pi / 2);
    EXPECT_NEAR(p.x, 1.2e-16, 1e-16);
    EXPECT_EQ(p.y, 2);
}

TEST(FinCallbackPoint, ReportsEveryChangeXFirst) {
    std::vector<std::string> log;
    auto point = runtime::make<FinCallbackPoint>(
        FinCallbackPoint::Callback([&](FinBasePoint* p) { log.push_back(std::to_string(int(p->x)) + "," + std::to_string(int(p->y))); }));
    EXPECT_TRUE(log.empty());
    point->set(1, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"1,0", "1,2", "1,2"}));
    log.clear();
    point->set_x(5);
    EXPECT_EQ(log, (std::vector<std::string>{"5,2"}));

    // Written by name as a property, the setter reports; as a plain field it does not.
    const runtime::ClassInfo* info = point->getClass();
    log.clear();
    info->setProperty(*point, "y", runtime::Value(7.0));
    info->setField(*point, "x", runtime::Value(9.0));
    EXPECT_EQ(log, (std::vector<std::string>{"5,7"}));

    const int32_t pooled = FinBasePoint::pool->_count;
    point->put();
    EXPECT_EQ(FinBasePoint::pool->_count, pooled);
    EXPECT_FALSE(point->_inPool);
    point->destroy();
    log.clear();
    point->set(3, 3);
    EXPECT_TRUE(log.empty());
}

TEST(FinPoint, ReachedByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.math.FinBasePoint");
    ASSERT_NE(info, nullptr);
    runtime::Value args[] = {runtime::Value(1.0), runtime::Value(2.0)};
    runtime::Value p = info->getStatic("fromPool").asFunction()->operator()(args);
    ASSERT_TRUE(p.as<FinBasePoint>());
    EXPECT_EQ(info->getField(*p.asObject(), "y").toFloat(), 2.0);
    EXPECT_TRUE(info->getStatic("pool").as<finch::util::FinPool<FinBasePoint>>());
    for (const char* m : {"set", "put", "releaseIfWeak", "copyFromPoint", "equalsPoint", "setPolarRadians", "get_radians"}) {
        SCOPED_TRACE(m);
        EXPECT_NE(info->findMethod(m), nullptr);
    }
    EXPECT_NE(runtime::ClassInfo::forName("finch.math.FinCallbackPoint"), nullptr);
    p.as<FinBasePoint>()->put();
}

}  // namespace
