// Contact generation: manifolds of circle and polygon pairs, persistent contact identifiers and
// a randomised check that every normal and depth separate the shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "KiteWorld.h"
#include "kite/geom/Vec2List.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/geom/KI_Collide.h"
#include "kite_impl/shape/KI_Edge.h"
#include "kite_impl/shape/KI_Polygon.h"

using kite_impl::dynamics::KI_ColArbiter;
using kite_impl::dynamics::KI_Contact;
using kite_impl::geom::KI_Collide;
using kitetest::box;
using kitetest::circle;
using kitetest::placed;

namespace {

KI_Contact* contactWithHash(KI_ColArbiter& arb, int32_t h) {
    for (KI_Contact* c = arb.contacts.next; c; c = c->next)
        if (c->hash == h) return c;
    return nullptr;
}

// Moves a body and brings its shapes' world data up to date.
void moveBody(kite::phys::Body* b, double x, double y, double rot) {
    auto* z = b->ki_inner;
    z->posx = x;
    z->posy = y;
    z->rot = rot;
    z->zip_axis = true;
    for (auto* n = z->shapes.head; n; n = n->next) {
        auto* s = n->elt;
        if (s->type == 1) {
            s->polygon->invalidate_gverts();
            s->polygon->invalidate_gaxi();
            s->polygon->validate_gaxi();
        }
        s->invalidate_worldCOM();
        s->validate_worldCOM();
        s->aabb_validate();
    }
}

}  // namespace

TEST(KI_CollideContact, CirclePairs) {
    auto a = circle(1), b = circle(2);
    auto ba = placed(a.get()), bb = placed(b.get());
    KI_ColArbiter arb;
    for (bool rev : {false, true}) {  // coincident centres: normal (1, 0) whatever rev says
        SCOPED_TRACE(rev);
        ASSERT_TRUE(KI_Collide::contactCollide(a->ki_inner, b->ki_inner, &arb, rev));
        EXPECT_EQ(arb.nx, 1);
        EXPECT_EQ(arb.ny, 0);
        EXPECT_EQ(arb.contacts.next->dist, -3);
        EXPECT_EQ(arb.ptype, 2);
        EXPECT_EQ(arb.radius, 3);
    }
    moveBody(bb.get(), 3, 0, 0);  // exactly touching
    ASSERT_TRUE(KI_Collide::contactCollide(a->ki_inner, b->ki_inner, &arb, false));
    EXPECT_NEAR(arb.contacts.next->dist, 0, 1e-15);
    EXPECT_EQ(arb.contacts.length, 1);
    EXPECT_FALSE(arb.contacts.next->fresh);
    moveBody(bb.get(), 3.001, 0, 0);
    EXPECT_FALSE(KI_Collide::contactCollide(a->ki_inner, b->ki_inner, &arb, false));
    moveBody(bb.get(), 2, 0, 0);
    a->ki_inner_zn->localCOMx = 0.25;  // distinct anchors, swapped by rev
    b->ki_inner_zn->localCOMx = -0.5;
    ASSERT_TRUE(KI_Collide::contactCollide(a->ki_inner, b->ki_inner, &arb, true));
    EXPECT_EQ(arb.nx, -1);
    EXPECT_EQ(arb.contacts.next->inner->lr1x, -0.5);
    EXPECT_EQ(arb.contacts.next->inner->lr2x, 0.25);
}

