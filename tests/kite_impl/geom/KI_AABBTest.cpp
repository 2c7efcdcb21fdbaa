#include "kite_impl/geom/KI_AABB.h"

#include <gtest/gtest.h>

#include "KiteHooks.h"

#include "kite/geom/AABB.h"
#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_Mat23.h"
#include "kite_impl/geom/KI_MatMN.h"
#include "kite_impl/geom/KI_Vec2.h"

using kite_impl::geom::KI_AABB;

TEST(KI_AABB, CornerViewsFollowAndMoveTheBox) {
    kitetest::Hooks hooks;
    auto pub = runtime::make<kite::geom::AABB>(1, 2, 3, 4);
    KI_AABB* box = pub->ki_inner;
    EXPECT_EQ(box->outer, pub.get());
    EXPECT_EQ(box->toString(), "{ x: 1 y: 2 w: 3 h: 4 }");
    int boxValidates = 0, boxInvalidates = 0;
    box->_validate = hooks([&] { ++boxValidates; });
    box->_invalidate = hooks([&](KI_AABB* b) {
        EXPECT_EQ(b, box);
        ++boxInvalidates;
    });
    kite::geom::Vec2* max = box->getmax();
    EXPECT_EQ(box->getmax(), max);
    EXPECT_TRUE(max->ki_inner->_inuse);
    box->maxx = 10;  // the owner changes the box; the view reads the new corner
    EXPECT_EQ(max->get_x(), 10);
    EXPECT_EQ(boxValidates, 1);
    max->set_y(6);  // same value: nothing moves
    EXPECT_EQ(boxInvalidates, 0);
    max->set_y(9);
    EXPECT_EQ(box->maxy, 9);
    EXPECT_EQ(boxInvalidates, 1);
    kite::geom::Vec2* min = box->getmin();
    min->set_x(-1);
    EXPECT_EQ(box->minx, -1);

    runtime::Ref<kite::geom::Vec2> keep(max);
    pub = nullptr;  // the public box gives its record back; the corner view outlives it safely
    EXPECT_EQ(KI_AABB::ki_pool, box);
    EXPECT_EQ(box->wrap_max, nullptr);
    EXPECT_EQ(keep->get_x(), 10);
    EXPECT_THROW(KI_AABB::free(box), runtime::Exception);
    KI_AABB* reused = KI_AABB::get(0, 0, 1, 1);
    EXPECT_EQ(reused, box);
    keep->set_x(50);
    EXPECT_EQ(reused->maxx, 1);
    KI_AABB::free(reused);
}

TEST(KI_AABB, ImmutableBoxesOverlapAndPerimeter) {
    KI_AABB* fixed = KI_AABB::get(0, 0, 3, 2);
    fixed->_immutable = true;
    kite::geom::Vec2* corner = fixed->getmin();
    EXPECT_TRUE(corner->ki_inner->_immutable);
    EXPECT_EQ(corner->ki_inner->_invalidate, nullptr);
    EXPECT_EQ(fixed->perimeter(), 10);
    KI_AABB* touching = KI_AABB::get(3, 0, 5, 1);
    KI_AABB* apart = KI_AABB::get(3.5, 0, 5, 1);
    EXPECT_TRUE(KI_AABB::overlap(*fixed, *touching));
    EXPECT_FALSE(KI_AABB::overlap(*fixed, *apart));
    KI_AABB::combine(*fixed, *apart, *touching);
    EXPECT_EQ(touching->toString(), "{ x: 0 y: 0 w: 5 h: 2 }");
    for (KI_AABB* b : {fixed, touching, apart}) KI_AABB::free(b);
}

TEST(KI_Mat23, PoolAndMatMN) {
    using kite_impl::geom::KI_Mat23;
    KI_Mat23* fresh = KI_Mat23::get();
    EXPECT_EQ(fresh->a, 0);
    EXPECT_EQ(fresh->d, 0);
    fresh->a = 2;
    fresh->ty = 5;
    fresh->next = KI_Mat23::ki_pool;
    KI_Mat23::ki_pool = fresh;
    KI_Mat23* pooled = KI_Mat23::get();
    EXPECT_EQ(pooled, fresh);
    EXPECT_EQ(pooled->a, 2);
    EXPECT_EQ(pooled->ty, 5);
    EXPECT_EQ(pooled->next, nullptr);
    delete pooled;

    kite_impl::geom::KI_MatMN m(2, 3);
    EXPECT_EQ(m.x, std::vector<double>(6, 0.0));
    EXPECT_TRUE(kite_impl::geom::KI_MatMN(0, 5).x.empty());
}
