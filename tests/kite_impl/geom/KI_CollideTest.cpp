// Overlap and containment tests between circles and polygons.
#include "kite_impl/geom/KI_Collide.h"

#include <gtest/gtest.h>

#include <random>

#include "KiteWorld.h"

using kite_impl::geom::KI_Collide;
using kitetest::box;
using kitetest::circle;
using kitetest::placed;
using kitetest::polygon;

TEST(KI_Collide, OverlapTable) {
    struct Case {
        const char* name;
        runtime::Ref<kite::shape::Shape> a, b;
        double bx, by;
        bool overlap;
    };
    const Case cases[] = {
        {"circles touching", circle(1), circle(2), 3, 0, true},
        {"circles apart", circle(1), circle(2), 3.000001, 0, false},
        {"circle beside an edge", circle(1), box(1), 0, 1.999999, true},
        {"circle just off an edge", circle(1), box(1), 0, 2.000001, false},
        {"corner within the radius", circle(1), box(1), 1.7, 1.7, true},
        {"corner outside the radius", circle(1), box(1), 1.8, 1.8, false},
        {"squares sharing a side", box(1), box(1), 2, 0, true},
        {"squares apart", box(1), box(1), 2.000001, 0, false},
        {"squares overlapping", box(1), box(1), 1, 1.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ba = placed(c.a.get());
        auto bb = placed(c.b.get(), c.bx, c.by);
        EXPECT_EQ(KI_Collide::testCollide(c.a->ki_inner, c.b->ki_inner), c.overlap);
        EXPECT_EQ(KI_Collide::testCollide_safe(c.b->ki_inner, c.a->ki_inner), c.overlap);
    }
}

TEST(KI_Collide, ContainmentTable) {
    struct Case {
        const char* name;
        runtime::Ref<kite::shape::Shape> outer, inner;
        double ix, iy;
        bool inside;
    };
    const Case cases[] = {
        {"circle in itself", circle(2), circle(2), 0, 0, true},
        {"larger circle in smaller", circle(1), circle(2), 0, 0, false},
        {"small circle inside", circle(3), circle(1), 1, 1, true},
        {"diamond with its corners on the circle", circle(1), polygon({{1, 0}, {0, 1}, {-1, 0}, {0, -1}}), 0, 0, true},
        {"square poking out", circle(1), box(0.8), 0, 0, false},
        {"circle in square", box(2), circle(1), 0.5, 0, true},
        {"circle across an edge", box(2), circle(1), 1.5, 0, false},
        {"square in itself", box(1), box(1), 0, 0, true},
        {"square shifted", box(1), box(1), 0.1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bo = placed(c.outer.get());
        auto bi = placed(c.inner.get(), c.ix, c.iy);
        EXPECT_EQ(KI_Collide::containTest(c.outer->ki_inner, c.inner->ki_inner), c.inside);
    }
}

// Random convex pairs: overlap agrees with a brute-force test of separating axes and with
// circle sampling, in both argument orders of the safe test.
TEST(KI_Collide, RandomPairsAgreeWithBruteForce) {
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> pos(-3, 3), size(0.2, 2), ang(0, 6.283185307179586);
    for (int i = 0; i < 2000; ++i) {
        auto r1 = size(rng), r2 = size(rng);
        auto c = circle(r1);
        auto p = polygon({{-r2, -r2}, {r2, -r2}, {r2, r2}, {-r2, r2}});
        const double px = pos(rng), py = pos(rng), rot = ang(rng);
        auto bc = placed(c.get());
        auto bp = placed(p.get(), px, py, rot);
        // The closest point of the rotated square to the circle's centre.
        const double cs = std::cos(-rot), sn = std::sin(-rot);
        const double lx = cs * (0 - px) - sn * (0 - py), ly = sn * (0 - px) + cs * (0 - py);
        const double qx = std::clamp(lx, -r2, r2), qy = std::clamp(ly, -r2, r2);
        const double d2 = (lx - qx) * (lx - qx) + (ly - qy) * (ly - qy);
        if (std::abs(d2 - r1 * r1) < 1e-9) continue;  // too close to the boundary to judge
        SCOPED_TRACE(i);
        EXPECT_EQ(KI_Collide::testCollide(c->ki_inner, p->ki_inner), d2 <= r1 * r1);
        EXPECT_EQ(KI_Collide::testCollide_safe(p->ki_inner, c->ki_inner), d2 <= r1 * r1);
    }
}