TEST(KI_CollideContact, CircleAgainstFaceAndCorner) {
    auto c = circle(1);
    auto p = box(1);
    auto bc = placed(c.get()), bp = placed(p.get(), 0, 1.5);
    KI_ColArbiter arb;
    ASSERT_TRUE(KI_Collide::contactCollide(c->ki_inner, p->ki_inner, &arb, false));
    EXPECT_EQ(arb.__ref_vertex, 0);
    EXPECT_EQ(arb.ptype, 1);
    EXPECT_TRUE(arb.rev);
    EXPECT_NEAR(arb.ny, 1, 1e-15);  // from the circle toward the box
    EXPECT_NEAR(arb.contacts.next->dist, -0.5, 1e-15);
    EXPECT_NEAR(arb.contacts.next->py, 0.75, 1e-15);
    ASSERT_TRUE(KI_Collide::contactCollide(c->ki_inner, p->ki_inner, &arb, true));
    EXPECT_EQ(arb.ptype, 0);
    EXPECT_NEAR(arb.ny, -1, 1e-15);

    moveBody(bp.get(), 1.6, 1.6, 0);  // the box's corner (0.6, 0.6) lies in the circle
    ASSERT_TRUE(KI_Collide::contactCollide(c->ki_inner, p->ki_inner, &arb, false));
    EXPECT_EQ(arb.ptype, 2);
    EXPECT_TRUE(arb.__ref_vertex == -1 || arb.__ref_vertex == 1);
    EXPECT_NEAR(arb.nx, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(arb.contacts.next->inner->lr2x, -1, 1e-12);  // the corner in its body's frame
    moveBody(bp.get(), 1.8, 1.8, 0);
    EXPECT_FALSE(KI_Collide::contactCollide(c->ki_inner, p->ki_inner, &arb, false));
}

TEST(KI_CollideContact, BoxOnBoxKeepsItsTwoContacts) {
    auto lower = box(1), upper = box(1);
    auto bl = placed(lower.get()), bu = placed(upper.get(), 0, 2);
    KI_ColArbiter arb;
    EXPECT_FALSE(KI_Collide::contactCollide(lower->ki_inner, upper->ki_inner, &arb, false));  // shared side
    EXPECT_EQ(arb.contacts.length, 0);
    moveBody(bu.get(), 0.5, 1.9, 0);
    arb.stamp = 7;
    ASSERT_TRUE(KI_Collide::contactCollide(lower->ki_inner, upper->ki_inner, &arb, false));
    ASSERT_EQ(arb.contacts.length, 2);
    KI_Contact* c0 = contactWithHash(arb, 0);
    KI_Contact* c1 = contactWithHash(arb, 1);
    ASSERT_TRUE(c0 && c1);
    EXPECT_TRUE(c0->fresh && c1->fresh);
    EXPECT_NEAR(c0->dist, -0.1, 1e-12);
    EXPECT_NEAR(c1->dist, -0.1, 1e-12);
    EXPECT_EQ(c0->stamp, 7);
    EXPECT_EQ(arb.ptype, 0);  // an edge of the first box is the reference (ties go to it)
    EXPECT_NEAR(arb.ny, 1, 1e-12);
    c0->inner->jnAcc = 3;
    arb.stamp = 8;
    ASSERT_TRUE(KI_Collide::contactCollide(lower->ki_inner, upper->ki_inner, &arb, false));
    EXPECT_EQ(contactWithHash(arb, 0), c0);
    EXPECT_FALSE(c0->fresh);
    EXPECT_EQ(c0->inner->jnAcc, 3);
    EXPECT_EQ(arb.contacts.length, 2);
    // Tilted: one clipped point penetrates, the other is still apart.
    moveBody(bu.get(), 0.5, 2.3, 0.4);
    ASSERT_TRUE(KI_Collide::contactCollide(lower->ki_inner, upper->ki_inner, &arb, false));
    const bool oneApart = contactWithHash(arb, 0)->posOnly != contactWithHash(arb, 1)->posOnly;
    EXPECT_TRUE(oneApart);
    for (int h : {0, 1}) EXPECT_EQ(contactWithHash(arb, h)->posOnly, contactWithHash(arb, h)->dist > 0);
}

// The block of world sides a polygon keeps beside its rings says what the rings say.
bool sidesMatchRings(const kite_impl::shape::KI_Polygon* z) {
    if (z->sideCount_ != z->gverts->length || z->sideEdges_ != z->edges.length) return false;
    int32_t i = 0;
    for (const auto* g = z->gverts->next; g; g = g->next, ++i)
        if (z->sides_[i].x != g->x || z->sides_[i].y != g->y) return false;
    i = 0;
    for (const auto* n = z->edges.head; n; n = n->next, ++i) {
        const auto& w = z->sides_[i];
        if (w.edge != n->elt || w.gnormx != n->elt->gnormx || w.gnormy != n->elt->gnormy ||
            w.gprojection != n->elt->gprojection)
            return false;
    }
    return true;
}

// The contact test reads a polygon's world outline from that block: every change of the outline
// must reach it, or the test collides with the old shape.
TEST(KI_CollideContact, FollowsChangedOutlines) {
    auto c = circle(0.5);
    auto tri = kitetest::polygon({{-1, -1}, {1, -1}, {1, 1}});
    auto cw = kitetest::polygon({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});              // turned round when validated
    auto twice = kitetest::polygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, 1}});  // spliced
    auto bc = placed(c.get(), -1.3, 1.3), bt = placed(tri.get()), bcw = placed(cw.get()), bw = placed(twice.get());
    struct Case {
        const char* what;
        kite::shape::Polygon* poly;
        double cornerx;  // of the corner nearest the circle, on the diagonal; 0 when apart
    };
    const Case cases[] = {
        {"triangle", tri.get(), 0},
        {"corner (-1.2, 1.2) pushed", tri.get(), -1.2},
        {"clockwise box", cw.get(), -1},
        {"repeated corner spliced out", twice.get(), -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        kite_impl::shape::KI_Polygon* z = k.poly->ki_inner->polygon;
        if (k.poly == tri.get() && k.cornerx != 0)
            (void)k.poly->get_localVerts()->push(runtime::make<kite::geom::Vec2>(k.cornerx, -k.cornerx).get());
        z->splice_collinear();
        z->validate_gaxi();
        EXPECT_TRUE(sidesMatchRings(z));
        KI_ColArbiter arb;
        const bool touching = k.cornerx != 0;
        EXPECT_EQ(KI_Collide::testCollide(c->ki_inner, z), touching);
        ASSERT_EQ(KI_Collide::contactCollide(c->ki_inner, z, &arb, false), touching);
        if (!touching) continue;
        EXPECT_EQ(arb.ptype, 2);  // the corner
        EXPECT_NEAR(arb.nx, std::sqrt(0.5), 1e-12);
        EXPECT_NEAR(arb.ny, -std::sqrt(0.5), 1e-12);
        EXPECT_NEAR(arb.contacts.next->dist, (k.cornerx + 1.3) * std::sqrt(2.0) - 0.5, 1e-12);
    }
}

