// Area, inertia, centre, drag and sweep of circles and polygons, and the polygon's ring upkeep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "KiteWorld.h"
#include "kite/geom/Vec2List.h"
#include "kite_impl/geom/KI_Mat23.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/shape/KI_Edge.h"
#include "kite_impl/util/KI_MixVec2List.h"

using kite_impl::geom::KI_Vec2;
using kite_impl::shape::KI_Circle;
using kite_impl::shape::KI_Polygon;
using kitetest::body;
using kitetest::circle;
using kitetest::polygon;

namespace {

std::string ringText(const KI_Vec2* head) {
    std::string s;
    for (const KI_Vec2* v = head->next; v; v = v->next) s += v->toString();
    return s;
}

std::string viewText(const kite_impl::shape::KI_Polygon* p) { return p->wrap_lverts->toString(); }

// Each local vertex beside the world vertex and the edge at its place in the rings (the edge null
// while the polygon has none at that place).
struct Partners {
    KI_Vec2* world;
    kite_impl::shape::KI_Edge* edge;
};
std::map<KI_Vec2*, Partners> partners(const KI_Polygon* p) {
    std::map<KI_Vec2*, Partners> m;
    KI_Vec2* g = p->gverts->next;
    auto* e = p->edges.head;
    for (KI_Vec2* l = p->lverts->next; l; l = l->next) {
        m[l] = {g, e ? e->elt : nullptr};
        g = g ? g->next : nullptr;
        e = e ? e->next : nullptr;
    }
    return m;
}

// The rings and the edges keep in step after a change: as many world vertices as local ones, the
// edge count of the vertex count, every vertex that stayed with the world vertex and edge it had,
// and the side block, once settled, copying the rings.
void expectInStep(KI_Polygon* p, const std::map<KI_Vec2*, Partners>& before) {
    const int32_t n = p->lverts->length;
    ASSERT_EQ(p->gverts->length, n);
    const int32_t edges = n < 2 ? 0 : (n == 2 ? 2 : n);
    ASSERT_EQ(p->edgeCnt, edges);
    ASSERT_EQ(p->edges.length, edges);
    for (const auto& [l, now] : partners(p)) {
        auto it = before.find(l);
        if (it == before.end()) continue;
        EXPECT_EQ(now.world, it->second.world);
        // A lone vertex has none: the last two edges go together.
        if (it->second.edge && edges > 0) {
            EXPECT_EQ(now.edge, it->second.edge);
        }
    }
    p->settleSides();
    ASSERT_EQ(p->sideCount_, n);
    ASSERT_EQ(p->sideEdges_, edges);
    int32_t i = 0;
    auto* e = p->edges.head;
    for (KI_Vec2* g = p->gverts->next; g; g = g->next, ++i) {
        EXPECT_EQ(p->sides_[i].x, g->x);
        EXPECT_EQ(p->sides_[i].y, g->y);
        if (e) {
            EXPECT_EQ(p->sides_[i].edge, e->elt);
            e = e->next;
        }
    }
}

}  // namespace

// A pushed vertex gets a world vertex and an edge of its own at its place, whether it joins the
// ring at the end, after a splice or reversal, or at the head of a turned ring; the vertices already
// there keep theirs.
TEST(KI_Polygon, PushedVerticesJoinTheRingsInStep) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<double, double>> start;
        void (*before)(KI_Polygon*);  // run before the pushes
        std::initializer_list<std::pair<double, double>> pushes;
        const char* view;  // the vertex list afterwards, as the user reads it
    };
    const Case cases[] = {
        {"one by one from none", {}, [](KI_Polygon*) {}, {{0, 0}, {4, 0}, {4, 4}, {2, 6}, {0, 4}, {-1, 2}},
         "[{ x: 0 y: 0 },{ x: 4 y: 0 },{ x: 4 y: 4 },{ x: 2 y: 6 },{ x: 0 y: 4 },{ x: -1 y: 2 }]"},
        {"after a splice", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {4, 4}, {0, 4}}, [](KI_Polygon* p) { p->splice_collinear(); },
         {{-1, 3}, {-1, 1}}, "[{ x: 0 y: 0 },{ x: 4 y: 0 },{ x: 4 y: 4 },{ x: 0 y: 4 },{ x: -1 y: 3 },{ x: -1 y: 1 }]"},
        {"onto a turned ring", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, [](KI_Polygon* p) { p->validate_lverts(); },
         {{2, -1}, {1, -1}}, "[{ x: 0 y: 0 },{ x: 0 y: 4 },{ x: 4 y: 4 },{ x: 4 y: 0 },{ x: 2 y: -1 },{ x: 1 y: -1 }]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = polygon(c.start);
        KI_Polygon* p = s->ki_inner_zn;
        auto view = s->get_localVerts();
        c.before(p);
        for (auto [x, y] : c.pushes) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const auto before = partners(p);
            (void)view->push(kite::geom::Vec2::get(x, y).get());
            expectInStep(p, before);
        }
        EXPECT_EQ(view->toString(), c.view);
    }
}

