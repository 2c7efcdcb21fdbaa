// Rays against boxes, circles and polygons, and the pooled results they hand back.
#include "kite_impl/geom/KI_Ray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "KiteWorld.h"
#include "kite/geom/RayResult.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/geom/KI_ConvexRayResult.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "runtime/Exception.h"

using kite_impl::geom::KI_AABB;
using kite_impl::geom::KI_Ray;
using kitetest::placed;

namespace {
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

struct TestRay {
    KI_Ray r;
    TestRay(double ox, double oy, double dx, double dy, double maxdist = kNoLimit) {
        r.origin->set_x(ox);
        r.origin->set_y(oy);
        r.direction->set_x(dx);
        r.direction->set_y(dy);
        r.maxdist = maxdist;
        r.validate_dir();
    }
};
}  // namespace

TEST(KI_Ray, BoxEntryDistances) {
    KI_AABB box;
    box.minx = 2, box.miny = -1, box.maxx = 4, box.maxy = 1;
    struct Case {
        const char* name;
        double ox, oy, dx, dy, maxdist, entry;
        bool line;
    };
    const Case cases[] = {
        {"inside", 3, 0, 1, 0, kNoLimit, 0, true},
        {"towards", 0, 0, 1, 0, kNoLimit, 2, true},
        {"away", 0, 0, -1, 0, kNoLimit, -1, true},
        {"beyond maxdist", 0, 0, 1, 0, 1.5, -1, true},
        {"down through the top", 3, 5, 0, -2, kNoLimit, 4, true},
        {"parallel outside", 0, 2, 1, 0, kNoLimit, -1, false},
        {"diagonal", 0, -3, 1, 1, kNoLimit, 2 * std::sqrt(2.0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestRay ray(c.ox, c.oy, c.dx, c.dy, c.maxdist);
        EXPECT_NEAR(ray.r.aabbsect(box), c.entry, 1e-12);
        EXPECT_EQ(ray.r.aabbtest(box), c.line);
    }
    TestRay axis(1, 2, 0, 3);
    KI_AABB* reach = axis.r.rayAABB();
    EXPECT_EQ(reach->toString(), "{ x: 1 y: 2 w: 0 h: Infinity }");
    KI_AABB::free(reach);
    TestRay finite(1, 2, -1, 0, 5);
    reach = finite.r.rayAABB();
    EXPECT_EQ(reach->toString(), "{ x: -4 y: 2 w: 5 h: 0 }");
    KI_AABB::free(reach);
}

TEST(KI_Ray, ZeroDirectionIsRefused) {
    KI_Ray r;
    r.zip_dir = true;  // as a new public ray leaves it: a (0, 0) direction is not a change
    EXPECT_THROW(r.validate_dir(), runtime::Exception);
}

TEST(KI_Ray, CircleHitsOutsideInsideAndLimits) {
    auto c = kitetest::circle(1);
    auto b = placed(c.get(), 5, 0);
    struct Case {
        const char* name;
        double ox;
        bool inner;
        double limit, maxdist;
        bool hit;
        double t, nx;
        bool innerFlag;
    };
    const Case cases[] = {
        {"from outside", 0, false, kNoLimit, kNoLimit, true, 4, -1, false},
        {"from inside, no inner hits", 5, false, kNoLimit, kNoLimit, false, 0, 0, false},
        {"from inside, inner hits", 5, true, kNoLimit, kNoLimit, true, 1, -1, true},
        {"exactly at the limit", 0, false, 4, kNoLimit, false, 0, 0, false},
        {"exactly at maxdist", 0, false, kNoLimit, 4, true, 4, -1, false},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        TestRay ray(cs.ox, 0, 1, 0, cs.maxdist);
        auto hit = ray.r.circlesect(c->ki_inner_zn, cs.inner, cs.limit);
        ASSERT_EQ(hit != nullptr, cs.hit);
        if (!hit) continue;
        EXPECT_DOUBLE_EQ(hit->get_distance(), cs.t);
        EXPECT_DOUBLE_EQ(hit->get_normal()->get_x(), cs.nx);
        EXPECT_EQ(hit->get_inner(), cs.innerFlag);
        EXPECT_EQ(hit->get_shape().get(), c.get());
        hit->dispose();
    }
}

TEST(KI_Ray, PolygonHitsAndResultsArePooled) {
    auto p = kitetest::box(1);
    auto b = placed(p.get(), 5, 0);
    TestRay ray(0, 0, 1, 0);
    auto hit = ray.r.polysect(p->ki_inner_zn, false, kNoLimit);
    ASSERT_NE(hit, nullptr);
    EXPECT_DOUBLE_EQ(hit->get_distance(), 4);
    EXPECT_DOUBLE_EQ(hit->get_normal()->get_x(), -1);
    EXPECT_TRUE(hit->get_normal()->ki_inner->_immutable);
    auto* record = hit->ki_inner;
    kite::geom::RayResult* wrapper = hit.get();
    hit->dispose();
    EXPECT_THROW(hit->dispose(), runtime::Exception);
    // Cast again: the same record and wrapper come back.
    EXPECT_EQ(ray.r.polysect(p->ki_inner_zn, false, 4), nullptr);  // exclusive limit
    auto again = ray.r.polysect(p->ki_inner_zn, false, 10);
    EXPECT_EQ(again.get(), wrapper);
    EXPECT_EQ(again->ki_inner, record);
    again->dispose();

    TestRay inside(5, 0, 0, 1);
    EXPECT_EQ(inside.r.polysect(p->ki_inner_zn, false, kNoLimit), nullptr);
    auto out = inside.r.polysect(p->ki_inner_zn, true, kNoLimit);
    ASSERT_NE(out, nullptr);
    EXPECT_DOUBLE_EQ(out->get_distance(), 1);
    EXPECT_DOUBLE_EQ(out->get_normal()->get_y(), -1);  // reversed: points back inside
    EXPECT_TRUE(out->get_inner());
    out->dispose();

    TestRay graze(0, 1, 1, 0);  // along the top side, meeting the left side at its end
    auto corner = graze.r.polysect(p->ki_inner_zn, false, kNoLimit);
    ASSERT_NE(corner, nullptr);
    EXPECT_DOUBLE_EQ(corner->get_distance(), 4);
    corner->dispose();
}
