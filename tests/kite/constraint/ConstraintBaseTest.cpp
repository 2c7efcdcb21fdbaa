// What every joint shares: its defaults and identity, the public list of joints, the refusal of
// joints and vectors that the solver could not use, and the warm-start rescaling by the step ratio.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "JointWorld.h"
#include "kite/callbacks/CbType.h"
#include "kite/constraint/AngleJoint.h"
#include "kite/constraint/DistanceJoint.h"
#include "kite/constraint/LineJoint.h"
#include "kite/constraint/MotorJoint.h"
#include "kite/constraint/PivotJoint.h"
#include "kite/constraint/PulleyJoint.h"
#include "kite/constraint/WeldJoint.h"
#include "kite/phys/Compound.h"
#include "kite/phys/CompoundList.h"
#include "kite_impl/phys/KI_Compound.h"
#include "kite_impl/constraint/KI_AnchoredJoint.h"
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

using kite::phys::Body;

// Every kind that joins two bodies (the pulley with its second rope on body 2 alone, since a body
// in two slots pairs with itself); the anchors are arbitrary, the bookkeeping does not read them.
const std::vector<std::string> kJointKinds = {"pivot", "weld", "distance", "line", "pulley", "angle", "motor"};

bool anchored(const std::string& kind) { return kind != "angle" && kind != "motor"; }

Ref<Constraint> makeJoint(const std::string& kind, Body* a, Body* b) {
    using namespace kite::constraint;
    if (kind == "pivot") return runtime::make<PivotJoint>(a, b, v2(1, 2).get(), v2(3, 4).get());
    if (kind == "weld") return runtime::make<WeldJoint>(a, b, v2(1, 2).get(), v2(3, 4).get());
    if (kind == "distance") return runtime::make<DistanceJoint>(a, b, v2(1, 2).get(), v2(3, 4).get(), 5, 9);
    if (kind == "line") return runtime::make<LineJoint>(a, b, v2(1, 2).get(), v2(3, 4).get(), v2(1, 0).get(), -1, 1);
    if (kind == "pulley")
        return runtime::make<PulleyJoint>(a, b, b, b, v2(1, 2).get(), v2(3, 4).get(), v2(5, 6).get(), v2(7, 8).get(),
                                          10, 20);
    if (kind == "angle") return runtime::make<AngleJoint>(a, b, -1, 1);
    return runtime::make<MotorJoint>(a, b, 1.0);
}

// A joint is in each of its bodies' joint lists once while it is in a world, even when it names a
// body twice, pairs its bodies in either order and no others, and leaves the lists with the world.
TEST(ConstraintBaseTest, EveryJointListsEachOfItsBodiesOnceAndPairsThemBothWays) {
    for (const std::string& kind : kJointKinds) {
        SCOPED_TRACE(kind);
        JointWorld w(0);
        auto* a = w.ball(0, 0, 5);
        auto* b = w.ball(40, 0, 5);
        auto* c = w.ball(80, 0, 5);
        auto between = makeJoint(kind, a, b);
        auto onItself = makeJoint(kind, c, c);
        w.join(between);
        w.join(onItself);
        EXPECT_EQ(StepWorld::in(a)->constraints.length, 1);
        EXPECT_EQ(StepWorld::in(b)->constraints.length, 1);
        EXPECT_EQ(StepWorld::in(c)->constraints.length, 1);
        const int32_t ia = StepWorld::in(a)->id, ib = StepWorld::in(b)->id, ic = StepWorld::in(c)->id;
        EXPECT_TRUE(between->ki_inner->pair_exists(ia, ib));
        EXPECT_TRUE(between->ki_inner->pair_exists(ib, ia));
        EXPECT_FALSE(between->ki_inner->pair_exists(ia, ic));
        EXPECT_FALSE(between->ki_inner->pair_exists(ia, ia));
        EXPECT_TRUE(onItself->ki_inner->pair_exists(ic, ic));
        EXPECT_TRUE(w->wrap_constraints->remove(between.get()));
        EXPECT_TRUE(w->wrap_constraints->remove(onItself.get()));
        EXPECT_EQ(StepWorld::in(a)->constraints.length, 0);
        EXPECT_EQ(StepWorld::in(b)->constraints.length, 0);
        EXPECT_EQ(StepWorld::in(c)->constraints.length, 0);
    }
}

// An anchor view reads the record's current local anchor, and writing it moves that anchor.
TEST(ConstraintBaseTest, AnchorViewsShowAndMoveTheLocalAnchors) {
    for (const std::string& kind : kJointKinds) {
        if (!anchored(kind)) continue;
        SCOPED_TRACE(kind);
        auto a = body(nullptr, 0, 0), b = body(nullptr, 10, 0);
        auto j = makeJoint(kind, a.get(), b.get());
        auto* r = static_cast<kite_impl::constraint::KI_AnchoredJoint*>(j->ki_inner);
        EXPECT_EQ(r->wrap_a1->get_x(), 1);
        EXPECT_EQ(r->wrap_a2->get_y(), 4);
        r->a1localy = 7;
        EXPECT_EQ(r->wrap_a1->get_y(), 7);
        (void)r->wrap_a2->set_x(-5);
        EXPECT_EQ(r->a2localx, -5);
        EXPECT_EQ(r->a2localy, 4);
    }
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
