// Body records: mass properties by type and mode, the centres and box, the invalidation cascade
// with its wakes, entering and leaving a space, and the rest test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "KiteWorld.h"
#include "kite/Config.h"
#include "kite/phys/BodyType.h"
#include "kite_impl/dynamics/KI_Arbiter.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "runtime/Exception.h"

using kite::phys::BodyType;
using kite_impl::phys::KI_Body;
using kitetest::body;
using kitetest::circle;
using kitetest::World;

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
}

TEST(KI_Body, NewBodyDefaults) {
    auto b = body();
    KI_Body* z = b->ki_inner;
    EXPECT_EQ(z->type, KI_Body::DYNAMIC);
    EXPECT_EQ(z->posx, 0);
    EXPECT_EQ(z->rot, 0);
    EXPECT_EQ(z->axisy, 1);
    EXPECT_EQ(z->pre_posx, kInf);
    EXPECT_TRUE(z->zip_aabb);
    EXPECT_EQ(z->aabb->toString(), "{ x: 0 y: 0 w: 0 h: 0 }");
    EXPECT_TRUE(z->zip_mass && z->zip_inertia && z->zip_gravMass);  // from the type assignment
    EXPECT_EQ(KI_Body::types(0), nullptr);
    EXPECT_EQ(KI_Body::types(2), BodyType::get_DYNAMIC());
}

