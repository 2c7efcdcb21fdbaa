// The user constraint: its Cholesky solve of the packed effective mass, a one-dimensional rod
// written through the hooks moving exactly as the distance joint does, and hooks that give
// numbers the bodies cannot take being refused with a clear error.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "JointWorld.h"
#include "RodUser.h"
#include "kite/constraint/DistanceJoint.h"
#include "kite_impl/constraint/KI_UserConstraint.h"
#include "runtime/Exception.h"

namespace kitetest {
namespace {

using kite_impl::constraint::KI_UserConstraint;
using kite_impl::phys::KI_Body;

TEST(UserConstraintTest, SolvesThePackedSystemAndSkipsZeroPivots) {
    struct Case {
        const char* name;
        std::vector<double> keff;  // packed lower triangle, column by column
        std::vector<double> rhs;
        std::vector<double> expect;
    };
    const Case cases[] = {
        {"1x1", {4}, {2}, {0.5}},
        {"2x2", {4, 2, 3}, {10, 8}, {1.75, 1.5}},  // [[4, 2], [2, 3]] z = (10, 8)
        {"zero first pivot", {0, 7, 4}, {3, 8}, {0, 2}},
        {"3x3", {4, 1, 0, 3, 1, 2}, {5, 5, 3}, {1, 1, 1}},  // [[4,1,0],[1,3,1],[0,1,2]]
        {"empty (hooks wrote nothing)", {0, 0, 0}, {1, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KI_UserConstraint r(static_cast<int32_t>(c.rhs.size()), false);
        std::vector<double> x = c.rhs;
        r.transform(r.solve(c.keff), x);
        for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], c.expect[i], 1e-12) << i;
    }
    KI_UserConstraint r2(2, false);
    r2.solve({4, 2, 3});
    EXPECT_DOUBLE_EQ(r2.L[0], 2);              // sqrt(k00)
    EXPECT_DOUBLE_EQ(r2.L[2], 1);              // k10 / L00
    EXPECT_DOUBLE_EQ(r2.L[3], std::sqrt(2.0));  // sqrt(k11 - L10^2)
    EXPECT_DOUBLE_EQ(r2.L[1], 0);
}

// Soft, so neither has a position pass: the rod through the hooks and the distance joint make the
// same impulses from the same numbers.
TEST(UserConstraintTest, OneDimensionalRodMovesAsTheDistanceJoint) {
    JointWorld w;
    auto* top1 = w.pin(0, 0);
    auto* ball1 = w.ball(80, 30, 5);
    auto* top2 = w.pin(1000, 0);
    auto* ball2 = w.ball(1080, 30, 5);
    auto joint = runtime::make<kite::constraint::DistanceJoint>(top1, ball1, v2(0, 0).get(), v2(0, 0).get(), 100, 100);
    auto rod = runtime::make<RodUser>(top2, ball2, 100);
    for (kite::constraint::Constraint* k : {static_cast<kite::constraint::Constraint*>(joint.get()),
                                            static_cast<kite::constraint::Constraint*>(rod.get())}) {
        k->ki_inner->stiff = false;
        k->ki_inner->frequency = 5;
        k->ki_inner->ignore = true;
    }
    w.join(joint);
    w.join(rod);
    for (int i = 0; i < 600; ++i) {
        w.step();
        const KI_Body* p = StepWorld::in(ball1);
        const KI_Body* q = StepWorld::in(ball2);
        ASSERT_NEAR(q->posx - 1000, p->posx, 1e-6) << "step " << i;
        ASSERT_NEAR(q->posy, p->posy, 1e-6) << "step " << i;
    }
    EXPECT_GT(std::fabs(StepWorld::in(ball1)->velx) + std::fabs(StepWorld::in(ball1)->vely), 1);  // still swinging
}

// Hooks that give NaN or a mass with no real factor are reported by name; the bodies keep finite
// velocities and the world steps on once the hook behaves.
struct BadRod : RodUser {
    enum Fault { NONE, VELOCITY, MASS, IMPULSE } fault = NONE;
    BadRod(kite::phys::Body* a, kite::phys::Body* b) : RodUser(a, b, 50) {}
    void __velocity(std::vector<double>& err) override {
        RodUser::__velocity(err);
        if (fault == VELOCITY) err[0] = std::numeric_limits<double>::quiet_NaN();
    }
    void __eff_mass(std::vector<double>& eff) override {
        RodUser::__eff_mass(eff);
        if (fault == MASS) eff[0] = -1;
    }
    void __impulse(std::vector<double>& imp, kite::phys::Body* body, kite::geom::Vec3* out) override {
        RodUser::__impulse(imp, body, out);
        if (fault == IMPULSE) out->set_z(std::numeric_limits<double>::infinity());
    }
};

TEST(UserConstraintTest, HooksGivingUnusableNumbersAreRefusedWithoutPoisoningBodies) {
    const struct {
        BadRod::Fault fault;
        const char* mentions;
    } cases[] = {
        {BadRod::VELOCITY, "__velocity"},
        {BadRod::MASS, "__eff_mass"},
        {BadRod::IMPULSE, "__impulse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentions);
        JointWorld w;
        auto* top = w.pin(0, 0);
        auto* ball = w.ball(0, 50, 5);
        auto rod = runtime::make<BadRod>(top, ball);
        rod->ki_inner->ignore = true;
        w.join(rod);
        w.step(5);
        rod->fault = c.fault;
        try {
            w.step();
            ADD_FAILURE() << "no error";
        } catch (const runtime::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
        const KI_Body* b = StepWorld::in(ball);
        EXPECT_TRUE(std::isfinite(b->velx) && std::isfinite(b->vely) && std::isfinite(b->angvel));
        for (double v : rod->ki_inner_zn->jAcc) EXPECT_TRUE(std::isfinite(v));
        rod->fault = BadRod::NONE;
        w.step(60);
        EXPECT_NEAR(std::hypot(b->posx, b->posy), 50, 0.5);
    }
}

// A velocity-only constraint never corrects position, even with a large error and soft settings.
TEST(UserConstraintTest, VelocityOnlyHasNoPositionPassAndNoBias) {
    JointWorld w(0);
    auto* a = w.ball(0, 0, 5);
    auto* b = w.ball(80, 0, 5);
    struct VelRod : RodUser {
        VelRod(kite::phys::Body* x, kite::phys::Body* y) : RodUser(x, y, 50) {
            ki_inner_zn->velonly = true;
        }
    };
    auto rod = runtime::make<VelRod>(a, b);
    rod->ki_inner->stiff = false;
    w.join(rod);
    StepWorld::in(b)->velx = 30;  // separating: the rod takes out the relative speed, not the error
    w.step(30);
    EXPECT_NEAR(StepWorld::in(b)->posx - StepWorld::in(a)->posx, 80, 1e-9);
    EXPECT_NEAR(StepWorld::in(b)->velx, StepWorld::in(a)->velx, 1e-9);
    EXPECT_EQ(rod->ki_inner_zn->bias[0], 0);
}

}  // namespace
}  // namespace kitetest
