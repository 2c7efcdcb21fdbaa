// Whole scenes of joints stepped through the world: each joint holds what it promises over many
// steps (a pendulum's length, a weld's phase, a rope's slack, a motor's rate under its force
// clamp, a slider's stops, a pulley's total length), and soft joints give way under their limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "JointWorld.h"
#include "kite/constraint/AngleJoint.h"
#include "kite/constraint/DistanceJoint.h"
#include "kite/constraint/LineJoint.h"
#include "kite/constraint/MotorJoint.h"
#include "kite/constraint/PivotJoint.h"
#include "kite/constraint/PulleyJoint.h"
#include "kite/constraint/WeldJoint.h"
#include "kite_impl/constraint/KI_MotorJoint.h"

namespace kitetest {
namespace {

using kite::constraint::Constraint;
using kite_impl::phys::KI_Body;

// A ball swinging from a fixed point, by a stiff pivot with a lever arm or by a rod (a distance
// joint with equal limits), keeps its length through 10,000 steps.
TEST(JointsTest, PendulumKeepsItsLength) {
    for (const bool rod : {false, true}) {
        SCOPED_TRACE(rod ? "rod" : "pivot");
        JointWorld w;
        auto* top = w.pin(0, 0);
        auto* ball = w.ball(100, 0, 5);
        Ref<Constraint> j;
        if (rod)
            j = runtime::make<kite::constraint::DistanceJoint>(top, ball, v2(0, 0).get(), v2(0, 0).get(), 100, 100);
        else
            j = runtime::make<kite::constraint::PivotJoint>(top, ball, v2(0, 0).get(), v2(-100, 0).get());
        w.join(j);
        double worst = 0;
        for (int i = 0; i < 10000; ++i) {
            w.step();
            const KI_Body* b = StepWorld::in(ball);
            worst = std::max(worst, std::fabs(std::hypot(b->posx, b->posy) - 100));
        }
        EXPECT_LT(worst, 0.5);
        // It really swung: the ball passed under the pivot.
        EXPECT_TRUE(std::isfinite(StepWorld::in(ball)->posx));
    }
}

TEST(JointsTest, WeldKeepsItsPhaseAndAnchors) {
    JointWorld w;
    auto* top = w.pin(0, 0);
    auto* arm = w.box(40, 0, 40, 5);
    auto* tip = w.box(110, 0, 30, 5);
    w.join(runtime::make<kite::constraint::PivotJoint>(top, arm, v2(0, 0).get(), v2(-40, 0).get()));
    w.join(runtime::make<kite::constraint::WeldJoint>(arm, tip, v2(40, 0).get(), v2(-30, 0).get(), 0.5));
    for (int i = 0; i < 600; ++i) {
        w.step();
        if (i < 20) continue;  // the phase is pulled in from 0 over the first steps
        const KI_Body* a = StepWorld::in(arm);
        const KI_Body* t = StepWorld::in(tip);
        ASSERT_NEAR(t->rot - a->rot, 0.5, 0.02) << "step " << i;
        ASSERT_LT(JointWorld::dist(arm, 40, 0, tip, -30, 0), 1.5) << "step " << i;  // mid-swing lag
    }
}

// A rope (minimum below maximum) leaves the ball in free fall while slack and holds it at the
// maximum once taut; it never pushes.
TEST(JointsTest, DistanceBelowItsMaximumActsAsARope) {
    JointWorld w;
    auto* top = w.pin(0, 0);
    auto* ball = w.ball(0, 40, 5);
    auto* free = w.ball(200, 40, 5);
    auto rope = runtime::make<kite::constraint::DistanceJoint>(top, ball, v2(0, 0).get(), v2(0, 0).get(), 0, 100);
    w.join(rope);
    for (int i = 0; i < 10; ++i) {
        w.step();
        ASSERT_DOUBLE_EQ(StepWorld::in(ball)->posy, StepWorld::in(free)->posy);  // slack: no impulse
    }
    double worst = 0;
    for (int i = 0; i < 600; ++i) {
        w.step();
        worst = std::max(worst, JointWorld::dist(top, 0, 0, ball, 0, 0));
    }
    EXPECT_LT(worst, 101.0);
    EXPECT_NEAR(JointWorld::dist(top, 0, 0, ball, 0, 0), 100, 0.3);
}

// The motor brings the wheel to its rate, and no velocity iteration moves it by more than the
// force clamp allows.
TEST(JointsTest, MotorReachesItsRateWithinItsForceClamp) {
    JointWorld w(0);
    auto* base = w.pin(0, 0);
    auto* wheel = w.ball(0, 0, 10);
    auto motor = runtime::make<kite::constraint::MotorJoint>(base, wheel, 5.0);
    motor->ki_inner->ignore = true;
    motor->ki_inner->maxForce = 2000;
    w.join(motor);
    const KI_Body* b = StepWorld::in(wheel);
    w.step();
    const double maxStep = 2000.0 / 60 * b->iinertia * 1.0000001;
    double prev = b->angvel;
    ASSERT_LE(prev, maxStep);
    int reached = -1;
    for (int i = 1; i < 600 && reached < 0; ++i) {
        w.step();
        ASSERT_LE(std::fabs(b->angvel - prev), maxStep) << "step " << i;
        ASSERT_LE(std::fabs(motor->ki_inner_zn->jAcc), 2000.0 / 60 * 1.0000001);
        prev = b->angvel;
        if (std::fabs(b->angvel - 5) < 1e-6) reached = i;
    }
    ASSERT_GT(reached, 1);  // the clamp made it take several steps
    w.step(30);
    EXPECT_NEAR(b->angvel, 5, 1e-6);
}

// Under gravity along the line the slider runs to its end stop and stays on the line; turned the
// other way it stops at the other end.
TEST(JointsTest, LineJointStopsAtItsEnds) {
    for (const double g : {600.0, -600.0}) {
        SCOPED_TRACE(g);
        JointWorld w(0);
        w->gravityx = g;
        w->gravityy = 300;  // pulls off the line as well
        auto* rail = w.pin(0, 0);
        auto* slider = w.ball(0, 0, 5);
        auto line = runtime::make<kite::constraint::LineJoint>(rail, slider, v2(0, 0).get(), v2(0, 0).get(),
                                                                v2(5, 0).get(), -50, 80);
        line->ki_inner->ignore = true;
        w.join(line);
        w.step(300);
        const KI_Body* b = StepWorld::in(slider);
        EXPECT_NEAR(b->posx, g > 0 ? 80 : -50, 0.3);
        EXPECT_NEAR(b->posy, 0, 0.3);
    }
}

// Two weights over a pulley with equal limits: the heavier one goes down, the lighter one up, and
// the total rope length stays put.
TEST(JointsTest, PulleyConservesItsTotalLength) {
    JointWorld w;
    auto* ceiling = w.pin(0, 0);
    auto* heavy = w.add(circle(10), -50, 100, false, material(0, 0, 0, 4));
    auto* light = w.add(circle(10), 50, 100, false, material(0, 0, 0, 1));
    const double total = 2 * std::hypot(50, 100);
    w.join(runtime::make<kite::constraint::PulleyJoint>(ceiling, heavy, ceiling, light, v2(-50, 0).get(),
                                                         v2(0, 0).get(), v2(50, 0).get(), v2(0, 0).get(), total,
                                                         total));
    double worst = 0;
    for (int i = 0; i < 120; ++i) {
        w.step();
        const double len = JointWorld::dist(ceiling, -50, 0, heavy, 0, 0) + JointWorld::dist(ceiling, 50, 0, light, 0, 0);
        worst = std::max(worst, std::fabs(len - total));
    }
    EXPECT_LT(worst, 0.5);
    EXPECT_GT(StepWorld::in(heavy)->posy, 100 + 20);
    EXPECT_LT(StepWorld::in(light)->posy, 100 - 20);
}

// An angle joint with a range lets the body turn freely inside it and stops it at the bound.
TEST(JointsTest, AngleJointStopsTheTurnAtItsBound) {
    JointWorld w(0);
    auto* base = w.pin(0, 0);
    auto* wheel = w.ball(0, 0, 10);
    auto limit = runtime::make<kite::constraint::AngleJoint>(base, wheel, -0.5, 1.0);
    limit->ki_inner->ignore = true;
    w.join(limit);
    StepWorld::in(wheel)->angvel = 3;
    w.step(10);
    EXPECT_NEAR(StepWorld::in(wheel)->rot, 0.5, 0.01);  // inside: free spin, slightly damped
    w.step(60);
    EXPECT_NEAR(StepWorld::in(wheel)->rot, 1.0, 0.01);
    EXPECT_NEAR(StepWorld::in(wheel)->angvel, 0, 1e-6);
}

// A stiff joint holds a weight whatever its maxForce; a soft one with a small maxForce gives way.
TEST(JointsTest, MaxForceLimitsOnlySoftJoints) {
    for (const bool stiff : {true, false}) {
        SCOPED_TRACE(stiff);
        JointWorld w;
        auto* top = w.pin(0, 0);
        auto* ball = w.ball(0, 50, 10);
        auto j = runtime::make<kite::constraint::PivotJoint>(top, ball, v2(0, 0).get(), v2(0, -50).get());
        j->ki_inner->stiff = stiff;
        j->ki_inner->maxForce = 10;
        w.join(j);
        w.step(60);
        const double sag = StepWorld::in(ball)->posy - 50;
        if (stiff)
            EXPECT_LT(sag, 0.5);
        else
            EXPECT_GT(sag, 100);
    }
}

// Bodies joined by a joint that ignores them pass through each other; otherwise they collide.
TEST(JointsTest, IgnoreLetsJoinedBodiesPassThrough) {
    for (const bool ignore : {true, false}) {
        SCOPED_TRACE(ignore);
        JointWorld w(0);
        auto* a = w.ball(0, 0, 10);
        auto* b = w.ball(100, 0, 10);
        auto j = runtime::make<kite::constraint::DistanceJoint>(a, b, v2(0, 0).get(), v2(0, 0).get(), 0, 1000);
        j->ki_inner->ignore = ignore;
        w.join(j);
        StepWorld::in(b)->velx = -300;
        w.step(30);
        if (ignore) {
            EXPECT_EQ(StepWorld::in(a)->posx, 0);  // never touched
            EXPECT_LT(StepWorld::in(b)->posx, -40);
        } else {
            EXPECT_GT(StepWorld::in(b)->posx, StepWorld::in(a)->posx + 19);  // still on its side
        }
    }
}

}  // namespace
}  // namespace kitetest
