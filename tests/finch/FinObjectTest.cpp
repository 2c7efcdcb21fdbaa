#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "finch/FinBasic.h"
#include "finch/FinObject.h"
#include "finch/group/FinTypedContainer.h"
#include "finch/math/FinVelocity.h"
#include "runtime/ClassInfo.h"

using finch::FinBasic;
using finch::FinObject;
using finch::math::FinPoint;
using finch::math::FinVelocity;
using runtime::make;
using runtime::Ref;

namespace {

TEST(FinBasic, IdsFlagsAndLife) {
    auto first = make<FinBasic>();
    auto second = make<FinObject>();
    auto third = make<finch::group::FinTypedContainer>();
    EXPECT_EQ(second->ID, first->ID + 1);
    EXPECT_EQ(third->ID, first->ID + 2);

    first->active = false;
    first->kill();
    EXPECT_FALSE(first->alive);
    EXPECT_FALSE(first->exists);
    first->revive();
    EXPECT_TRUE(first->alive && first->exists);
    EXPECT_FALSE(first->active);
    EXPECT_TRUE(first->visible);

    third->add(first);
    first->destroy();
    EXPECT_EQ(third->length, 1);
    EXPECT_EQ((*third->members)[0], nullptr);
    first->destroy();
    EXPECT_FALSE(first->exists);
    EXPECT_EQ(FinBasic::classInfo().name(), "finch.FinBasic");
}

TEST(FinVelocity, Rule) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double velocity, acceleration, drag, max, elapsed, expected;
    };
    const Case cases[] = {
        {0, 100, 0, 10000, 1, 100},  {5, 0, 20, 0, 1, 0},      {-5, 0, 20, 0, 1, 0},  {10, 0, 4, 0, 1, 6},
        {10, 5, 100, 0, 1, 15},      {80, 0, 0, 50, 1, 50},    {-80, 0, 0, 50, 1, -50}, {80, 0, 0, 0, 1, 80},
        {20000, 0, 0, 10000, 1, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.velocity << " a" << c.acceleration << " d" << c.drag << " m" << c.max);
        EXPECT_EQ(FinVelocity::computeVelocity(c.velocity, c.acceleration, c.drag, c.max, c.elapsed), c.expected);
    }
    // NaN is not zero: it is added, not skipped.
    EXPECT_TRUE(std::isnan(FinVelocity::computeVelocity(1, nan, 0, 0, 1)));
}

