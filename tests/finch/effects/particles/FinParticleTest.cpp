#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "finch/effects/particles/FinParticle.h"
#include "finch/math/FinPoint.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

using finch::effects::particles::FinParticle;
using finch::math::FinPoint;
using runtime::make;
using runtime::Ref;

namespace {

// A particle living now, as an emitter leaves it: revived, reset, with a lifespan.
Ref<FinParticle> living(double lifespan) {
    auto p = make<FinParticle>();
    p->reset(0, 0);
    p->lifespan = lifespan;
    return p;
}

TEST(FinParticleTest, AgesInterpolatesAndDiesAtItsLifespan) {
    auto p = living(2);
    p->velocity->set(10, 0);
    p->velocityRange->active = false;
    p->dragRange->start->set(0, 0);
    // Drag on y only, where there is no velocity for it to brake.
    p->dragRange->end->set(0, 8);
    p->elasticityRange->start = 1;
    p->elasticityRange->end = 0;
    p->elasticity = 1;
    // Inactive: the scale stays whatever its range says.
    p->scaleRange->end->set(5, 5);
    p->scaleRange->active = false;
    struct Step {
        double delta, percent, dragY, elasticity;
        bool exists;
    };
    const std::vector<Step> steps = {{0.25, 0.25, 2, 0.75, true}, {0.25, 0.5, 4, 0.5, true}, {0.25, 0.75, 6, 0.25, true},
                                     // Age 2: killed, nothing interpolated.
                                     {0.25, 0.75, 6, 0.25, false}};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        p->update(0.5);
        EXPECT_DOUBLE_EQ(p->_delta, steps[i].delta);
        EXPECT_DOUBLE_EQ(p->percent, steps[i].percent);
        EXPECT_EQ(p->drag->x, 0);
        EXPECT_DOUBLE_EQ(p->drag->y, steps[i].dragY);
        EXPECT_DOUBLE_EQ(p->elasticity, steps[i].elasticity);
        EXPECT_EQ(p->exists, steps[i].exists);
        EXPECT_EQ(p->alive, steps[i].exists);
        // The sprite update runs every time, the killing one included.
        EXPECT_DOUBLE_EQ(p->x, 5.0 * (i + 1));
        EXPECT_EQ(p->scale->x, 1);
    }
    EXPECT_DOUBLE_EQ(p->age, 2);
}

TEST(FinParticleTest, LifespanZeroOrNegative) {
    // Lifespan 0 never dies and, with every range active and apart, moves nothing by its ranges.
    auto forever = living(0);
    forever->velocityRange->end->set(10, 10);
    forever->angularVelocityRange->end = 90;
    forever->alphaRange->end = 0;
    forever->colorRange->end = static_cast<int32_t>(0xFF000000u);
    for (int i = 0; i < 5; ++i) forever->update(1);
    EXPECT_TRUE(forever->exists);
    EXPECT_EQ(forever->age, 0);
    EXPECT_EQ(forever->velocity->x, 0);
    EXPECT_EQ(forever->angularVelocity, 0);
    EXPECT_EQ(forever->alpha, 1);
    EXPECT_EQ(forever->color, 0xFFFFFFu);
    EXPECT_EQ(forever->_delta, 0);
    EXPECT_EQ(forever->percent, 0);

    auto negative = living(-1);
    negative->update(0.01);
    EXPECT_FALSE(negative->exists);
    EXPECT_EQ(negative->age, 0);
}

TEST(FinParticleTest, ColourByPercentTruncatedAndClamped) {
    constexpr int32_t black = static_cast<int32_t>(0xFF000000u), white = static_cast<int32_t>(0xFFFFFFFFu);
    struct Case {
        int32_t from, to;
        double percent;
        uint32_t expected;
    };
    const Case cases[] = {
        {black, white, 0.5, 0xFF7F7F7Fu},  // 127.5 truncates toward zero
        {black, white, 0, 0xFF000000u},
        {black, white, 1.5, 0xFFFFFFFFu},  // beyond the end: 255
        {white, black, 1.5, 0xFF000000u},  // below 0: 0
        {static_cast<int32_t>(0x00FF0000u), static_cast<int32_t>(0xFF0000FFu), 0.25, 0x3FBF003Fu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(static_cast<uint32_t>(FinParticle::interpolateColor(c.from, c.to, c.percent)), c.expected);
    }
    // Through the update: colour is set afresh from the share of life lived.
    auto p = living(2);
    p->colorRange->start = black;
    p->colorRange->end = white;
    p->update(1);
    EXPECT_EQ(p->color, 0xFF7F7F7Fu);
}

TEST(FinParticleTest, AlphaSteppedFromTheClampedValue) {
    struct Case {
        double start, end;
        std::vector<double> alphas;
    };
    const Case cases[] = {
        {1, 0, {0.7, 0.4, 0.1}},
        // Twice the change per life: clamped at 0, then stepping on from 0.
        {1, -1, {0.4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        auto p = living(1);
        p->alphaRange->start = c.start;
        p->alphaRange->end = c.end;
        for (double expected : c.alphas) {
            p->update(0.3);
            EXPECT_NEAR(p->alpha, expected, 1e-12);
        }
    }
}

TEST(FinParticleTest, NewResetAndDestroy) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.effects.particles.FinParticle");
    ASSERT_NE(info, nullptr);
    runtime::Value made(info->create());
    const std::vector<std::string> fields = made.fieldNames();
    const std::vector<std::string> own = {"lifespan",   "age",       "percent",   "autoUpdateHitbox",  "velocityRange",
                                          "angularVelocityRange", "scaleRange", "alphaRange", "colorRange", "dragRange",
                                          "accelerationRange",    "elasticityRange", "_delta"};
    ASSERT_GE(fields.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(fields.end() - static_cast<std::ptrdiff_t>(own.size()), fields.end()), own);
    EXPECT_FALSE(made.field("exists").toBool());
    for (const char* bound : {"onEmit", "reset", "update", "destroy"}) EXPECT_TRUE(made.field(bound).isFunction()) << bound;

    auto p = make<FinParticle>();
    EXPECT_FALSE(p->exists);
    EXPECT_EQ(p->scaleRange->start->x, 1);
    EXPECT_NE(p->scaleRange->start, p->scaleRange->end);
    EXPECT_EQ(static_cast<uint32_t>(p->colorRange->end), 0xFFFFFFFFu);
    p->age = 3;
    p->set_visible(false);
    p->velocity->set(4, 4);
    p->reset(7, 8);
    EXPECT_TRUE(p->exists);
    EXPECT_TRUE(p->visible);
    EXPECT_EQ(p->age, 0);
    EXPECT_EQ(p->x, 7);
    EXPECT_EQ(p->velocity->x, 0);

    std::vector<FinPoint*> points;
    for (auto* range : {&p->velocityRange, &p->scaleRange, &p->dragRange, &p->accelerationRange}) {
        points.push_back((*range)->start.get());
        points.push_back((*range)->end.get());
    }
    p->destroy();
    for (FinPoint* point : points) EXPECT_TRUE(point->_inPool);
    EXPECT_FALSE(p->velocityRange || p->angularVelocityRange || p->scaleRange || p->alphaRange || p->colorRange ||
                 p->dragRange || p->accelerationRange || p->elasticityRange);
}

}  // namespace
