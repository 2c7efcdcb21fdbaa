// Whole scenes stepped through the world record: stacking, resting, restitution and its
// threshold, friction on a slope, arbiter expiry, continuous collision, buoyancy, and the refusals
// of bad steps and of changes made during a step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "StepWorld.h"
#include "kite/Config.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/dynamics/KI_FluidArbiter.h"
#include "kite_impl/dynamics/KI_InteractionFilter.h"
#include "kite_impl/geom/KI_ToiEvent.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Material.h"
#include "runtime/Exception.h"

namespace kitetest {
namespace {

using kite_impl::phys::KI_Body;

TEST(WorldStepTest, TenBoxStackStaysUprightAndSleeps) {
    StepWorld w;
    w.ground(0, 500, 400, 10);
    std::vector<kite::phys::Body*> boxes;
    for (int i = 0; i < 10; ++i) boxes.push_back(w.box(0, 480 - i * 20, 10, 10));
    w.step(600);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        KI_Body* b = StepWorld::in(boxes[i]);
        EXPECT_NEAR(b->posx, 0, 1.0);
        EXPECT_NEAR(b->posy, 480 - i * 20, 3.0);  // 0.2 of slop per contact
        EXPECT_NEAR(b->rot, 0, 0.02);
        EXPECT_TRUE(b->component->sleeping);
    }
    EXPECT_EQ(w->live.length, 0);
    EXPECT_EQ(w->c_arbiters_false.length + w->c_arbiters_true.length, 0);  // asleep with their bodies
}

TEST(WorldStepTest, TwentyRowPyramidHolds) {
    StepWorld w;
    w.ground(640, 700, 2000, 10, material(0, 0.6, 0.6));
    const int rows = 20;
    kite::phys::Body* top = nullptr;
    std::vector<std::pair<kite::phys::Body*, double>> all;
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < rows - r; ++i) {
            const double x = 640 + (i - (rows - r) / 2.0) * 21;
            top = w.box(x, 680 - r * 20.5, 10, 10, material(0, 0.6, 0.6));
            all.emplace_back(top, x);
        }
    w.step(600);
    const KI_Body* t = StepWorld::in(top);
    EXPECT_NEAR(t->posy, 680 - (rows - 1) * 20.5, 15.0);
    for (auto& [b, x] : all) EXPECT_NEAR(StepWorld::in(b)->posx, x, 5.0);
}

// A box resting on another, its centre shifted sideways by s: once warm starting has settled, each
// step's accumulated impulses are the static loads, split between the two contacts of each pair by
// the lever rule (to within the slight tilt the pair settles at), with no net friction.
TEST(WorldStepTest, RestingContactsCarryTheStaticLoadsSplitByLeverArms) {
    const double w1 = 0.4 * 600 / 60;  // one step of gravity on a 20 by 20 box of density 1
    for (const double s : {0.0, 5.0}) {
        SCOPED_TRACE(s);
        StepWorld w;
        w.ground(0, 700, 400, 10, material(0, 0.6, 0.6));
        auto* lower = w.box(0, 680, 10, 10, material(0, 0.6, 0.6));
        w.box(s, 660, 10, 10, material(0, 0.6, 0.6));
        w.step(50);  // settled, not yet asleep
        ASSERT_FALSE(StepWorld::in(lower)->component->sleeping);
        ASSERT_EQ(w->c_arbiters_false.length, 1);
        ASSERT_EQ(w->c_arbiters_true.length, 1);
        struct Expect {
            const kite_impl::dynamics::KI_ColArbiter* arb;
            double left, right;
        };
        const Expect rows[] = {
            {w->c_arbiters_false.head->elt, (10 - s) * w1 / (20 - s), 10 * w1 / (20 - s)},
            {w->c_arbiters_true.head->elt, w1 - w1 * s / 20, w1 + w1 * s / 20},
        };
        for (const Expect& e : rows) {
            ASSERT_TRUE(e.arb->active && e.arb->hc2);
            const bool firstLeft = e.arb->oc1->px < e.arb->oc2->px;
            EXPECT_NEAR((firstLeft ? e.arb->c1 : e.arb->c2)->jnAcc, e.left, 0.01);
            EXPECT_NEAR((firstLeft ? e.arb->c2 : e.arb->c1)->jnAcc, e.right, 0.01);
            EXPECT_NEAR(e.arb->c1->jtAcc + e.arb->c2->jtAcc, 0, 1e-3);
        }
    }
}

// A ball meeting the ground at a given speed, without gravity so the rebound shows alone.
double reboundSpeed(double speed) {
    StepWorld w(0);
    w.ground(0, 100, 200, 10, material(0.5, 0, 0));
    auto* ball = w.ball(0, 100 - 10 - 10 - speed / 60 * 0.5, 10, material(0.5, 0, 0));
    StepWorld::in(ball)->vely = speed;
    w.step(30);
    return -StepWorld::in(ball)->vely;
}

TEST(WorldStepTest, RestitutionActsAboveTheElasticThresholdOnly) {
    EXPECT_NEAR(reboundSpeed(1200), 600, 30);
    EXPECT_NEAR(reboundSpeed(30), 0, 1);
}