// Every way the local vertex list changes, at every place it can act, on rings of none to five
// vertices read as given and turned round: each vertex that comes gets a world vertex and an edge
// at its place, each that goes takes its own along, the others keep theirs, and the user reads the
// list in the order the change gives. A vertex taken out is the caller's again: moving it tells the
// polygon nothing, before or after the polygon is gone.
TEST(KI_Polygon, EveryChangeOfTheVertexListKeepsTheRingsInStep) {
    enum Change { PUSH, UNSHIFT, INSERT, REMOVE, POP, SHIFT, SPLICE, CLEAR };
    const char* const names[] = {"push", "unshift", "insert", "remove", "pop", "shift", "splice", "clear"};
    using Point = std::pair<double, double>;
    const auto text = [](const std::vector<Point>& points) {
        std::string s = "[";
        for (const auto& [x, y] : points) s += (s.size() > 1 ? "," : "") + runtime::make<kite::geom::Vec2>(x, y)->toString();
        return s + "]";
    };
    for (int n = 0; n <= 5; ++n) {
        for (bool turned : {false, true}) {
            for (Change change : {PUSH, UNSHIFT, INSERT, REMOVE, POP, SHIFT, SPLICE, CLEAR}) {
                // Where the change acts: a ring index for an insertion or a splice, an index of the
                // user's order for a removal; one place for the rest.
                int places = 1;
                if (change == INSERT) places = n + 1;
                if (change == REMOVE || change == SPLICE) places = n;
                if ((change == POP || change == SHIFT) && n == 0) places = 0;
                if (change == SPLICE && n < 3) places = 0;
                for (int at = 0; at < places; ++at) {
                    SCOPED_TRACE(std::string(names[change]) + " at " + std::to_string(at) + " of " + std::to_string(n) +
                                 (turned ? ", turned" : ""));
                    // Corners of a pentagon, anticlockwise as given, or clockwise so that the
                    // polygon turns its ring round; a splice finds one of them twice.
                    std::vector<Point> given;
                    for (int i = 0; i < n; ++i) {
                        const double a = (turned ? -1 : 1) * i * 2 * std::numbers::pi / 5;
                        given.push_back({std::round(100 * std::cos(a)), std::round(100 * std::sin(a))});
                    }
                    std::vector<Point> start = given;
                    if (change == SPLICE) start.insert(start.begin() + at, given[at]);
                    std::vector<runtime::Ref<kite::geom::Vec2>> vs;
                    for (auto [x, y] : start) vs.push_back(runtime::make<kite::geom::Vec2>(x, y));
                    auto s = runtime::make<kite::shape::Polygon>(vs);
                    vs.clear();
                    KI_Polygon* p = s->ki_inner_zn;
                    auto view = s->get_localVerts();
                    if (turned && change != SPLICE) {
                        if (n >= 3) p->validate_lverts();
                        else p->reverse_vertices();
                        ASSERT_TRUE(p->reverse_flag);
                    }
                    const auto before = partners(p);
                    std::vector<Point> expected = given;
                    const Point added{-70, 20};
                    auto vertex = kite::geom::Vec2::get(added.first, added.second);
                    runtime::Ref<kite::geom::Vec2> taken;
                    switch (change) {
                        case PUSH:
                            EXPECT_TRUE(view->push(vertex.get()));
                            expected.push_back(added);
                            break;
                        case UNSHIFT:
                            EXPECT_TRUE(view->unshift(vertex.get()));
                            expected.insert(expected.begin(), added);
                            break;
                        case INSERT: {
                            // Linked into the ring at `at` and announced as the list announces
                            // what it takes in: the polygon finds the vertex's place itself.
                            p->lverts->insert(at == 0 ? nullptr : p->lverts->iterator_at(at - 1), vertex->ki_inner);
                            vertex->ki_ownsInner = false;
                            vertex->ki_inner->ki_view = vertex;
                            view->ki_inner->invalidate();
                            p->lverts_post_adder(vertex.get());
                            expected.insert(expected.begin() + (p->reverse_flag ? n - at : at), added);
                            break;
                        }
                        case REMOVE:
                            taken = view->at(at);
                            EXPECT_TRUE(view->remove(taken.get()));
                            EXPECT_FALSE(view->remove(taken.get())) << "once";
                            expected.erase(expected.begin() + at);
                            break;
                        case POP:
                            taken = view->pop();
                            expected.pop_back();
                            break;
                        case SHIFT:
                            taken = view->shift();
                            expected.erase(expected.begin());
                            break;
                        case SPLICE:
                            p->splice_collinear();
                            break;
                        case CLEAR:
                            view->clear();
                            expected.clear();
                            break;
                    }
                    vertex = nullptr;
                    expectInStep(p, before);
                    EXPECT_EQ(view->toString(), text(expected));
                    EXPECT_EQ(view->get_length(), static_cast<int32_t>(expected.size()));
                    if (taken) {
                        EXPECT_FALSE(view->has(taken.get()));
                        EXPECT_EQ(taken->get_x(), (change == SHIFT ? given.front() : change == POP ? given.back() : given[at]).first);
                        p->validate_laxi();
                        taken->set_x(500);
                        EXPECT_FALSE(p->zip_laxi) << "the polygon is not told of a vertex it no longer has";
                        s = nullptr;
                        taken->set_y(500);
                    }
                }
            }
        }
    }
}

