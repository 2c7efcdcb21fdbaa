#include "kite/space/Space.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "KiteWorld.h"
#include "kite/geom/Ray.h"
#include "kite/geom/RayResult.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/BodyList.h"
#include "kite/space/Broadphase.h"
#include "kite/shape/Shape.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/space/KI_AABBNode.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_DynAABBPhase.h"
#include "kite_impl/space/KI_Space.h"
#include "kite_impl/space/KI_SweepPhase.h"
#include "runtime/Weak.h"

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

namespace {

bool finiteBox(const kite_impl::geom::KI_AABB& b) {
    return std::isfinite(b.minx) && std::isfinite(b.miny) && std::isfinite(b.maxx) && std::isfinite(b.maxy);
}

// Every box of both trees of a tree phase is finite (a NaN leaf spreads into its parents).
void expectFiniteTrees(kite_impl::space::KI_DynAABBPhase* phase) {
    for (auto* tree : {&phase->stree, &phase->dtree}) {
        std::vector<kite_impl::space::KI_AABBNode*> stack;
        if (tree->root) stack.push_back(tree->root);
        while (!stack.empty()) {
            auto* n = stack.back();
            stack.pop_back();
            EXPECT_TRUE(finiteBox(*n->aabb)) << n->aabb->toString();
            if (n->child1) {
                stack.push_back(n->child1);
                stack.push_back(n->child2);
            }
        }
    }
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

}  // namespace

// Bodies at NaN and at 1e300 join a world with ground and a falling ball, in either broad phase:
// the ball still lands, the queries still see the ground, the NaN body is reported once and kept
// out until it has a finite place again.
TEST(Space, NonFiniteBodiesStayOutOfTheBroadPhase) {
    using kite::phys::BodyType;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (bool sweep : {false, true}) {
        SCOPED_TRACE(sweep ? "sweep and prune" : "dynamic tree");
        auto s = make<Space>(Vec2::get(0, 600, true).get(),
                             sweep ? kite::space::Broadphase::get_SWEEP_AND_PRUNE().get() : nullptr);
        auto ground = kitetest::body(BodyType::get_STATIC(), 0, 100);
        (void)ground->get_shapes()->add(kitetest::box(50).get());
        ground->set_space(s.get());
        auto ball = kitetest::body(nullptr, 0, 0);
        (void)ball->get_shapes()->add(kitetest::circle(5).get());
        ball->set_space(s.get());

        testing::internal::CaptureStderr();
        auto bad = kitetest::body(BodyType::get_STATIC(), nan, 0);
        (void)bad->get_shapes()->add(kitetest::box(10).get());
        bad->set_space(s.get());
        auto far = kitetest::body(BodyType::get_STATIC(), 1e300, 0);
        (void)far->get_shapes()->add(kitetest::box(10).get());
        far->set_space(s.get());
        auto farther = kitetest::body(nullptr, -1e300, 1e300);
        (void)farther->get_shapes()->add(kitetest::circle(10).get());
        farther->set_space(s.get());
        auto lost = kitetest::body(nullptr, 0, nan);
        (void)lost->get_shapes()->add(kitetest::circle(3).get());
        lost->set_space(s.get());
        for (int i = 0; i < 90; ++i) s->step(1.0 / 60);
        const std::string log = testing::internal::GetCapturedStderr();

        EXPECT_NEAR(ball->get_position()->get_y(), 45, 1.0);
        auto found = s->bodiesInCircle(Vec2::get(0, 100, true).get(), 1);
        ASSERT_EQ(found->get_length(), 1);
        EXPECT_EQ(found->at(0).get(), ground.get());
        auto ray = make<kite::geom::Ray>(Vec2::get(30, -100, true).get(), Vec2::get(0, 1, true).get());
        auto hit = s->rayCast(ray.get());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->get_distance(), 150);
        hit->dispose();
        auto sideways = make<kite::geom::Ray>(Vec2::get(-100, 100, true).get(), Vec2::get(1, 0, true).get());
        hit = s->rayCast(sideways.get());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->get_distance(), 50);
        hit->dispose();
        if (!sweep) expectFiniteTrees(s->ki_inner->bphase->dynab);
        EXPECT_EQ(occurrences(log, "not finite"), 2u) << log;

        // Given a finite place again, the body is found again; removing works in either state.
        auto* z = lost->ki_inner;  // its angle went NaN with its place; no public setter mends it
        z->rot = z->angvel = 0;
        z->zip_axis = true;
        lost->get_position()->setxy(200, 0);
        found = s->bodiesInCircle(Vec2::get(200, 0, true).get(), 1);
        ASSERT_EQ(found->get_length(), 1);
        EXPECT_EQ(found->at(0).get(), lost.get());
        lost->set_space(nullptr);
        bad->set_space(nullptr);
        s->step(1.0 / 60);
        s->clear();
    }
}

// A ray result that is never disposed is freed with its last reference, and lets its shape,
// body and space go with it.
TEST(Space, ADroppedRayResultFreesItself) {
    runtime::Weak<kite::shape::Shape> shape;
    runtime::Weak<Space> space;
    runtime::Weak<kite::geom::RayResult> result;
    {
        auto s = make<Space>();
        auto b = kitetest::body(nullptr, 10, 0);
        auto c = kitetest::circle(2);
        (void)b->get_shapes()->add(c.get());
        b->set_space(s.get());
        auto ray = make<kite::geom::Ray>(Vec2::get(0, 0, true).get(), Vec2::get(1, 0, true).get());
        auto hit = s->rayCast(ray.get());
        ASSERT_NE(hit, nullptr);
        shape = c;
        space = s;
        result = hit;
        auto kept = s->rayCast(ray.get());  // disposed: back in the pool, reused by the next cast
        kept->dispose();
        auto again = s->rayCast(ray.get());
        EXPECT_EQ(again.get(), kept.get());
        EXPECT_EQ(again->get_shape().get(), c.get());
    }
    EXPECT_EQ(result.lock(), nullptr);
    EXPECT_EQ(shape.lock(), nullptr);
    EXPECT_EQ(space.lock(), nullptr);
}