TEST(WorldStepTest, BoxOnSlopeSticksOrSlidesByFriction) {
    struct Case {
        double friction;
        bool slides;
    };
    for (const Case c : {Case{1, false}, Case{0.1, true}}) {
        SCOPED_TRACE(c.friction);
        StepWorld w;
        const double a = M_PI / 6;  // a 30-degree slope, falling to the right (y down)
        auto slope = polygon({{-300, -300 * std::tan(a)}, {300, 300 * std::tan(a)}, {-300, 300 * std::tan(a)}});
        w.add(slope, 0, 0, true, material(0, c.friction, c.friction));
        // A box resting on the slope's surface, turned with it.
        const double cx = 0, surf = 0;
        const double nx = std::sin(a), ny = -std::cos(a);  // outward normal of the slope surface
        auto* b = w.box(cx + nx * 10.5, surf + ny * 10.5, 10, 10, material(0, c.friction, c.friction));
        StepWorld::in(b)->rot = a;
        StepWorld::in(b)->zip_axis = true;
        w.step(120);
        const double travelled = std::hypot(StepWorld::in(b)->posx - nx * 10.5, StepWorld::in(b)->posy - ny * 10.5);
        if (c.slides) {
            EXPECT_GT(travelled, 50);
        } else {
            EXPECT_LT(travelled, 2);
        }
    }
}

TEST(WorldStepTest, CollisionArbiterRetiresInTheSeventhStepAfterSeparation) {
    StepWorld w(0);
    w.ground(0, 100, 200, 10);
    auto* ball = w.ball(0, 80.5, 10);
    w.step();
    ASSERT_EQ(w->c_arbiters_true.length, 1);
    kite_impl::dynamics::KI_ColArbiter* arb = w->c_arbiters_true.head->elt;
    StepWorld::in(ball)->vely = -6000;
    int lastTouch = 0;
    for (int i = 0; i < 20 && w->c_arbiters_true.length == 1; ++i) {
        w.step();
        if (arb->up_stamp == w->stamp) lastTouch = w->stamp;
        if (w->c_arbiters_true.length == 1) {
            EXPECT_FALSE(arb->active && arb->up_stamp != w->stamp);
        }
    }
    ASSERT_GT(lastTouch, 0);
    EXPECT_EQ(w->stamp, lastTouch + 7);
    EXPECT_EQ(StepWorld::in(ball)->arbiters.length, 0);
}

TEST(WorldStepTest, FastBodiesNeverPassAThinWall) {
    for (bool isBox : {false, true}) {
        SCOPED_TRACE(isBox);
        StepWorld w(0);
        w.ground(300, 0, 1, 200);  // 2 px thick
        auto* b = isBox ? w.box(0, 0, 3, 3) : w.ball(0, 0, 3);
        StepWorld::in(b)->velx = 10000;
        for (int i = 0; i < 60; ++i) {
            w.step();
            ASSERT_LT(StepWorld::in(b)->posx, 300) << "step " << i;
        }
    }
}

// Pooled records (arbiters, contacts, impact events, pairs, materials) outlive a world: none may carry an
// outcome from one world into the next, so a scene run again gives bit for bit the same poses,
// even after impact events that slipped went back to the pool.
TEST(WorldStepTest, ASceneGivesTheSameResultWhateverRanBefore) {
    const auto pour = [] {
        StepWorld w;
        w.ground(640, 700, 300, 10);
        w.ground(340, 500, 10, 200);
        w.ground(940, 500, 10, 200);
        // The last column grazes the top corner of the right wall as it falls.
        for (int i = 0; i < 50; ++i) w.ball(911 + (i % 2) * 14.5, 480 - (i / 2) * 14.5, 6);
        w.step(60);
        uint64_t h = 1469598103934665603ull;
        for (auto* n = w->bodies.head; n; n = n->next) {
            const KI_Body* b = n->elt;
            for (double d : {b->posx, b->posy, b->rot, b->velx, b->vely, b->angvel}) {
                uint64_t bits = 0;
                std::memcpy(&bits, &d, sizeof bits);
                h = (h ^ bits) * 1099511628211ull;
            }
        }
        return h;
    };
    // Run alone, the first world's records are all new and the later ones' come from the pools.
    const uint64_t first = pour();
    EXPECT_EQ(pour(), first);
    // Impact events left in the pool by earlier impacts that slipped, with their last axis.
    std::vector<kite_impl::geom::KI_ToiEvent*> events;
    for (int i = 0; i < 64; ++i) events.push_back(kite_impl::geom::KI_ToiEvent::take());
    for (auto* e : events) {
        e->slipped = true;
        e->axis->x = 0.6;
        e->axis->y = -0.8;
        kite_impl::geom::KI_ToiEvent::giveBack(e);
    }
    EXPECT_EQ(pour(), first);
    events.clear();
    for (int i = 0; i < 64; ++i) events.push_back(kite_impl::geom::KI_ToiEvent::take());
    for (auto* e : events) {
        e->slipped = false;
        e->axis->x = e->axis->y = 0;
        kite_impl::geom::KI_ToiEvent::giveBack(e);
    }
}

