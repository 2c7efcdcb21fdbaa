// What every joint shares: its defaults and identity, the public list of joints, the refusal of
// joints and vectors that the solver could not use, and the warm-start rescaling by the step ratio.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "JointWorld.h"
#include "kite/callbacks/CbType.h"
#include "kite/constraint/DistanceJoint.h"
#include "kite/constraint/LineJoint.h"
#include "kite/constraint/MotorJoint.h"
#include "kite/constraint/PivotJoint.h"
#include "kite/constraint/WeldJoint.h"
#include "kite/phys/Compound.h"
#include "kite/phys/CompoundList.h"
#include "kite_impl/phys/KI_Compound.h"
#include "kite_impl/constraint/KI_DistanceJoint.h"
#include "kite_impl/constraint/KI_LineJoint.h"
#include "kite_impl/callbacks/KI_CbType.h"
#include "kite_impl/constraint/KI_MotorJoint.h"
#include "kite_impl/constraint/KI_PivotJoint.h"
#include "runtime/Exception.h"

namespace kitetest {
namespace {

using kite::constraint::Constraint;

TEST(ConstraintBaseTest, NewJointHasTheDefaultsAndTheNextId) {
    auto a = body(nullptr, 0, 0), b = body(nullptr, 10, 0);
    auto first = runtime::make<kite::constraint::MotorJoint>(a.get(), b.get());
    auto second = runtime::make<kite::constraint::PivotJoint>(a.get(), b.get(), v2(1, 2).get(), v2(3, 4).get());
    const auto* k = second->ki_inner;
    EXPECT_EQ(k->id, first->ki_inner->id + 1);
    EXPECT_TRUE(k->active && k->stiff && k->removeOnBreak);
    EXPECT_FALSE(k->breakUnderForce || k->breakUnderError || k->ignore);
    EXPECT_EQ(k->frequency, 10);
    EXPECT_EQ(k->damping, 1);
    EXPECT_EQ(k->maxForce, std::numeric_limits<double>::infinity());
    EXPECT_EQ(k->maxError, std::numeric_limits<double>::infinity());
    EXPECT_EQ(k->pre_dt, -1);
    ASSERT_EQ(k->cbTypes.length, 1);
    EXPECT_EQ(k->cbTypes.head->elt, kite::callbacks::CbType::get_ANY_CONSTRAINT()->ki_inner);
    EXPECT_EQ(second->ki_inner_zn->a2localx, 3);
    EXPECT_EQ(second->ki_inner_zn->a2localy, 4);
    EXPECT_TRUE(first->ki_inner->__velocity);  // the motor has no position pass
    EXPECT_EQ(first->ki_inner_zn->ratio, 1);
}

TEST(ConstraintBaseTest, SpaceListShowsAddsAndRemovesJoints) {
    JointWorld w;
    auto* a = w.ball(0, 0, 5);
    auto* b = w.ball(50, 0, 5);
    auto* list = w->wrap_constraints.get();
    EXPECT_EQ(list->toString(), "[]");
    auto p = runtime::make<kite::constraint::PivotJoint>(a, b, v2(0, 0).get(), v2(0, 0).get());
    auto m = runtime::make<kite::constraint::MotorJoint>(a, b);
    w.join(p);
    w.join(m);
    EXPECT_EQ(list->toString(), "[{Constraint},{Constraint}]");
    EXPECT_EQ(StepWorld::in(a)->constraints.length, 2);
    EXPECT_TRUE(list->remove(p.get()));
    EXPECT_FALSE(list->remove(p.get()));
    EXPECT_EQ(p->ki_inner->space, nullptr);
    EXPECT_EQ(StepWorld::in(a)->constraints.length, 1);
    EXPECT_EQ(list->get_length(), 1);
}

// The solver reads every body a joint names; one with a missing body is refused before the world
// or the compound changes.
TEST(ConstraintBaseTest, JointWithAMissingBodyCannotEnterASpace) {
    JointWorld w;
    auto* a = w.ball(0, 0, 5);
    auto j = runtime::make<kite::constraint::WeldJoint>(a, nullptr, v2(0, 0).get(), v2(0, 0).get());
    EXPECT_THROW((void)w->wrap_constraints->push(j.get()), runtime::Exception);
    EXPECT_EQ(w->wrap_constraints->get_length(), 0);
    EXPECT_EQ(j->ki_inner->space, nullptr);

    auto c = runtime::make<kite::phys::Compound>();
    (void)c->get_constraints()->push(j.get());  // outside a world it may wait for its bodies
    EXPECT_THROW((void)w->wrap_compounds->push(c.get()), runtime::Exception);
    EXPECT_EQ(c->ki_inner->space, nullptr);
    (void)c->get_constraints()->remove(j.get());
    (void)w->wrap_compounds->push(c.get());
    EXPECT_THROW((void)c->get_constraints()->push(j.get()), runtime::Exception);
    EXPECT_EQ(j->ki_inner->space, nullptr);
}

TEST(ConstraintBaseTest, UnusableVectorArgumentsAreRefused) {
    auto a = body(nullptr, 0, 0), b = body(nullptr, 10, 0);
    EXPECT_THROW(runtime::make<kite::constraint::PivotJoint>(a.get(), b.get(), nullptr, v2(0, 0).get()),
                 runtime::Exception);
    for (const auto& d : {std::pair{0.0, 0.0}, std::pair{std::nan(""), 1.0}}) {
        SCOPED_TRACE(d.first);
        EXPECT_THROW(runtime::make<kite::constraint::LineJoint>(a.get(), b.get(), v2(0, 0).get(), v2(0, 0).get(),
                                                                v2(d.first, d.second).get(), -1, 1),
                     runtime::Exception);
    }
    // A direction of any other length is kept as given and made unit at the first step.
    JointWorld w;
    auto* x = w.ball(0, 0, 5);
    auto* y = w.ball(20, 0, 5);
    auto line = runtime::make<kite::constraint::LineJoint>(x, y, v2(0, 0).get(), v2(0, 0).get(), v2(3, 4).get(), -1, 1);
    EXPECT_EQ(line->ki_inner_zn->nlocalx, 3);
    w.join(line);
    w.step();
    EXPECT_DOUBLE_EQ(line->ki_inner_zn->nlocalx, 0.6);
    EXPECT_DOUBLE_EQ(line->ki_inner_zn->nlocaly, 0.8);
}

// The accumulated impulse is rescaled by the ratio of the new step to the previous one before the
// warm start, and counts as fresh after a cache clear.
TEST(ConstraintBaseTest, PreStepRescalesTheAccumulatedImpulseByTheStepRatio) {
    JointWorld w(0);
    auto* base = w.pin(0, 0);
    auto* wheel = w.ball(0, 0, 10);
    auto motor = runtime::make<kite::constraint::MotorJoint>(base, wheel, 5.0);
    motor->ki_inner->ignore = true;
    motor->ki_inner->maxForce = 100;
    w.join(motor);
    w.step();
    auto* r = motor->ki_inner_zn;
    const double j = r->jAcc;
    ASSERT_NE(j, 0);
    (void)r->preStep(2.0 / 60);
    EXPECT_DOUBLE_EQ(r->jAcc, 2 * j);
    EXPECT_DOUBLE_EQ(r->jMax, 100 * 2.0 / 60);
    r->clearcache();
    r->jAcc = 1;
    (void)r->preStep(1.0 / 60);
    EXPECT_DOUBLE_EQ(r->jAcc, 1);  // first step again: ratio 1
}

}  // namespace
}  // namespace kitetest