TEST(KI_Body, MassAndInertiaByTypeAndMode) {
    struct Case {
        const char* name;
        int32_t type;
        bool norotate;
        double mass, imass, inertia, iinertia;
    };
    const double d = 0.001, pi = std::numbers::pi;
    const Case cases[] = {
        {"dynamic", KI_Body::DYNAMIC, false, pi * d, 1 / (pi * d), 0.5 * pi * d, 1 / (0.5 * pi * d)},
        {"static", KI_Body::STATIC, false, kInf, 0, kInf, 0},
        {"kinematic", KI_Body::KINEMATIC, false, kInf, 0, kInf, 0},
        {"norotate", KI_Body::DYNAMIC, true, pi * d, 1 / (pi * d), kInf, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = body();
        (void)b->get_shapes()->push(circle(1).get());
        KI_Body* z = b->ki_inner;
        z->type = c.type;
        z->norotate = c.norotate;
        z->validate_mass();
        z->validate_inertia();
        EXPECT_DOUBLE_EQ(z->cmass, pi * d);
        EXPECT_DOUBLE_EQ(z->mass, c.mass);
        EXPECT_DOUBLE_EQ(z->imass, c.imass);
        EXPECT_EQ(z->smass, z->imass);
        EXPECT_DOUBLE_EQ(z->inertia, c.inertia);
        EXPECT_DOUBLE_EQ(z->iinertia, c.iinertia);
        EXPECT_EQ(z->sinertia, z->iinertia);
        z->massMode = 1;  // fixed: cmass is kept
        z->cmass = 7;
        z->invalidate_mass();
        z->validate_mass();
        EXPECT_EQ(z->cmass, 7);
    }
    auto b = body();
    (void)b->get_shapes()->push(circle(1).get());
    KI_Body* z = b->ki_inner;
    z->gravMassMode = 2;
    z->gravMassScale = 0.5;
    z->invalidate_mass();
    z->validate_gravMass();
    EXPECT_DOUBLE_EQ(z->gravMass, 0.5 * z->cmass);
    z->gravMassMode = 1;
    z->gravMass = 3;
    z->invalidate_mass();
    EXPECT_FALSE(z->zip_gravMass);
    z->zip_gravMass = true;
    z->validate_gravMass();
    EXPECT_EQ(z->gravMass, 3);
}

TEST(KI_Body, CentresAndBox) {
    auto b = body(nullptr, 10, 10);
    (void)b->get_shapes()->push(circle(1, 0, 0).get());
    (void)b->get_shapes()->push(circle(1, 2, 0).get());
    KI_Body* z = b->ki_inner;
    z->rot = std::numbers::pi / 2;
    z->zip_axis = true;
    z->validate_worldCOM();
    EXPECT_DOUBLE_EQ(z->localCOMx, 1);
    EXPECT_DOUBLE_EQ(z->localCOMy, 0);
    EXPECT_NEAR(z->worldCOMx, 10, 1e-12);
    EXPECT_NEAR(z->worldCOMy, 11, 1e-12);
    EXPECT_FALSE(z->zip_mass);  // finished from the same sum
    z->aabb_validate();
    EXPECT_NEAR(z->aabb->minx, 9, 1e-12);
    EXPECT_NEAR(z->aabb->maxy, 13, 1e-12);
    // Validating again recomputes nothing.
    z->aabb->minx = 123;
    z->aabb_validate();
    EXPECT_EQ(z->aabb->minx, 123);
    // Without shapes: the empty box, and the centre stays where it was.
    while (z->shapes.head) (void)b->get_shapes()->remove(z->shapes.head->elt->outer);
    z->validate_localCOM();
    z->aabb_validate();
    EXPECT_DOUBLE_EQ(z->localCOMx, 1);
    EXPECT_EQ(z->aabb->minx, kInf);
    EXPECT_EQ(z->aabb->maxx, -kInf);
}

TEST(KI_Body, PositionWriteCascadesAndWakes) {
    World w;
    auto b = body();
    auto c1 = circle(1), c2 = circle(2, 3, 0);
    auto p = kitetest::box(1);
    for (auto* s : std::initializer_list<kite::shape::Shape*>{c1.get(), c2.get(), p.get()}) (void)b->get_shapes()->push(s);
    w.add(b.get());
    KI_Body* z = b->ki_inner;
    z->aabb_validate();
    z->validate_worldCOM();
    p->ki_inner_zn->validate_gaxi();
    World::sleep(b.get());
    ASSERT_TRUE(z->component->sleeping);

    auto pos = b->get_position();
    pos->set_x(5);
    EXPECT_TRUE(p->ki_inner_zn->zip_gverts && p->ki_inner_zn->zip_gaxi);
    for (auto* s : {c1->ki_inner, c2->ki_inner, p->ki_inner}) EXPECT_TRUE(s->zip_worldCOM && s->zip_aabb);
    EXPECT_TRUE(z->zip_worldCOM && z->zip_aabb);
    EXPECT_FALSE(z->component->sleeping);
    EXPECT_TRUE(w->live.has(z));
    EXPECT_EQ(z->posx, 5);

    z->aabb_validate();
    World::sleep(b.get());
    pos->set_x(5);  // same value: nothing
    EXPECT_FALSE(z->zip_aabb);
    EXPECT_TRUE(z->component->sleeping);
    EXPECT_EQ(pos->get_x(), 5);

    // A shape change wakes the sleeping body through the mass cascade.
    c2->ki_inner_zn->radius = 3;
    c2->ki_inner_zn->invalidate_radius();
    EXPECT_TRUE(z->zip_mass && z->zip_inertia && z->zip_localCOM);
    EXPECT_FALSE(z->component->sleeping);
}

TEST(KI_Body, WorldBodyIsImmovableAndReadOnly) {
    World w;
    KI_Body* z = w->__static->ki_inner;
    EXPECT_TRUE(z->world);
    EXPECT_EQ(z->cbTypes.length, 0);
    EXPECT_EQ(z->mass, 0);
    EXPECT_THROW((void)w->__static->get_shapes()->push(circle(1).get()), runtime::Exception);
    auto pos = w->__static->get_position();
    EXPECT_TRUE(pos->ki_inner->_immutable);
    pos->set_x(4);  // the view changes only until its next read
    EXPECT_EQ(z->posx, 0);
}

TEST(KI_Body, MovingAShapeBetweenBodies) {
    auto a = body(), b = body();
    auto s = circle(1);
    (void)a->get_shapes()->push(s.get());
    EXPECT_FALSE(a->get_shapes()->push(s.get()));  // already there
    EXPECT_EQ(a->get_shapes()->get_length(), 1);
    (void)b->get_shapes()->push(s.get());
    EXPECT_EQ(a->get_shapes()->get_length(), 0);
    EXPECT_EQ(b->get_shapes()->get_length(), 1);
    EXPECT_EQ(s->ki_inner->body, b->ki_inner);
}

TEST(KI_Body, LeavingRetiresSharedArbiters) {
    World w;
    auto a = body(), b = body(), c = body();
    for (auto* x : {a.get(), b.get(), c.get()}) w.add(x);
    kite_impl::dynamics::KI_Arbiter ab, ac;
    ab.b1 = a->ki_inner, ab.b2 = b->ki_inner, ab.active = true;
    ac.b1 = c->ki_inner, ac.b2 = a->ki_inner, ac.active = true;
    for (auto* arb : {&ab, &ac}) {
        arb->b1->arbiters.add(arb);
        arb->b2->arbiters.add(arb);
    }
    (void)w->wrap_bodies->remove(a.get());
    EXPECT_EQ(b->ki_inner->arbiters.length, 0);
    EXPECT_EQ(c->ki_inner->arbiters.length, 0);
    EXPECT_TRUE(ab.cleared && !ab.active && ac.cleared);
    EXPECT_TRUE(w->f_arbiters.modified);
    EXPECT_EQ(a->ki_inner->space, nullptr);
    EXPECT_EQ(a->ki_inner->component, nullptr);
}

TEST(KI_Body, AtRestIsStrict) {
    World w;
    auto b = body(), s = body(BodyType::get_STATIC());
    w.add(b.get());
    w.add(s.get());
    KI_Body* z = b->ki_inner;
    z->aabb_validate();
    z->pre_posx = z->pre_posy = z->pre_rot = 0;
    z->velx = kite::Config::linearSleepThreshold;  // exactly the threshold: not moving
    w->stamp = 100;
    z->component->waket = 0;
    EXPECT_TRUE(z->atRest(1.0 / 60));
    z->velx = 0.3;
    EXPECT_FALSE(z->atRest(1.0 / 60));
    EXPECT_EQ(z->component->waket, 100);
    s->ki_inner->component->sleeping = true;
    EXPECT_TRUE(s->ki_inner->atRest(1.0 / 60));
}

TEST(KI_Body, ZeroMassDynamicBodyInASpaceCannotMove) {
    World w;
    auto b = body();
    (void)b->get_shapes()->push(circle(0).get());
    w.add(b.get());
    KI_Body* z = b->ki_inner;
    z->validate_mass();
    z->validate_inertia();
    EXPECT_EQ(z->mass, kInf);
    EXPECT_EQ(z->imass, 0);
    EXPECT_EQ(z->iinertia, 0);
    z->velx = 1;
    z->velx += 10 * z->imass;  // an impulse on it changes nothing, and nothing turns NaN
    EXPECT_EQ(z->velx, 1);
}