// 100,000 random pairs: no NaN, and moving the second shape by the deepest penetration along the
// normal leaves the two apart.
TEST(KI_CollideContact, NormalsAndDepthsSeparateRandomPairs) {
    std::mt19937 rng(100000);
    std::uniform_real_distribution<double> pos(-2.5, 2.5), ang(0, 6.283185307179586);
    auto c1 = circle(1), c2 = circle(0.7);
    auto p1 = box(1), p2 = kitetest::polygon({{-1.2, -0.4}, {1.0, -0.7}, {0.8, 0.9}, {-0.6, 1.1}});
    auto bc1 = placed(c1.get()), bc2 = placed(c2.get()), bp1 = placed(p1.get()), bp2 = placed(p2.get());
    struct Pair {
        kite::shape::Shape *a, *b;
        kite::phys::Body *ba, *bb;
    };
    const Pair pairs[] = {{c1.get(), c2.get(), bc1.get(), bc2.get()},
                          {c1.get(), p2.get(), bc1.get(), bp2.get()},
                          {p1.get(), p2.get(), bp1.get(), bp2.get()}};
    int touching = 0, failures = 0;
    for (int i = 0; i < 100000 && failures < 5; ++i) {
        const Pair& pr = pairs[i % 3];
        moveBody(pr.ba, 0, 0, ang(rng));
        const double bx = pos(rng), by = pos(rng), br = ang(rng);
        moveBody(pr.bb, bx, by, br);
        KI_ColArbiter arb;
        if (!KI_Collide::contactCollide(pr.a->ki_inner, pr.b->ki_inner, &arb, false)) continue;
        ++touching;
        double depth = 0;
        bool finite = std::isfinite(arb.nx) && std::isfinite(arb.ny);
        for (KI_Contact* c = arb.contacts.next; c; c = c->next) {
            finite = finite && std::isfinite(c->px) && std::isfinite(c->py) && std::isfinite(c->dist);
            depth = std::max(depth, -c->dist);
        }
        const double step = depth + 1e-7;
        moveBody(pr.bb, bx + arb.nx * step, by + arb.ny * step, br);
        const bool separated = !KI_Collide::testCollide(pr.a->ki_inner, pr.b->ki_inner);
        if (!finite || !separated) {
            ++failures;
            ADD_FAILURE() << "pair " << i % 3 << " at " << bx << "," << by << " rot " << br << " depth " << depth;
        }
    }
    EXPECT_GT(touching, 10000);
}
