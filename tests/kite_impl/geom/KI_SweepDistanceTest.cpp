// Time-of-impact sweeps and events.
#include "kite_impl/geom/KI_SweepDistance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "KiteWorld.h"
#include "kite_impl/geom/KI_ToiEvent.h"
#include "kite_impl/geom/KI_Vec2.h"

using kite_impl::geom::KI_SweepDistance;
using kite_impl::geom::KI_ToiEvent;
using kitetest::box;
using kitetest::circle;
using kitetest::placed;

namespace {

// Two circles of radius 1 on the x axis, the second closing on the first at 100 per second.
struct Closing {
    runtime::Ref<kite::shape::Circle> a = circle(1), b = circle(1);
    runtime::Ref<kite::phys::Body> ba, bb;
    KI_ToiEvent event;
    Closing(double gapCentres, double speed) {
        ba = placed(a.get());
        bb = placed(b.get(), gapCentres, 0);
        bb->ki_inner->velx = -speed;
        for (auto* s : {a->ki_inner, b->ki_inner}) s->validate_sweepRadius();
        event.s1 = a->ki_inner;
        event.s2 = b->ki_inner;
    }
};

}  // namespace

TEST(KI_SweepDistance, HeadOnCircles) {
    struct Case {
        const char* name;
        double centres, slop, toi;
    };
    const Case cases[] = {
        {"too far for this step", 10, 0, -1},
        {"gap 1 closes at 0.6", 3, 0, 0.6},
        {"with slop 0.5 they overlap by about 0.5", 3, 0.5, 0.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Closing pair(c.centres, 100);
        KI_SweepDistance::dynamicSweep(&pair.event, 1.0 / 60, 0, c.slop);
        EXPECT_NEAR(pair.event.toi, c.toi, 0.02);
        EXPECT_FALSE(pair.event.failed);
        EXPECT_FALSE(pair.event.slipped);
    }
    // Slow pairs are rejected unswept, unless the user asks.
    Closing slow(3, 10);
    KI_SweepDistance::dynamicSweep(&slow.event, 1.0 / 60, 0, 0);
    EXPECT_EQ(slow.event.toi, -1);
    EXPECT_TRUE(slow.event.failed);
    EXPECT_EQ(slow.bb->ki_inner->posx, 3);
    Closing asked(3, 10);
    KI_SweepDistance::dynamicSweep(&asked.event, 1, 0, 0, true);
    EXPECT_NEAR(asked.event.toi, 0.1, 0.02);
    // Moving apart: nothing to close.
    Closing apart(3, -100);
    KI_SweepDistance::dynamicSweep(&apart.event, 1.0 / 60, 0, 0);
    EXPECT_EQ(apart.event.toi, -1);
    EXPECT_FALSE(apart.event.failed);
    // Already within reach and closing: the start time.
    Closing touching(2.01, 100);
    KI_SweepDistance::dynamicSweep(&touching.event, 1.0 / 60, 0.25, 0);
    EXPECT_EQ(touching.event.toi, 0.25);
}

TEST(KI_SweepDistance, StaticSweepOfABoxOntoTheGround) {
    auto ground = box(5), falling = box(0.5);
    auto bg = placed(ground.get()), bf = placed(falling.get(), 0, 7);
    bf->ki_inner->vely = -120;
    falling->ki_inner->validate_sweepRadius();
    KI_ToiEvent e;
    e.s1 = falling->ki_inner;
    e.s2 = ground->ki_inner;
    KI_SweepDistance::staticSweep(&e, 1.0 / 60, 0, 0);
    // Gap 1.5 at 2 per step: contact at three quarters of the step.
    EXPECT_NEAR(e.toi, 0.75, 0.03);
    EXPECT_NEAR(e.axis->y, -1, 1e-9);  // from the falling box down to the ground
    EXPECT_NEAR(bf->ki_inner->posy, 7 - 2 * e.toi, 1e-9);
    EXPECT_EQ(bg->ki_inner->posy, 0);
}

TEST(KI_SweepDistance, DistanceCases) {
    auto a = circle(1), b = circle(1);
    auto ba = placed(a.get()), bb = placed(b.get());
    KI_ToiEvent e;
    EXPECT_EQ(KI_SweepDistance::convexDistance(a->ki_inner, b->ki_inner, e.c1, e.c2, e.axis), -2);
    EXPECT_EQ(e.axis->x, 1);  // coincident centres
    auto p = box(1), q = box(1);
    auto bp = placed(p.get()), bq = placed(q.get(), 2, 0);  // sharing a side: the separated branch
    EXPECT_EQ(KI_SweepDistance::convexDistance(p->ki_inner, q->ki_inner, e.c1, e.c2, e.axis), 0);
    EXPECT_NEAR(e.axis->x, 1, 1e-15);
    auto c = circle(0.5);
    auto bc = placed(c.get(), 3, 3);  // beyond the box's corner (1, 1)
    const double d = KI_SweepDistance::convexDistance(p->ki_inner, c->ki_inner, e.c1, e.c2, e.axis);
    EXPECT_NEAR(d, std::sqrt(8.0) - 0.5, 1e-12);
    EXPECT_NEAR(e.c1->x, 1, 1e-12);
    EXPECT_NEAR(e.axis->x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(KI_SweepDistance::convexDistance(c->ki_inner, p->ki_inner, e.c1, e.c2, e.axis), d, 1e-12);
    EXPECT_NEAR(e.axis->x, -std::sqrt(0.5), 1e-12);  // always from s1 towards s2
}

TEST(KI_ToiEvent, PooledWithItsVectors) {
    KI_ToiEvent* e = KI_ToiEvent::take();
    EXPECT_NE(e->c1, e->c2);
    EXPECT_NE(e->c1, e->axis);
    kite_impl::geom::KI_Vec2* axis = e->axis;
    KI_ToiEvent::giveBack(e);
    KI_ToiEvent* again = KI_ToiEvent::take();
    EXPECT_EQ(again, e);
    EXPECT_EQ(again->axis, axis);
    KI_ToiEvent::giveBack(again);
}
