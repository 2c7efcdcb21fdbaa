#include "kite/space/Space.h"

#include <gtest/gtest.h>

#include "KiteWorld.h"
#include "kite/geom/Ray.h"
#include "kite/geom/RayResult.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/BodyList.h"
#include "kite/space/Broadphase.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_DynAABBPhase.h"
#include "kite_impl/space/KI_Space.h"
#include "kite_impl/space/KI_SweepPhase.h"

using kite::geom::Vec2;
using kite::space::Space;
using runtime::make;

TEST(Space, GravityIsCopiedAndItsViewWakesBodies) {
    auto weak = Vec2::get(0, 600, true);
    auto s = make<Space>(weak.get());
    EXPECT_EQ(weak->ki_inner, nullptr);
    EXPECT_EQ(s->get_gravity()->toString(), "{ x: 0 y: 600 }");
    EXPECT_EQ(s->get_gravity().get(), s->get_gravity().get());
    EXPECT_NE(dynamic_cast<kite_impl::space::KI_DynAABBPhase*>(s->ki_inner->bphase.get()), nullptr);

    auto mine = Vec2::get(1, 2);
    auto t = make<Space>(mine.get(), kite::space::Broadphase::get_SWEEP_AND_PRUNE().get());
    mine->set_x(50);  // not kept by the space
    EXPECT_EQ(t->get_gravity()->toString(), "{ x: 1 y: 2 }");
    EXPECT_NE(dynamic_cast<kite_impl::space::KI_SweepPhase*>(t->ki_inner->bphase.get()), nullptr);
    EXPECT_EQ(make<Space>()->get_gravity()->toString(), "{ x: 0 y: 0 }");

    auto b = kitetest::body();
    (void)b->get_shapes()->add(kitetest::circle(1).get());
    b->set_space(t.get());
    kitetest::World::sleep(b.get());
    auto g = t->get_gravity();
    g->set_y(2);  // unchanged: nothing happens
    EXPECT_TRUE(b->ki_inner->component->sleeping);
    g->set_y(600);
    EXPECT_EQ(t->ki_inner->gravityy, 600);
    EXPECT_FALSE(b->ki_inner->component->sleeping);
}

TEST(Space, QueriesThroughThePublicInterface) {
    auto s = make<Space>();
    auto b = kitetest::body(nullptr, 10, 0);
    auto c = kitetest::circle(2);
    (void)b->get_shapes()->add(c.get());
    b->set_space(s.get());

    auto found = s->bodiesInCircle(Vec2::get(0, 0, true).get(), 9);
    ASSERT_EQ(found->get_length(), 1);
    EXPECT_EQ(found->at(0).get(), b.get());
    auto out = make<kite::phys::BodyList>();
    auto pos = Vec2::get(100, 100, true);
    EXPECT_EQ(s->bodiesInCircle(pos.get(), 1, false, nullptr, out.get()).get(), out.get());
    EXPECT_EQ(out->get_length(), 0);
    EXPECT_EQ(pos->ki_inner, nullptr);

    auto ray = make<kite::geom::Ray>(Vec2::get(0, 0, true).get(), Vec2::get(1, 0, true).get());
    auto hit = s->rayCast(ray.get());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->toString(), "{ shape: Circle#" + std::to_string(c->get_id()) + " distance: 8 ?inner: false }");
    hit->dispose();
    ray->get_direction()->set_angle(3.141592653589793);  // turned away: nothing
    EXPECT_EQ(s->rayCast(ray.get()), nullptr);
}
