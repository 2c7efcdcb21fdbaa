// The world's physics scenes built and stepped through the public classes alone: a space with a
// gravity vector, bodies with rectangle and circle shapes and materials, velocity views, steps at
// the game's rate, and the impulse and query results the game reads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kite/dynamics/Arbiter.h"
#include "kite/dynamics/ArbiterList.h"
#include "kite/dynamics/Contact.h"
#include "kite/geom/Mat23.h"
#include "kite/geom/Vec2.h"
#include "kite/geom/Vec3.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/BodyType.h"
#include "kite/phys/Material.h"
#include "kite/shape/Circle.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "kite/space/Space.h"
#include "kite_impl/dynamics/KI_Arbiter.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/phys/KI_Material.h"
#include "kite_impl/shape/KI_Shape.h"
#include "kite_impl/space/KI_Component.h"
#include "runtime/Exception.h"

using kite::geom::Vec2;
using kite::phys::Body;
using kite::phys::BodyType;
using kite::shape::Polygon;
using runtime::make;
using runtime::Ref;

namespace {

struct Scene {
    Ref<kite::space::Space> space;
    explicit Scene(double gravityY = 600) : space(make<kite::space::Space>(Vec2::get(0, gravityY, true).get())) {}

    Ref<Body> add(kite::shape::Shape* s, double x, double y, bool isStatic) {
        auto b = make<Body>(isStatic ? BodyType::get_STATIC() : BodyType::get_DYNAMIC(), Vec2::get(x, y, true).get());
        (void)b->get_shapes()->add(s);
        b->set_space(space.get());
        return b;
    }
    Ref<Body> box(double x, double y, double hw, double hh, kite::phys::Material* m = nullptr, bool isStatic = false) {
        auto p = make<Polygon>(Polygon::rect(-hw, -hh, 2 * hw, 2 * hh, true), m);
        return add(p.get(), x, y, isStatic);
    }
    Ref<Body> ball(double x, double y, double r, kite::phys::Material* m = nullptr) {
        return add(make<kite::shape::Circle>(r, nullptr, m).get(), x, y, false);
    }
    void step(int n) const {
        for (int i = 0; i < n; ++i) space->step(1.0 / 60);
    }
};

Ref<kite::phys::Material> material(double elasticity, double friction, double density = 1) {
    return make<kite::phys::Material>(elasticity, friction, friction, density);
}

double px(Body* b) { return b->get_position()->get_x(); }
double py(Body* b) { return b->get_position()->get_y(); }
bool sleeping(Body* b) { return b->ki_inner->component && b->ki_inner->component->sleeping; }

}  // namespace

TEST(PublicScenes, TenBoxStackSleepsAndFeelsItsContacts) {
    Scene s;
    auto ground = s.box(0, 500, 400, 10, nullptr, true);
    std::vector<Ref<Body>> boxes;
    for (int i = 0; i < 10; ++i) boxes.push_back(s.box(0, 480 - i * 20, 10, 10));
    s.step(30);
    // The ground holds up most of the stack, the box above presses down, and the bottom box is
    // left with its own weight per step, against gravity.
    const double weightPerStep = boxes[0]->ki_inner->mass * 600 / 60;
    auto total = boxes[0]->normalImpulse();
    auto fromGround = boxes[0]->normalImpulse(ground.get());
    EXPECT_NEAR(total->get_y(), -weightPerStep, 0.05 * weightPerStep);
    EXPECT_LT(fromGround->get_y(), -5 * weightPerStep);  // only the ground's share: most of the stack
    EXPECT_NEAR(total->get_x(), 0, 1e-6);
    total->dispose();
    fromGround->dispose();
    auto arbiters = boxes[0]->get_arbiters();
    EXPECT_EQ(arbiters->get_length(), 2);  // the ground and the box above
    auto first = arbiters->at(0);
    EXPECT_EQ(first->toString().rfind("CollisionArbiter(Polygon#", 0), 0u) << first->toString();
    s.step(570);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(px(boxes[i].get()), 0, 1.0);
        EXPECT_NEAR(py(boxes[i].get()), 480 - i * 20, 3.0);
        EXPECT_TRUE(sleeping(boxes[i].get()));
        EXPECT_EQ(boxes[i]->get_velocity()->lsq(), 0);
    }
}