TEST(WorldStepTest, HalfDensityBoxFloatsHalfSubmerged) {
    StepWorld w;
    auto* pool = w.ground(0, 300, 300, 200);
    kite_impl::shape::KI_Shape* water = StepWorld::in(pool)->shapes.head->elt;
    auto* props = kite_impl::phys::KI_FluidProperties::take();
    props->density = 0.001;  // the material's density 1, stored per thousand
    props->viscosity = 2;
    water->setFluidProperties(props);
    water->fluidEnabled = true;
    auto* b = w.box(0, 60, 20, 20, material(0, 1, 2, 0.5));
    w.step(900);
    const KI_Body* z = StepWorld::in(b);
    const double submerged = (z->posy + 20 - 100) / 40;  // fluid surface at y = 100
    EXPECT_NEAR(submerged, 0.5, 0.05);
    EXPECT_EQ(w->c_arbiters_true.length + w->c_arbiters_false.length, 0);
}

// Terrain is rebuilt by adding shapes to a static body that is already in the world.
TEST(WorldStepTest, ShapesAddedToAStaticBodyInTheWorldAreSolid) {
    StepWorld w;
    auto ground = body(kite::phys::BodyType::get_STATIC(), 0, 100);
    (void)w->wrap_bodies->push(ground.get());
    (void)ground->get_shapes()->push(rect(200, 10).get());
    auto* ball = w.ball(0, 0, 10);
    StepWorld::in(ball)->velx = 0;
    w.step(120);
    EXPECT_NEAR(StepWorld::in(ball)->posy, 80, 1.0);
    (void)w->wrap_bodies->remove(ground.get());
}

TEST(WorldStepTest, BadTimeStepsAreRefusedAndChangeNothing) {
    StepWorld w;
    w.ball(0, 0, 5);
    for (double dt : {0.0, -1.0 / 60, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(dt);
        EXPECT_THROW(w->step(dt, 10, 10), runtime::Exception);
        EXPECT_EQ(w->stamp, 0);
        EXPECT_EQ(w->time, 0);
        EXPECT_FALSE(w->midstep);
    }
    w.step();
    EXPECT_EQ(w->stamp, 1);
}

// A joint whose pre-step throws stands for user code failing inside a step.
struct ThrowingConstraint : kite_impl::constraint::KI_Constraint {
    kite_impl::space::KI_Space* world = nullptr;
    int calls = 0;
    bool preStep(double) override {
        ++calls;
        if (world) {
            // Membership, shapes, type and filters cannot change from inside the step, nor can
            // the step be started again or the world cleared.
            auto b = body(nullptr, 0, 0);
            EXPECT_THROW((void)world->wrap_bodies->push(b.get()), runtime::Exception);
            KI_Body* member = world->live.head->elt;
            EXPECT_THROW((void)member->wrap_shapes->push(circle(2).get()), runtime::Exception);
            EXPECT_THROW(world->transmitType(member, KI_Body::STATIC), runtime::Exception);
            EXPECT_EQ(member->type, KI_Body::DYNAMIC);
            auto* filter = kite_impl::dynamics::KI_InteractionFilter::take();
            EXPECT_THROW(member->shapes.head->elt->setFilter(filter), runtime::Exception);
            kite_impl::dynamics::KI_InteractionFilter::hold(filter);
            kite_impl::dynamics::KI_InteractionFilter::drop(filter);
            EXPECT_THROW(world->step(1.0 / 60, 1, 1), runtime::Exception);
            EXPECT_THROW(world->clear(), runtime::Exception);
            EXPECT_EQ(world->live.head->elt, member);
        }
        throw runtime::Exception("joint failed");
    }
};

TEST(WorldStepTest, AnExceptionInsideAStepLeavesTheWorldSteppable) {
    StepWorld w;
    w.ground(0, 100, 100, 10);
    auto* ball = w.ball(0, 85, 5);
    w.step(5);
    ThrowingConstraint k;
    k.world = w.space.get();
    w->live_constraints.add(&k);
    k.component = kite_impl::space::KI_Component::take();
    EXPECT_THROW(w.step(), runtime::Exception);
    EXPECT_EQ(k.calls, 1);
    EXPECT_FALSE(w->midstep);
    EXPECT_FALSE(w->continuous);
    w->live_constraints.remove(&k);
    kite_impl::space::KI_Component::giveBack(k.component);
    k.component = nullptr;
    // Changes and steps are accepted again, and the scene goes on.
    auto extra = body(nullptr, 50, 0);
    (void)extra->get_shapes()->push(circle(3).get());
    EXPECT_NO_THROW((void)w->wrap_bodies->push(extra.get()));
    w.step(60);
    EXPECT_NEAR(StepWorld::in(ball)->posy, 85, 1.0);
    (void)w->wrap_bodies->remove(extra.get());
}

}  // namespace
}  // namespace kitetest