// Splicing out repeated and collinear vertices, the first vertex among them, takes each one's
// world vertex and edge with it and leaves the others with theirs.
TEST(KI_Polygon, SpliceTakesEachVertexsPartnersAlong) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> ring;
    };
    // A square traced from the middle of its lower side, with points along every side.
    std::vector<std::pair<double, double>> dense;
    for (int i = 0; i < 200; ++i) dense.push_back({-1 + i * 0.01, -1});
    for (int i = 0; i < 200; ++i) dense.push_back({1, -1 + i * 0.01});
    for (int i = 0; i < 200; ++i) dense.push_back({1 - i * 0.01, 1});
    for (int i = 0; i < 200; ++i) dense.push_back({-1, 1 - i * 0.01});
    std::rotate(dense.begin(), dense.begin() + 100, dense.end());
    const Case cases[] = {
        {"mid-side start, repeats", {{0, -1}, {1, -1}, {1, 1}, {1, 1}, {-1, 1}, {-1, -1}, {-1, -1}, {-0.5, -1}}},
        {"repeated first and last", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}},
        {"dense sides", dense},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<runtime::Ref<kite::geom::Vec2>> vs;
        for (auto [x, y] : c.ring) vs.push_back(runtime::make<kite::geom::Vec2>(x, y));
        auto s = runtime::make<kite::shape::Polygon>(vs);
        KI_Polygon* p = s->ki_inner_zn;
        const auto before = partners(p);
        p->splice_collinear();
        expectInStep(p, before);
        std::set<std::pair<double, double>> corners;
        for (KI_Vec2* v = p->lverts->next; v; v = v->next) corners.insert({v->x, v->y});
        EXPECT_EQ(corners, (std::set<std::pair<double, double>>{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
        EXPECT_EQ(p->lverts->length, 4);
    }
}


TEST(KI_Circle, AreaInertiaSweepAndDrag) {
    struct Case {
        double r, x, y, area, inertia, coef, sweep;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {10, 0, 0, 100 * pi, 50, 0, 10},
        {10, 3, 4, 100 * pi, 75, 5, 15},
        {1, 0, 0, pi, 0.5, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        auto s = circle(c.r, c.x, c.y);
        KI_Circle* k = s->ki_inner_zn;
        EXPECT_TRUE(k->zip_area_inertia);
        EXPECT_FALSE(k->zip_localCOM);
        k->validate_area_inertia();
        k->validate_sweepRadius();
        EXPECT_DOUBLE_EQ(k->area, c.area);
        EXPECT_DOUBLE_EQ(k->inertia, c.inertia);
        EXPECT_DOUBLE_EQ(k->sweepCoef, c.coef);
        EXPECT_DOUBLE_EQ(k->sweepRadius, c.sweep);
    }
    for (double r : {0.5, 1.0, 7.0}) {  // centred: 2.5 * 1 * 2r^2 / r^2 whatever the radius
        auto s = circle(r);
        s->ki_inner->validate_angDrag();
        EXPECT_DOUBLE_EQ(s->ki_inner->angDrag, 5);
    }
}

TEST(KI_Circle, TransformTranslateAndRadiusChange) {
    struct Case {
        double a, b, c, d, tx, ty, radius, cx, cy;
    };
    const Case cases[] = {
        {2, 0, 0, 2, 0, 0, 2, 2, 4},      // uniform scale doubles the radius
        {2, 0, 0, 0.5, 0, 0, 1, 2, 1},    // equal-area scale keeps it
        {-1, 0, 0, 1, 5, 0, 1, 4, 2},     // a mirror keeps the radius and mirrors the centre
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        auto s = circle(1, 1, 2);
        auto b = body();
        (void)b->get_shapes()->push(s.get());
        KI_Circle* k = s->ki_inner_zn;
        k->validate_area_inertia();
        b->ki_inner->validate_mass();
        kite_impl::geom::KI_Mat23 m;
        m.a = c.a, m.b = c.b, m.c = c.c, m.d = c.d, m.tx = c.tx, m.ty = c.ty;
        k->__transform(m);
        EXPECT_DOUBLE_EQ(k->radius, c.radius);
        EXPECT_DOUBLE_EQ(k->localCOMx, c.cx);
        EXPECT_DOUBLE_EQ(k->localCOMy, c.cy);
        EXPECT_TRUE(k->zip_area_inertia && k->zip_angDrag && k->zip_sweepRadius && k->zip_aabb && k->zip_localCOM);
        EXPECT_TRUE(b->ki_inner->zip_mass && b->ki_inner->zip_inertia);
    }
    auto s = circle(1);
    KI_Circle* k = s->ki_inner_zn;
    k->validate_area_inertia();
    k->validate_sweepRadius();
    k->validate_angDrag();
    k->__translate(0, 0);  // still raises everything the local centre feeds
    EXPECT_TRUE(k->zip_localCOM && k->zip_area_inertia && k->zip_sweepRadius && k->zip_angDrag && k->zip_worldCOM);
}

TEST(KI_Polygon, AreaInertiaCentreAndSweep) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<double, double>> pts;
        double area, inertia, cx, cy;
        int32_t edges;
    };
    const double third = 2.0 / 3.0;
    const Case cases[] = {
        {"square", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 4, third, 0, 0, 4},
        {"triangle", {{0, 0}, {3, 0}, {0, 3}}, 4.5, 3, 1, 1, 3},
        {"two", {{0, 0}, {2, 4}}, 0, 0, 1, 2, 2},
        {"one", {{3, -1}}, 0, 0, 3, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = polygon(c.pts);
        KI_Polygon* p = s->ki_inner_zn;
        EXPECT_EQ(p->edgeCnt, c.edges);
        EXPECT_EQ(p->edges.length, c.edges);
        EXPECT_EQ(p->gverts->length, p->lverts->length);
        p->validate_area_inertia();
        p->validate_localCOM();
        EXPECT_DOUBLE_EQ(p->area, c.area);
        EXPECT_NEAR(p->inertia, c.inertia, 1e-12);
        EXPECT_DOUBLE_EQ(p->localCOMx, c.cx);
        EXPECT_DOUBLE_EQ(p->localCOMy, c.cy);
    }
    auto sq = kitetest::box(1);
    sq->ki_inner->validate_sweepRadius();
    EXPECT_DOUBLE_EQ(sq->ki_inner->sweepRadius, std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(sq->ki_inner->sweepCoef, std::sqrt(2.0));
}

TEST(KI_Polygon, ClockwiseRingIsReversedWhileTheViewKeepsTheUsersOrder) {
    auto s = polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    KI_Polygon* p = s->ki_inner_zn;
    const std::string given = "[{ x: 0 y: 0 },{ x: 0 y: 1 },{ x: 1 y: 1 },{ x: 1 y: 0 }]";
    EXPECT_EQ(viewText(p), given);
    p->validate_laxi();
    EXPECT_TRUE(p->reverse_flag);
    EXPECT_TRUE(p->wrap_lverts->ki_inner->reverse_flag);
    EXPECT_DOUBLE_EQ(p->area, 1);
    EXPECT_EQ(viewText(p), given);
    EXPECT_EQ(ringText(p->lverts), "{ x: 1 y: 0 }{ x: 1 y: 1 }{ x: 0 y: 1 }{ x: 0 y: 0 }");
    // Edge i joins vertex i and i+1 again, with outward normals.
    int i = 0;
    KI_Vec2* u = p->lverts->next;
    for (auto* n = p->edges.head; n; n = n->next, u = u->next, ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(n->elt->lp0, u);
        const double cx = 0.5, cy = 0.5;
        EXPECT_GT(n->elt->lnormx * (u->x - cx) + n->elt->lnormy * (u->y - cy), 0);
    }
    // The vector the user reads is the ring's own record, and the same object every time.
    auto v0 = p->wrap_lverts->at(0);
    EXPECT_EQ(p->wrap_lverts->at(0).get(), v0.get());
    EXPECT_EQ(v0->ki_inner, p->lverts->next->next->next->next);
}

TEST(KI_Polygon, EdgeCountFollowsVerticesAndCleanup) {
    auto s = polygon({{0, 0}, {1, 0}});
    KI_Polygon* p = s->ki_inner_zn;
    EXPECT_EQ(p->edgeCnt, 2);
    auto v = runtime::make<kite::geom::Vec2>(1, 1);
    (void)p->wrap_lverts->push(v.get());
    EXPECT_EQ(p->edgeCnt, 3);
    EXPECT_EQ(p->gverts->length, 3);
    p->cleanup_lvert(p->lverts->next->next);
    EXPECT_EQ(p->edgeCnt, 2);
    EXPECT_EQ(p->gverts->length, 2);
    p->cleanup_lvert(p->lverts->next);
    EXPECT_EQ(p->edgeCnt, 0);
    EXPECT_EQ(p->edges.length, 0);
}

TEST(KI_Polygon, SpliceLeavesTheFourCorners) {
    // A repeated corner and a vertex in the middle of a side.
    auto s = polygon({{-1, -1}, {-1, -1}, {0, -1}, {1, -1}, {1, 1}, {-1, 1}});
    KI_Polygon* p = s->ki_inner_zn;
    EXPECT_TRUE(p->zip_sanitation);
    p->validate_area_inertia();
    const double area = p->area, inertia = p->inertia;
    p->splice_collinear();
    EXPECT_FALSE(p->zip_sanitation);
    EXPECT_EQ(p->lverts->length, 4);
    EXPECT_EQ(p->gverts->length, 4);
    EXPECT_EQ(p->edgeCnt, 4);
    EXPECT_EQ(p->edges.length, 4);
    EXPECT_EQ(ringText(p->lverts), "{ x: -1 y: -1 }{ x: 1 y: -1 }{ x: 1 y: 1 }{ x: -1 y: 1 }");
    EXPECT_EQ(p->wrap_lverts->get_length(), 4);
    p->zip_area_inertia = true;
    p->validate_area_inertia();
    EXPECT_DOUBLE_EQ(p->area, area);
    EXPECT_DOUBLE_EQ(p->inertia, inertia);
}

TEST(KI_Polygon, TranslateMovesTheCentreAndKeepsTheArea) {
    auto s = kitetest::box(1);
    KI_Polygon* p = s->ki_inner_zn;
    p->validate_area_inertia();
    p->__translate(1, 0);
    p->validate_localCOM();
    p->validate_area_inertia();
    EXPECT_DOUBLE_EQ(p->localCOMx, 1);
    EXPECT_DOUBLE_EQ(p->localCOMy, 0);
    EXPECT_DOUBLE_EQ(p->area, 4);
    EXPECT_NEAR(p->inertia, 2.0 / 3.0 + 1, 1e-12);  // grows by the squared offset
}

TEST(KI_Edge, LocalAndWorldAxes) {
    struct Case {
        double rot, px, py, gx, gy, gproj;
    };
    const Case cases[] = {{0, 0, 0, 0, -1, 0}, {std::numbers::pi / 2, 5, 0, 1, 0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rot);
        auto s = polygon({{0, 0}, {2, 0}});
        auto b = body(nullptr, c.px, c.py);
        b->ki_inner->rot = c.rot;
        b->ki_inner->zip_axis = true;
        (void)b->get_shapes()->push(s.get());
        KI_Polygon* p = s->ki_inner_zn;
        p->validate_gaxi();
        kite_impl::shape::KI_Edge* e = p->edges.head->elt;
        EXPECT_DOUBLE_EQ(e->length, 2);
        EXPECT_DOUBLE_EQ(e->lnormx, 0);
        EXPECT_DOUBLE_EQ(e->lnormy, -1);
        EXPECT_DOUBLE_EQ(e->lprojection, 0);
        EXPECT_NEAR(e->gnormx, c.gx, 1e-15);
        EXPECT_NEAR(e->gnormy, c.gy, 1e-15);
        EXPECT_NEAR(e->gprojection, c.gproj, 1e-15);
        EXPECT_NEAR(e->tp1 - e->tp0, 2, 1e-12);
        if (c.rot == 0) {
            EXPECT_EQ(e->tp0, 0);
            EXPECT_EQ(e->tp1, 2);
        }
        auto w = e->wrapper();
        EXPECT_EQ(e->wrapper().get(), w.get());
        EXPECT_FALSE(kite_impl::shape::KI_Edge::internal);
    }
}