// Only contacts made in this step count when freshOnly is asked for: a box resting on the
// ground for 30 steps has two old contacts and gets nothing, from the body and from its arbiter,
// while the full impulse holds it up. In the step it lands both new contacts count.
TEST(PublicScenes, FreshOnlyImpulseCountsNoContactOfAnEarlierStep) {
    Scene s;
    auto ground = s.box(0, 500, 400, 10, nullptr, true);
    auto box = s.box(0, 475, 10, 10);
    auto sum = [](Ref<kite::geom::Vec3> v) {
        const std::vector<double> xyz{v->get_x(), v->get_y(), v->get_z()};
        v->dispose();
        return xyz;
    };
    for (int i = 0; i < 60 && box->get_arbiters()->get_length() == 0; ++i) s.step(1);
    const auto landing = sum(box->normalImpulse(nullptr, true));
    EXPECT_EQ(landing, sum(box->normalImpulse()));
    EXPECT_LT(landing[1], 0);
    s.step(29);
    EXPECT_LT(sum(box->normalImpulse())[1], 0);
    EXPECT_EQ(sum(box->normalImpulse(nullptr, true)), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(sum(box->normalImpulse(ground.get(), true)), (std::vector<double>{0, 0, 0}));
    auto arbiters = box->get_arbiters();
    ASSERT_EQ(arbiters->get_length(), 1);
    auto arbiter = runtime::cast<kite::dynamics::CollisionArbiter>(arbiters->at(0));
    ASSERT_TRUE(arbiter);
    ASSERT_TRUE(arbiter->ki_inner->colarb->hc2) << "resting on an edge, with two contacts";
    EXPECT_EQ(sum(arbiter->normalImpulse(box.get(), true)), (std::vector<double>{0, 0, 0}));
    EXPECT_LT(sum(arbiter->normalImpulse(box.get(), false))[1], 0);
}

// Views of an arbiter and of its contact kept by the caller, whichever way their records go back
// to their pools, read as pooled; the contact's impulse is the runtime's error, and nothing reads
// the shapes or bodies that have gone meanwhile (ASan watches).
TEST(PublicScenes, KeptArbiterAndContactViewsReadAsPooledOnceTheirRecordsRetire) {
    enum class Out { BodyLeaves, SpaceCleared, ShapeRemoved, BodyMovedAway };
    for (const Out out : {Out::BodyLeaves, Out::SpaceCleared, Out::ShapeRemoved, Out::BodyMovedAway}) {
        SCOPED_TRACE(static_cast<int>(out));
        Scene s;
        Ref<kite::dynamics::Arbiter> arbiter;
        Ref<kite::dynamics::Contact> contact;
        {
            auto ground = s.box(0, 100, 50, 10, nullptr, true);
            auto ball = s.ball(0, 80, 10);
            s.step(30);
            ASSERT_EQ(ball->get_arbiters()->get_length(), 1);
            arbiter = ball->get_arbiters()->at(0);
            contact = arbiter->ki_inner->colarb->oc1->wrapper();
            EXPECT_NE(arbiter->toString().find("CollisionArbiter(Polygon#"), std::string::npos);
            EXPECT_EQ(contact->toString(), "{Contact}");
            switch (out) {
                case Out::BodyLeaves: ball->set_space(nullptr); break;
                case Out::SpaceCleared: s.space->clear(); break;
                case Out::ShapeRemoved: ball->get_shapes()->clear(); break;
                case Out::BodyMovedAway: (void)ball->get_position()->set_y(-1000); break;
            }
            s.step(10);
        }
        s.step(1);
        EXPECT_EQ(arbiter->toString(), "CollisionArbiter(object-pooled)");
        EXPECT_EQ(contact->toString(), "{object-pooled}");
        EXPECT_THROW((void)contact->normalImpulse(), runtime::Exception);
    }
}

TEST(PublicScenes, TwentyRowPyramidHolds) {
    Scene s;
    auto m = material(0, 0.6);
    s.box(640, 700, 2000, 10, m.get(), true);
    std::vector<std::pair<Ref<Body>, double>> all;
    for (int r = 0; r < 20; ++r)
        for (int i = 0; i < 20 - r; ++i) {
            const double x = 640 + (i - (20 - r) / 2.0) * 21;
            all.emplace_back(s.box(x, 680 - r * 20.5, 10, 10, m.get()), x);
        }
    s.step(600);
    EXPECT_NEAR(py(all.back().first.get()), 680 - 19 * 20.5, 15.0);
    for (auto& [b, x] : all) EXPECT_NEAR(px(b.get()), x, 5.0);
}

TEST(PublicScenes, BounceAboveTheElasticThresholdOnly) {
    for (auto [speed, rebound, tolerance] : {std::tuple{1200.0, 600.0, 30.0}, std::tuple{30.0, 0.0, 1.0}}) {
        SCOPED_TRACE(speed);
        Scene s(0);
        auto m = material(0.5, 0);
        s.box(0, 100, 200, 10, m.get(), true);
        auto ball = s.ball(0, 100 - 20 - speed / 60 * 0.5, 10, m.get());
        ball->get_velocity()->set_y(speed);
        s.step(30);
        EXPECT_NEAR(-ball->get_velocity()->get_y(), rebound, tolerance);
    }
}

TEST(PublicScenes, SlopeHoldsOrLetsGoByFriction) {
    for (auto [friction, slides] : {std::pair{1.0, false}, std::pair{0.1, true}}) {
        SCOPED_TRACE(friction);
        Scene s;
        auto m = material(0, friction);
        const double a = 3.141592653589793 / 6, t = std::tan(a);
        Polygon::Vec2Array slope{Vec2::get(-300, -300 * t, true), Vec2::get(300, 300 * t, true),
                                 Vec2::get(-300, 300 * t, true)};
        s.add(make<Polygon>(slope, m.get()).get(), 0, 0, true);
        // A box lying on the surface, its corners turned with the slope.
        Polygon::Vec2Array corners = Polygon::rect(-10, -10, 20, 20, true);
        auto turned = make<Polygon>(corners, m.get());
        const double nx = std::sin(a), ny = -std::cos(a);
        auto rotation = make<kite::geom::Mat23>(std::cos(a), -std::sin(a), std::sin(a), std::cos(a));
        turned->transform(rotation.get());
        auto b = s.add(turned.get(), nx * 10.5, ny * 10.5, false);
        s.step(120);
        const double travelled = std::hypot(px(b.get()) - nx * 10.5, py(b.get()) - ny * 10.5);
        if (slides)
            EXPECT_GT(travelled, 50);
        else
            EXPECT_LT(travelled, 2);
    }
}

TEST(PublicScenes, FastBodiesNeverPassAThinWall) {
    for (bool isBox : {false, true}) {
        SCOPED_TRACE(isBox);
        Scene s(0);
        s.box(300, 0, 1, 200, nullptr, true);  // 2 px thick
        auto b = isBox ? s.box(0, 0, 3, 3) : s.ball(0, 0, 3);
        b->get_velocity()->set_x(10000);
        for (int i = 0; i < 60; ++i) {
            s.step(1);
            ASSERT_LT(px(b.get()), 300) << "step " << i;
        }
    }
}

TEST(PublicScenes, HalfDensityBoxFloats) {
    Scene s;
    auto pool = s.box(0, 300, 300, 200, nullptr, true);
    // Fluid behaviour has no public switch in this engine: the shape record is set directly.
    auto water = make<kite::phys::FluidProperties>(1, 2);
    kite_impl::shape::KI_Shape* w = pool->ki_inner->shapes.head->elt;
    w->setFluidProperties(water->ki_inner);
    w->fluidEnabled = true;
    auto m = material(0, 1, 0.5);
    auto b = s.box(0, 60, 20, 20, m.get());
    s.step(900);
    EXPECT_NEAR((py(b.get()) + 20 - 100) / 40, 0.5, 0.05);
}

TEST(PublicScenes, ExplosionQueryAndImpulse) {
    Scene s;
    s.box(0, 100, 400, 10, nullptr, true);
    auto near = s.ball(0, 80, 10);
    auto far = s.ball(300, 80, 10);
    s.step(10);
    auto hit = s.space->bodiesInCircle(Vec2::get(0, 60, true).get(), 50);
    ASSERT_GE(hit->get_length(), 1);
    bool sawNear = false, sawFar = false;
    auto it = hit->iterator();
    while (it->hasNext()) {
        auto b = it->next();
        sawNear |= b.get() == near.get();
        sawFar |= b.get() == far.get();
        if (b->get_type().get() == BodyType::get_DYNAMIC().get()) b->applyImpulse(Vec2::get(0, -5000, true).get());
    }
    EXPECT_TRUE(sawNear);
    EXPECT_FALSE(sawFar);
    s.step(1);
    EXPECT_LT(near->get_velocity()->get_y(), -10);
    s.space->clear();
    EXPECT_EQ(s.space->get_bodies()->get_length(), 0);
    EXPECT_EQ(s.space->bodiesInCircle(Vec2::get(0, 60, true).get(), 500)->get_length(), 0);
    EXPECT_EQ(near->get_space(), nullptr);
}
