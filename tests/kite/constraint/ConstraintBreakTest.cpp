// Breaking joints: a break under force or error takes the joint out of the world (or leaves it
// inactive) within the step, calls its break hook exactly once, and is safe when the joint's only
// owner was the world or when the hook removes the joint itself.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "JointWorld.h"
#include "RodUser.h"
#include "kite/callbacks/CbEvent.h"
#include "kite/callbacks/CbType.h"
#include "kite/callbacks/ConstraintCallback.h"
#include "kite/callbacks/ConstraintListener.h"
#include "kite/callbacks/ListenerList.h"
#include "kite/constraint/DistanceJoint.h"
#include "kite/constraint/PivotJoint.h"
#include "kite_impl/callbacks/KI_Callback.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/space/KI_Component.h"
#include "runtime/Exception.h"

namespace kitetest {
namespace {

using kite::constraint::Constraint;
using kite_impl::phys::KI_Body;

// A heavy ball on a pivot that cannot hold it: the joint leaves the world in the first step and
// the ball falls. Without another reference the joint is freed by that removal, mid-step.
TEST(ConstraintBreakTest, BreakUnderForceRemovesTheJoint) {
    for (const bool keepRef : {true, false}) {
        SCOPED_TRACE(keepRef);
        JointWorld w;
        auto* top = w.pin(0, 0);
        auto* ball = w.ball(0, 50, 10);
        Ref<Constraint> j = runtime::make<kite::constraint::PivotJoint>(top, ball, v2(0, 0).get(), v2(0, -50).get());
        j->ki_inner->breakUnderForce = true;
        j->ki_inner->maxForce = 10;
        w.join(j);
        auto* rec = j->ki_inner;
        if (!keepRef) j = nullptr;
        w.step();
        EXPECT_EQ(w->wrap_constraints->get_length(), 0);
        EXPECT_EQ(w->live_constraints.length, 0);
        EXPECT_EQ(StepWorld::in(top)->constraints.length, 0);
        EXPECT_EQ(StepWorld::in(ball)->constraints.length, 0);
        if (keepRef) {
            EXPECT_EQ(rec->space, nullptr);
            EXPECT_EQ(rec->component, nullptr);
            EXPECT_EQ(rec->pre_dt, -1);  // cache cleared
        }
        w.step(30);
        EXPECT_GT(StepWorld::in(ball)->posy, 60);
    }
}

// The same break heard through a listener: one BREAK, delivered once the joint has left the world,
// while the queued callback alone keeps the joint alive.
TEST(ConstraintBreakTest, BreakUnderForceIsReportedOnceToItsListener) {
    JointWorld w;
    auto* top = w.pin(0, 0);
    auto* ball = w.ball(0, 50, 10);
    auto jointType = runtime::make<kite::callbacks::CbType>();
    Ref<Constraint> j = runtime::make<kite::constraint::PivotJoint>(top, ball, v2(0, 0).get(), v2(0, -50).get());
    j->ki_inner->breakUnderForce = true;
    j->ki_inner->maxForce = 10;
    j->ki_inner->insert_cbtype(jointType->ki_inner);
    int heard = 0;
    bool inWorldWhenHeard = true;
    auto listener = runtime::make<kite::callbacks::ConstraintListener>(
        kite::callbacks::CbEvent::get_BREAK().get(), runtime::Value(jointType),
        [&](kite::callbacks::ConstraintCallback* cb) {
            ++heard;
            inWorldWhenHeard = cb->ki_inner->constraint->space != nullptr;
        });
    ASSERT_TRUE(w->wrap_listeners->add(listener.get()));
    w.join(j);
    j = nullptr;
    w.step(5);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(inWorldWhenHeard);
    EXPECT_EQ(w->wrap_constraints->get_length(), 0);
}

// The user constraint's break hook runs once; with removeOnBreak off the joint stays listed,
// inactive and unsolved, and its sleeping record goes back when it finally leaves.
TEST(ConstraintBreakTest, BreakHookRunsOnceAndRemoveOnBreakDecidesTheFate) {
    for (const bool remove : {true, false}) {
        SCOPED_TRACE(remove);
        JointWorld w;
        auto* top = w.pin(0, 0);
        auto* ball = w.ball(0, 50, 10);
        auto rod = runtime::make<RodUser>(top, ball, 50);
        rod->ki_inner->breakUnderForce = true;
        rod->ki_inner->maxForce = 10;
        rod->ki_inner->removeOnBreak = remove;
        w.join(rod);
        w.step(20);
        EXPECT_EQ(rod->brokenCalls, 1);
        EXPECT_EQ(w->live_constraints.length, 0);
        EXPECT_GT(StepWorld::in(ball)->posy, 60);  // no longer held
        if (remove) {
            EXPECT_EQ(w->wrap_constraints->get_length(), 0);
            EXPECT_EQ(rod->ki_inner->space, nullptr);
        } else {
            EXPECT_EQ(w->wrap_constraints->get_length(), 1);
            EXPECT_FALSE(rod->ki_inner->active);
            EXPECT_NE(rod->ki_inner->component, nullptr);
            EXPECT_TRUE(w->wrap_constraints->remove(rod.get()));
            EXPECT_EQ(rod->ki_inner->component, nullptr);
            EXPECT_EQ(rod->ki_inner->cbSet, nullptr);
        }
    }
}

// Removing the joint from inside its own break hook is the removal the break would do anyway.
TEST(ConstraintBreakTest, RemovingItselfInItsBreakHookIsSafe) {
    for (const bool remove : {true, false}) {
        SCOPED_TRACE(remove);
        JointWorld w;
        auto* top = w.pin(0, 0);
        auto* ball = w.ball(0, 50, 10);
        auto rod = runtime::make<RodUser>(top, ball, 50);
        rod->ki_inner->breakUnderForce = true;
        rod->ki_inner->maxForce = 10;
        rod->ki_inner->removeOnBreak = remove;
        rod->onBroken = [&w](RodUser* self) { EXPECT_TRUE(w->wrap_constraints->remove(self)); };
        w.join(rod);
        Constraint* raw = rod.get();
        rod = nullptr;  // the world is the only owner until the hook takes it out
        EXPECT_NO_THROW(w.step(5));
        EXPECT_EQ(w->wrap_constraints->get_length(), 0);
        EXPECT_EQ(w->live_constraints.length, 0);
        EXPECT_EQ(StepWorld::in(ball)->constraints.length, 0);
        (void)raw;
    }
}

// A soft joint breaks on its error in the pre-step, a stiff one in its position pass.
TEST(ConstraintBreakTest, BreakUnderErrorInBothModes) {
    for (const bool stiff : {true, false}) {
        SCOPED_TRACE(stiff);
        JointWorld w;
        auto* top = w.pin(0, 0);
        auto* ball = w.ball(0, 50, 10);
        auto j = runtime::make<kite::constraint::DistanceJoint>(top, ball, v2(0, 0).get(), v2(0, 0).get(), 20, 20);
        j->ki_inner->stiff = stiff;
        j->ki_inner->breakUnderError = true;
        j->ki_inner->maxError = 5;  // 30 away from its length
        w.join(j);
        w.step();
        EXPECT_EQ(j->ki_inner->space, nullptr);
    }
}

}  // namespace
}  // namespace kitetest
