// The pulley's effective mass with bodies shared between its ropes: one velocity iteration of a
// stiff equality pulley must stop the rope speed exactly, which only holds when the mass carries
// the cross term of each shared body.
#include <gtest/gtest.h>

#include <cmath>

#include "JointWorld.h"
#include "kite/constraint/PulleyJoint.h"
#include "kite_impl/constraint/KI_PulleyJoint.h"

namespace kitetest {
namespace {

using kite_impl::phys::KI_Body;

double pulleyRopeSpeed(const kite_impl::constraint::KI_PulleyJoint* p) {
    const KI_Body* b[4] = {p->b1, p->b2, p->b3, p->b4};
    const double c[4] = {p->cx1, p->cx2, p->cx3, p->cx4};
    const auto vx = [](const KI_Body* x) { return x->velx + x->kinvelx; };
    const auto vy = [](const KI_Body* x) { return x->vely + x->kinvely; };
    const auto w = [](const KI_Body* x) { return x->angvel + x->kinangvel; };
    return p->n12x * (vx(b[1]) - vx(b[0])) + p->n12y * (vy(b[1]) - vy(b[0])) + p->n34x * (vx(b[3]) - vx(b[2])) +
           p->n34y * (vy(b[3]) - vy(b[2])) + c[1] * w(b[1]) - c[0] * w(b[0]) + c[3] * w(b[3]) - c[2] * w(b[2]);
}

TEST(PulleyJointTest, OneIterationStopsTheRopesWhateverBodiesAreShared) {
    const struct {
        const char* name;
        int slots[4];  // which of the four balls fills each slot
    } cases[] = {
        {"distinct", {0, 1, 2, 3}},
        {"body 4 is body 1", {0, 1, 2, 0}},
        {"body 3 is body 1", {0, 1, 0, 3}},
        {"body 3 is body 2", {0, 1, 1, 3}},
        {"body 4 is body 2", {0, 1, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JointWorld w(0);
        kite::phys::Body* balls[4] = {w.ball(0, 0, 5), w.ball(60, 40, 8), w.ball(-30, 90, 6), w.ball(100, -20, 7)};
        w.step();  // masses and inertias validated
        auto j = runtime::make<kite::constraint::PulleyJoint>(
            balls[c.slots[0]], balls[c.slots[1]], balls[c.slots[2]], balls[c.slots[3]], v2(1, 2).get(),
            v2(-2, 1).get(), v2(3, -1).get(), v2(0, 2).get(), 0, 0, 1.5);
        auto* p = j->ki_inner_zn;
        const double spin[4][3] = {{3, -1, 0.5}, {-2, 4, -1}, {1, 1, 2}, {-1, -3, 0.3}};
        for (int i = 0; i < 4; ++i) {
            KI_Body* b = StepWorld::in(balls[i]);
            b->velx = spin[i][0];
            b->vely = spin[i][1];
            b->angvel = spin[i][2];
        }
        p->jointMin = p->jointMax = 50;  // an equality away from the current length: taut
        ASSERT_FALSE(p->preStep(1.0 / 60));
        ASSERT_FALSE(p->slack);
        ASSERT_GT(std::fabs(pulleyRopeSpeed(p)), 0.1);
        ASSERT_FALSE(p->applyImpulseVel());
        EXPECT_NEAR(pulleyRopeSpeed(p), 0, 1e-9);
    }
}

}  // namespace
}  // namespace kitetest