namespace kitetest {
namespace {

// A soft joint's velocity bias is -C * omega / (2 * damping + omega * dt), limited to maxError.
TEST(ConstraintBaseTest, SoftBiasFollowsFrequencyAndDampingWithinMaxError) {
    const double pi = 3.141592653589793;
    const double omega = 2 * pi * 10;
    const double unclamped = -30 * omega / (2 + omega / 60);
    for (const double maxError : {std::numeric_limits<double>::infinity(), 40.0, 1.0}) {
        SCOPED_TRACE(maxError);
        JointWorld w(0);
        auto* a = w.ball(0, 0, 5);
        auto* b = w.ball(80, 0, 5);
        w.step();
        auto j = runtime::make<kite::constraint::DistanceJoint>(a, b, v2(0, 0).get(), v2(0, 0).get(), 50, 50);
        auto* r = j->ki_inner_zn;
        r->stiff = false;
        r->maxError = maxError;
        ASSERT_FALSE(r->preStep(1.0 / 60));
        const double gammaRaw = 1 / (omega / 60 * (2 + omega / 60));
        EXPECT_NEAR(r->gamma, gammaRaw / (gammaRaw + 1), 1e-12);
        EXPECT_NEAR(r->bias, std::max(unclamped, -maxError), 1e-9);
    }
}

}  // namespace
}  // namespace kitetest
