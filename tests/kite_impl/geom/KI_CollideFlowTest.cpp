// Fluid overlap: area and centroid of the region common to two shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "KiteWorld.h"
#include "kite_impl/dynamics/KI_FluidArbiter.h"
#include "kite_impl/geom/KI_Collide.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/shape/KI_Edge.h"

using kite_impl::dynamics::KI_FluidArbiter;
using kite_impl::geom::KI_Collide;
using kitetest::box;
using kitetest::circle;
using kitetest::placed;
using kitetest::polygon;

namespace {

// Area and centroid of the common region by sampling a fine grid over the first shape's box.
struct Sampled {
    double area = 0, cx = 0, cy = 0;
};

bool flowInside(const kite::shape::Shape* s, double x, double y) {
    const auto* z = s->ki_inner;
    if (z->type == 0) {
        const double dx = x - z->worldCOMx, dy = y - z->worldCOMy;
        return dx * dx + dy * dy <= z->circle->radius * z->circle->radius;
    }
    for (auto* n = z->polygon->edges.head; n; n = n->next)
        if (n->elt->gnormx * x + n->elt->gnormy * y > n->elt->gprojection) return false;
    return true;
}

Sampled sample(const kite::shape::Shape* a, const kite::shape::Shape* b) {
    const auto& bx = *a->ki_inner->aabb;
    const int N = 600;
    const double hx = (bx.maxx - bx.minx) / N, hy = (bx.maxy - bx.miny) / N;
    Sampled s;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            const double x = bx.minx + (i + 0.5) * hx, y = bx.miny + (j + 0.5) * hy;
            if (!flowInside(a, x, y) || !flowInside(b, x, y)) continue;
            s.area += hx * hy;
            s.cx += x * hx * hy;
            s.cy += y * hx * hy;
        }
    if (s.area > 0) s.cx /= s.area, s.cy /= s.area;
    return s;
}

}  // namespace

TEST(KI_CollideFlow, ExactCases) {
    const double pi = std::numbers::pi;
    struct Case {
        const char* name;
        runtime::Ref<kite::shape::Shape> a, b;
        double bx, by;
        bool overlap;
        double area, cx, cy;
    };
    const Case cases[] = {
        {"small circle in a large one", circle(3), circle(1), 1, 0.5, true, pi, 1, 0.5},
        {"same centres", circle(1), circle(2), 0, 0, true, pi, 0, 0},
        {"lens", circle(1), circle(1), 1, 0, true, 2 * pi / 3 - std::sqrt(3.0) / 2, 0.5, 0},
        {"touching circles", circle(1), circle(1), 2, 0, false, 0, 0, 0},
        {"circles apart", circle(1), circle(1), 3, 0, false, 0, 0, 0},
        {"square in a square", box(2), box(0.5), 1, -1, true, 1, 1, -1},
        {"half-shared squares", box(1), box(1), 1, 0, true, 2, 0.5, 0},
        {"plus sign", polygon({{-2, -0.5}, {2, -0.5}, {2, 0.5}, {-2, 0.5}}),
         polygon({{-0.5, -2}, {0.5, -2}, {0.5, 2}, {-0.5, 2}}), 0, 0, true, 1, 0, 0},
        {"circle deep in a polygon", circle(1), box(5), 1, 1, true, pi, 0, 0},
        {"polygon inside a circle", circle(5), box(1), 1, 1, true, 4, 1, 1},
        {"circle beyond a corner", circle(1), box(1), 2, 2, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ba = placed(c.a.get());
        auto bb = placed(c.b.get(), c.bx, c.by);
        KI_FluidArbiter arb;
        arb.overlap = -7;
        EXPECT_EQ(KI_Collide::flowCollide(c.a->ki_inner, c.b->ki_inner, &arb), c.overlap);
        if (!c.overlap) {
            EXPECT_EQ(arb.overlap, -7);  // left as it was
            continue;
        }
        EXPECT_NEAR(arb.overlap, c.area, 1e-12);
        EXPECT_NEAR(arb.centroidx, c.cx, 1e-12);
        EXPECT_NEAR(arb.centroidy, c.cy, 1e-12);
    }
}

TEST(KI_CollideFlow, CircleCuttingOneCornerGivesPolygonPartAndSegment) {
    auto c = circle(1);
    auto p = box(1);
    auto bc = placed(c.get(), 1.5, 1.5), bp = placed(p.get());  // the corner (1, 1) lies inside
    KI_FluidArbiter arb;
    ASSERT_TRUE(KI_Collide::flowCollide(c->ki_inner, p->ki_inner, &arb));
    const Sampled s = sample(c.get(), p.get());
    EXPECT_NEAR(arb.overlap, s.area, 2e-3);
    EXPECT_NEAR(arb.centroidx, s.cx, 5e-3);
    EXPECT_NEAR(arb.centroidy, s.cy, 5e-3);
    EXPECT_NEAR(arb.centroidx, arb.centroidy, 1e-12);  // symmetric about the diagonal
}

TEST(KI_CollideFlow, CutCornersAndRandomPairsMatchSampling) {
    std::mt19937 rng(30);
    std::uniform_real_distribution<double> pos(-2, 2), size(0.4, 1.6), ang(0, 6.283185307179586);
    int overlapping = 0;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const bool twoPolygons = i % 2 == 1;
        runtime::Ref<kite::shape::Shape> a = twoPolygons ? runtime::Ref<kite::shape::Shape>(box(size(rng)))
                                                         : runtime::Ref<kite::shape::Shape>(circle(size(rng)));
        auto b = box(size(rng));
        auto ba = placed(a.get());
        auto bb = placed(b.get(), pos(rng), pos(rng), ang(rng));
        KI_FluidArbiter arb;
        const bool hit = KI_Collide::flowCollide(a->ki_inner, b->ki_inner, &arb);
        const Sampled s = sample(a.get(), b.get());
        if (s.area < 1e-3) continue;  // slivers are below the sampling's resolution
        ++overlapping;
        ASSERT_TRUE(hit);
        EXPECT_NEAR(arb.overlap, s.area, 2e-3 + 2e-3 * s.area);
        EXPECT_NEAR(arb.centroidx, s.cx, 1e-2);
        EXPECT_NEAR(arb.centroidy, s.cy, 1e-2);
    }
    EXPECT_GT(overlapping, 10);
}