TEST(FinObject, HalfStepMotion) {
    struct Case {
        const char* name;
        double vx, vy, ax, ay, dx, dy, maxX, elapsed;
        double x, y, endVx, endVy;
    };
    const Case cases[] = {
        {"constant velocity", 100, 0, 0, 0, 0, 0, 10000, 0.5, 50, 0, 100, 0},
        {"acceleration from rest moves the mean", 0, 0, 0, 100, 0, 0, 10000, 1, 0, 50, 0, 100},
        {"drag stops at rest", 5, -5, 0, 0, 20, 20, 10000, 1, 2.5, -2.5, 0, 0},
        {"drag idle under acceleration", 0, 0, 10, 0, 1000, 0, 10000, 1, 5, 0, 10, 0},
        {"speed limit", 80, 0, 0, 0, 0, 0, 50, 1, 65, 0, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = make<FinObject>();
        o->velocity->set(c.vx, c.vy);
        o->acceleration->set(c.ax, c.ay);
        o->drag->set(c.dx, c.dy);
        o->maxVelocity->set_x(c.maxX);
        o->update(c.elapsed);
        EXPECT_DOUBLE_EQ(o->x, c.x);
        EXPECT_DOUBLE_EQ(o->y, c.y);
        EXPECT_DOUBLE_EQ(o->velocity->x, c.endVx);
        EXPECT_DOUBLE_EQ(o->velocity->y, c.endVy);
        EXPECT_EQ(o->last->x, 0);
        o->destroy();
    }
    auto spinner = make<FinObject>();
    spinner->angularAcceleration = 90;
    spinner->update(1);
    EXPECT_EQ(spinner->angle, 45);
    EXPECT_EQ(spinner->angularVelocity, 90);
    EXPECT_EQ(spinner->maxAngular, 10000);
}

TEST(FinObject, StillObjectsPointsAndReset) {
    auto o = make<FinObject>(10, 20, 30, 40);
    o->set_moves(false);
    o->velocity->set(100, 100);
    o->touching = 0x0100;
    o->update(1);
    EXPECT_EQ(o->x, 10);
    EXPECT_EQ(o->velocity->x, 100);
    EXPECT_EQ(o->wasTouching, 0x0100);
    EXPECT_EQ(o->touching, 0);

    struct Case {
        double x, y;
        bool inside;
    };
    for (const Case& c : {Case{10, 20, true}, Case{39.99, 59.99, true}, Case{40, 30, false}, Case{20, 60, false},
                          Case{9.99, 30, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        FinPoint p(c.x, c.y);
        EXPECT_EQ(o->overlapsPoint(p), c.inside);
    }
    Ref<FinPoint> mid = o->getMidpoint();
    EXPECT_EQ(mid->x, 25);
    EXPECT_EQ(mid->y, 40);
    mid->put();

    o->set_solid(false);
    EXPECT_EQ(o->allowCollisions, 0);
    o->set_solid(true);
    EXPECT_EQ(o->allowCollisions, 0x1111);

    o->kill();
    o->wasTouching = 1;
    o->reset(5, 6);
    EXPECT_TRUE(o->alive && o->exists);
    EXPECT_EQ(o->x, 5);
    EXPECT_EQ(o->last->y, 6);
    EXPECT_EQ(o->velocity->x, 0);
    EXPECT_EQ(o->wasTouching, 0);

    Ref<FinPoint> velocity = o->velocity;
    o->destroy();
    EXPECT_TRUE(velocity->_inPool);
    EXPECT_EQ(o->velocity, nullptr);
    EXPECT_EQ(o->_rect, nullptr);
}

TEST(FinObject, ReachedByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.FinObject");
    ASSERT_NE(info, nullptr);
    runtime::Value args[] = {runtime::Value(1.0), runtime::Value(2.0), runtime::Value(3.0), runtime::Value(4.0)};
    Ref<runtime::Object> o = info->create(args);
    EXPECT_EQ(info->getProperty(*o, "height").toFloat(), 4.0);
    info->setProperty(*o, "solid", runtime::Value(false));
    EXPECT_EQ(info->getField(*o, "allowCollisions").toInt32(), 0);
    EXPECT_EQ(info->getField(*o, "finchType").toInt32(), 1);
    EXPECT_TRUE(info->getField(*o, "velocity").as<FinPoint>());
    EXPECT_NE(info->findStatic("defaultMoves"), nullptr);

    // The point is required: a null or missing one is refused as a null reference, not read.
    const runtime::Value overlaps = info->method(*o, "overlapsPoint");
    EXPECT_TRUE(overlaps.call(std::vector<runtime::Value>{runtime::Value(FinPoint::fromPool(2, 3))}).toBool());
    for (const std::vector<runtime::Value>& noPoint : {std::vector<runtime::Value>{}, {runtime::Value()}}) {
        SCOPED_TRACE(noPoint.size());
        try {
            overlaps.call(noPoint);
            ADD_FAILURE() << "no error";
        } catch (const runtime::Exception& e) {
            EXPECT_STREQ(e.what(), "Null Object Reference");
        }
    }

    auto text = make<FinObject>(1.23456, 2, 3, 4);
    const std::string s = text->toString();
    EXPECT_EQ(s.rfind("(x: 1.235 | y: 2 | w: 3 | h: 4 | visible: true | velocity: ", 0), 0u) << s;
}

}  // namespace
