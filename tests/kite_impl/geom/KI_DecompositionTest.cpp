#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "GeomRings.h"
#include "kite_impl/geom/KI_Convex.h"
#include "kite_impl/geom/KI_MarchingSquares.h"
#include "kite_impl/geom/KI_Monotone.h"
#include "kite_impl/geom/KI_PartitionedPoly.h"
#include "kite_impl/geom/KI_Ring.h"
#include "kite_impl/geom/KI_Triangular.h"

using namespace kite_impl::geom;
using namespace geomtest;

namespace {

using PolyList = KI_PartitionedPoly::PolyList;

Pts partPoints(const KI_PartitionedPoly* p) {
    Pts out;
    if (!p->vertices) return out;
    const KI_PartitionVertex* v = p->vertices;
    do {
        out.emplace_back(v->x, v->y);
        v = v->next;
    } while (v != p->vertices);
    return out;
}

KI_PartitionVertex* vertexAt(KI_PartitionedPoly* p, double x, double y) {
    KI_PartitionVertex* v = p->vertices;
    do {
        if (v->x == x && v->y == y) return v;
        v = v->next;
    } while (v != p->vertices);
    return nullptr;
}

// Diagonals as sorted point pairs, each listed once.
std::vector<Pts> diagonalsOf(KI_PartitionedPoly* p) {
    std::vector<Pts> out;
    KI_PartitionVertex* v = p->vertices;
    do {
        for (auto* n = v->diagonals.head; n; n = n->next) {
            Pts d{{v->x, v->y}, {n->elt->x, n->elt->y}};
            std::sort(d.begin(), d.end());
            if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
        }
        v = v->next;
    } while (v != p->vertices);
    return out;
}

// Hands a partition polygon's vertices back and empties it.
void clearPart(KI_PartitionedPoly* p) {
    RingList scrap;
    p->extract(&scrap);
    freeAll(scrap);
}

void freeParts(PolyList& l) {
    while (l.head) {
        KI_PartitionedPoly* p = l.pop_unsafe();
        clearPart(p);
        p->next = KI_PartitionedPoly::ki_pool;
        KI_PartitionedPoly::ki_pool = p;
    }
}

bool convex(const KI_GeomVert* r) {
    const KI_GeomVert* v = r;
    do {
        const KI_GeomVert* p = v->prev;
        const KI_GeomVert* n = v->next;
        const double t = (v->x - p->x) * (n->y - v->y) - (v->y - p->y) * (n->x - v->x);
        if (t < -1e-9) return false;
        v = v->next;
    } while (v != r);
    return true;
}

// Every corner turns the same way, strictly, as the public convexity test demands.
bool strictlyConvex(const KI_GeomVert* r) {
    const KI_GeomVert* v = r;
    do {
        const KI_GeomVert* p = v->prev;
        const KI_GeomVert* n = v->next;
        if (!((v->y - p->y) * (n->x - v->x) - (v->x - p->x) * (n->y - v->y) < 0)) return false;
        v = v->next;
    } while (v != r);
    return true;
}

template <class V>
int poolLength(V* head) {
    int n = 0;
    for (; head; head = head->next) ++n;
    return n;
}

struct Decomposed {
    RingList pieces;
    ~Decomposed() { freeAll(pieces); }
};

}  // namespace

TEST(KI_PartitionedPolyTest, InitMakesThePositiveRingAndDropsNearDuplicatesAndCollinearPoints) {
    KI_GeomVert* neg = makeRing({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    KI_PartitionedPoly p(neg);
    EXPECT_GT(KI_PartitionedPoly::signedArea(p.vertices), 0);
    EXPECT_EQ(partPoints(&p).size(), 4u);
    clearPart(&p);
    freeRing(neg);

    KI_GeomVert* dup = makeRing({{0, 0}, {1, 0}, {1, 1e-9}, {1, 1}, {0, 1}});
    dup->next->forced = true;  // (1, 0), dropped for the point right after it
    p.init(dup);
    EXPECT_EQ(partPoints(&p), (Pts{{0, 1}, {0, 0}, {1, 1e-9}, {1, 1}}));
    EXPECT_TRUE(vertexAt(&p, 1, 1e-9)->forced);
    clearPart(&p);
    freeRing(dup);

    KI_GeomVert* line = makeRing({{0, 0}, {1, 1}, {2, 2}});
    p.init(line);
    EXPECT_EQ(p.vertices, nullptr);
    freeRing(line);
}

TEST(KI_PartitionedPolyTest, ExtractWalksTheFacesOnEitherSideOfADiagonal) {
    KI_GeomVert* sq = makeRing({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    KI_PartitionedPoly p(sq);
    freeRing(sq);
    KI_PartitionVertex* A = vertexAt(&p, 0, 0);
    p.vertices = A;
    KI_PartitionedPoly::add_diagonal(A, vertexAt(&p, 1, 1));
    RingList out;
    p.extract(&out);
    EXPECT_EQ(p.vertices, nullptr);
    std::vector<KI_GeomVert*> rs = rings(out);
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(points(rs[0]), (Pts{{0, 1}, {0, 0}, {1, 1}}));  // A, C, D designating D
    EXPECT_EQ(points(rs[1]), (Pts{{1, 1}, {0, 0}, {1, 0}}));  // A, B, C designating C
    for (KI_GeomVert* r : rs) {
        EXPECT_GT(KI_GeomVert::signedArea(r), 0);
        for (const KI_GeomVert* v = r;;) {
            EXPECT_EQ(v->forced, (v->x == v->y)) << v->x << "," << v->y;
            v = v->next;
            if (v == r) break;
        }
    }
    freeAll(out);
}

TEST(KI_MonotoneTest, MergeVertexIsJoinedToTheRegularVertexBelowIt) {
    KI_GeomVert* ring = makeRing({{0, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}});
    KI_PartitionedPoly* pp = KI_Monotone::decompose(ring, nullptr);
    EXPECT_EQ(vertexAt(pp, 4, 4)->type, 0);
    EXPECT_EQ(vertexAt(pp, 0, 4)->type, 0);
    EXPECT_EQ(vertexAt(pp, 2, 2)->type, 2);
    EXPECT_EQ(vertexAt(pp, 4, 0)->type, 4);
    EXPECT_EQ(vertexAt(pp, 0, 0)->type, 1);
    EXPECT_EQ(diagonalsOf(pp), (std::vector<Pts>{{{2, 2}, {4, 0}}}));
    EXPECT_TRUE(KI_Monotone::edges->empty());
    PolyList parts;
    pp->extract_partitions(&parts);
    ASSERT_EQ(parts.length, 2);
    for (auto* n = parts.head; n; n = n->next) EXPECT_EQ(partPoints(n->elt).size(), 3u);
    freeParts(parts);
    delete pp;
    freeRing(ring);
}

TEST(KI_TriangularTest, RectangleDiagonalAndItsDelaunayFlip) {
    KI_GeomVert* ring = makeRing({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        KI_PartitionedPoly p(ring);
        KI_Triangular::triangulate(&p);
        EXPECT_EQ(diagonalsOf(&p), (std::vector<Pts>{{{0, 1}, {2, 0}}}));
        if (flip) {
            KI_Triangular::optimise(&p);
            EXPECT_EQ(diagonalsOf(&p), (std::vector<Pts>{{{0, 0}, {2, 1}}}));
            EXPECT_TRUE(KI_Triangular::edgeSet->empty());
        }
        clearPart(&p);
    }
    freeRing(ring);

    KI_GeomVert* tri = makeRing({{0, 0}, {1, 0}, {0, 1}});
    KI_PartitionedPoly t(tri);
    KI_Triangular::triangulate(&t);
    EXPECT_TRUE(diagonalsOf(&t).empty());
    clearPart(&t);
    freeRing(tri);
}

TEST(KI_ConvexTest, ExamplePolygonsGiveTheirConvexPieces) {
    struct Case {
        Pts ring;
        size_t pieces;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {4, 2}, {0, 4}, {1, 2}}, 2},                          // arrowhead keeps its diagonal
        {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},          // L-shape
        {{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, 1},                          // convex: one piece
        {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {0, 2}, {0, 1}}, 1},  // straight corners dropped
        {{{0, 0}, {1, 0}}, 0},
        {{{0, 0}, {1, 1}, {2, 2}}, 0},
    };
    for (const Case& c : cases) {
        for (bool delaunay : {false, true}) {
            SCOPED_TRACE(delaunay);
            SCOPED_TRACE(c.ring.size());
            KI_GeomVert* ring = makeRing(c.ring);
            const Pts before = points(ring);
            Decomposed d;
            KI_Convex::decompose_ring(ring, delaunay, d.pieces);
            EXPECT_EQ(size_t(d.pieces.length), c.pieces);
            EXPECT_EQ(points(ring), before);
            for (KI_GeomVert* r : rings(d.pieces)) {
                EXPECT_TRUE(convex(r));
                EXPECT_GT(KI_GeomVert::signedArea(r), 0);
            }
            if (c.pieces == 1) {
                EXPECT_EQ(ringSize(d.pieces.head->elt), 4);
            }
            freeRing(ring);
        }
    }
}

TEST(KI_ConvexTest, RandomSimplePolygonsSplitIntoConvexPiecesKeepingTheArea) {
    std::mt19937 rng(3610);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 10000; ++round) {
        // Star-shaped around the origin (every angular gap below a half turn), hence simple;
        // half of them given clockwise.
        const int n = 3 + int(rng() % 18);
        std::vector<double> ang;
        for (int i = 0; i < n; ++i) ang.push_back((i + 0.4 * unit(rng)) / n * 2 * M_PI);
        Pts pts;
        const bool grid = rng() % 4 == 0;  // integer coordinates give collinear and tied points
        for (double a : ang) {
            const double r = 1 + 9 * unit(rng);
            double x = r * std::cos(a), y = r * std::sin(a);
            if (grid) x = std::round(x), y = std::round(y);
            pts.emplace_back(x, y);
        }
        if (rng() % 2) std::reverse(pts.begin(), pts.end());
        KI_GeomVert* ring = makeRing(pts);
        const double area = std::fabs(KI_GeomVert::signedArea(ring));
        Decomposed d;
        KI_Convex::decompose_ring(ring, rng() % 2 == 0, d.pieces);
        freeRing(ring);
        if (grid) continue;  // rounding may have made the ring touch itself
        SCOPED_TRACE(round);
        double sum = 0;
        bool ok = true;
        for (KI_GeomVert* r : rings(d.pieces)) {
            ok = ok && convex(r) && KI_GeomVert::signedArea(r) > 0;
            sum += KI_GeomVert::signedArea(r);
        }
        if (!ok) {
            for (auto [x, y] : pts) printf("{%.17g,%.17g},", x, y);
            printf("\n");
            for (KI_GeomVert* r : rings(d.pieces)) {
                for (auto [x, y] : points(r)) printf("(%g,%g) ", x, y);
                printf(" A=%g\n", KI_GeomVert::signedArea(r));
            }
        }
        ASSERT_TRUE(ok);
        ASSERT_NEAR(sum, area, 1e-9);
    }
}

TEST(KI_ConvexTest, TracedMasksAreCoveredAndRingsThatAreNotSimpleStillGiveConvexPieces) {
    std::mt19937 rng(99);
    for (int round = 0; round < 200; ++round) {
        const int w = 2 + int(rng() % 10), h = 2 + int(rng() % 10);
        std::vector<double> g(size_t((w + 1) * (h + 1)));
        for (double& v : g) v = (rng() % 3 == 0) ? 1.0 : -1.0;
        for (int i = 0; i <= w; ++i) g[size_t(i)] = g[size_t(h * (w + 1) + i)] = 1.0;
        const KI_MarchingSquares::Iso iso = [&](double x, double y) -> std::optional<double> {
            return g[size_t(std::lround(y) * (w + 1) + std::lround(x))];
        };
        RingList traced;
        KI_MarchingSquares::run(iso, 0, 0, w, h, 1, 1, 0, true, traced);
        for (KI_GeomVert* r : rings(traced)) {
            Decomposed d;
            KI_Convex::decompose_ring(r, round % 2 == 0, d.pieces);
            double sum = 0;
            for (KI_GeomVert* q : rings(d.pieces)) {
                EXPECT_TRUE(strictlyConvex(q));
                EXPECT_GT(KI_GeomVert::signedArea(q), 0);
                sum += KI_GeomVert::signedArea(q);
            }
            EXPECT_NEAR(sum, std::fabs(KI_GeomVert::signedArea(r)), 1e-9) << ::testing::PrintToString(points(r));
        }
        freeAll(traced);
    }
    // Self-intersecting and self-touching rings.
    for (int round = 0; round < 2000; ++round) {
        Pts pts;
        const int n = 3 + int(rng() % 10);
        for (int i = 0; i < n; ++i) pts.emplace_back(double(rng() % 5), double(rng() % 5));
        KI_GeomVert* ring = makeRing(pts);
        Decomposed d;
        KI_Convex::decompose_ring(ring, round % 2 == 0, d.pieces);
        for (KI_GeomVert* q : rings(d.pieces)) {
            EXPECT_TRUE(strictlyConvex(q)) << ::testing::PrintToString(pts);
            EXPECT_GT(KI_GeomVert::signedArea(q), 0) << ::testing::PrintToString(pts);
        }
        freeRing(ring);
    }
    EXPECT_TRUE(KI_Monotone::edges->empty());
}

TEST(KI_TriangularTest, OnlySimpleMonotonePiecesOfPositiveAreaAreTriangulable) {
    struct Case {
        const char* name;
        Pts ring;  // given in positive orientation, so that the piece keeps this order
        bool ok;
    };
    const std::vector<Case> cases = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        {"monotone with a reflex corner", {{0, 0}, {4, 2}, {0, 4}, {1, 2}}, true},
        {"horizontal top and bottom", {{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}, {1, 1}}, true},
        {"west corner on the east edge", {{0, 0}, {2, 2}, {0, 4}, {1, 3}, {-1, 2}}, true},
        {"not monotone", {{0, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}, false},
        // A piece the sweep cut from a self-crossing ring: its chains cross.
        {"crossing chains",
         {{434.77079262519356, -223.37578850409582},
          {-744.90738417923251, 195.64689120011312},
          {23.095739710181899, -46.223040502060783},
          {455.39633180221216, -673.95733531061148},
          {574.82393321325185, -616.43277965292987}},
         false},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}}, false},
        {"chains meeting at a point", {{-4, 2}, {0, -2}, {-6, -2}, {8, -5}, {3, -8}, {7, -8}, {8, -5}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KI_PartitionedPoly p;
        for (auto [x, y] : c.ring) {
            KI_PartitionVertex* w = KI_PartitionVertex::take();
            w->x = x;
            w->y = y;
            ringAppend(p.vertices, w);
        }
        EXPECT_EQ(KI_Triangular::triangulable(&p), c.ok);
        // Only where the chains meet is there anything to cut off.
        KI_PartitionedPoly* lower = KI_Triangular::split_pinch(&p);
        EXPECT_EQ(lower != nullptr, c.name == std::string("chains meeting at a point"));
        if (lower) {
            EXPECT_EQ(partPoints(&p), (Pts{{8, -5}, {-4, 2}, {0, -2}, {-6, -2}}));
            EXPECT_EQ(partPoints(lower), (Pts{{8, -5}, {3, -8}, {7, -8}}));
            EXPECT_TRUE(KI_Triangular::triangulable(&p));
            EXPECT_TRUE(KI_Triangular::triangulable(lower));
            lower->releaseAll();
            lower->next = KI_PartitionedPoly::ki_pool;
            KI_PartitionedPoly::ki_pool = lower;
        }
        p.releaseAll();
    }
}

TEST(KI_ConvexTest, RingsFromFuzzingGiveConvexPiecesOfPositiveAreaAndLoseNoRecords) {
    struct Case {
        const char* name;
        Pts ring;
        bool covered;  // simple, or touching itself without crossing
    };
    // Points at increasing angles around the origin whose closing step spans more than half a
    // turn: the first two cross themselves, the third is simple.
    const std::vector<Case> cases = {
        {"fan crossing twice",
         {{434.77079262519356, -223.37578850409582}, {574.82393321325185, -616.43277965292987},
          {455.39633180221216, -673.95733531061148}, {23.095739710181899, -46.223040502060783},
          {100.46725944200358, -321.11921385487921}, {-51.972650788924639, -475.40189419228562},
          {-49.571283078439848, -89.179952178276494}, {-348.53900647878334, -591.1692388981545},
          {-571.88208773533324, -683.41396192386696}, {-678.57843408344581, -368.12403996052552},
          {-766.43825551453017, -92.500813422605759}, {-744.90738417923251, 195.64689120011312}},
         false},
        {"fan crossing five times",
         {{815.84885528059317, -375.78669184656667}, {255.70902276590576, -215.03946181804892},
          {419.57619037601938, -531.2849183476668}, {0.16765703038163873, -0.98584538349764073},
          {0.16573123256087538, -0.98617095807666788}, {25.330877040596448, -152.55185862107615},
          {-92.547652882255875, -494.36502494943056}, {-143.39949078540286, -311.72319719181496},
          {-1.3367253668451444, -1.5294253352591991}, {-93.530785669291248, -45.653567610874923},
          {-965.07495122906141, -116.47411563836974}, {-679.20746188930866, -64.526016230075243},
          {-889.74434472052735, 49.58595227319281}},
         false},
        {"simple fan",
         {{704.30839298874582, -361.85835226871029}, {18.975587585687709, -16.276580592307909},
          {142.70890391226396, -285.61282419688843}, {11.978464457302611, -101.32567476117609},
          {33.016979875081411, -356.77237795924458}, {-35.339293800051067, -130.14678382159238},
          {-219.62149945811711, -335.51065106158444}, {-529.40487734582769, -805.32262997040459},
          {-89.589007981972301, -48.828123303774454}, {-845.33886451255046, -458.59040356967182},
          {-102.02887225669259, -0.69656484982008859}, {-686.1473823882236, 12.738826414919078},
          {-301.16061310670926, 147.00697513448458}},
         true},
        {"grid ring pinched at a point", {{-6, -2}, {8, -5}, {3, -8}, {7, -8}, {8, -5}, {-4, 2}, {0, -2}}, true},
        {"grid ring with a corner on an edge", {{0, 0}, {2, 2}, {0, 4}, {1, 3}, {-1, 2}}, true},
        // Grid rings crossing and retracing themselves, with repeated points.
        {"grid ring 1",
         {{-4, -6}, {-3, -2}, {-2, -8}, {3, 8}, {0, 7}, {4, -7}, {5, 7}, {-7, -2}, {-8, 3}, {8, 0}, {7, 4},
          {-7, 5}, {7, -7}, {-8, -3}, {-3, -3}, {-3, -3}, {-3, -3}, {-3, -1}},
         false},
        {"grid ring 2",
         {{8, -5}, {3, -8}, {7, -5}, {-7, 7}, {-8, -8}, {-8, -8}, {-8, -8}, {-8, -8}, {-4, -5}, {0, -2},
          {-2, -2}, {-8, -8}, {2, -8}, {7, 8}, {0, 2}, {-8, -4}, {2, 4}, {-8, 5}, {0, -7}, {-8, -1}},
         false},
        {"grid ring 3",
         {{-4, 2}, {3, -8}, {-2, -8}, {8, 3}, {2, -2}, {0, 7}, {4, -4}, {7, 4}, {8, -8}, {-1, 7},
          {-8, -8}, {-6, -2}, {4, 0}, {7, -8}, {-6, 4}, {4, 0}, {7, 4}, {-7, 5}, {-7, 7}, {-8, -1}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KI_GeomVert* ring = makeRing(c.ring);
        const double area = std::fabs(KI_GeomVert::signedArea(ring));
        int polys = -1, verts = -1;
        // Twice each way: the pools' state after one run decides the vertex ids, and with them
        // which end of a diagonal the Delaunay pass tests from.
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(round);
            {
                Decomposed d;
                KI_Convex::decompose_ring(ring, round % 2 == 1, d.pieces);
                double sum = 0;
                for (KI_GeomVert* r : rings(d.pieces)) {
                    EXPECT_GT(KI_GeomVert::signedArea(r), 0) << ::testing::PrintToString(points(r));
                    EXPECT_TRUE(strictlyConvex(r)) << ::testing::PrintToString(points(r));
                    sum += KI_GeomVert::signedArea(r);
                }
                if (c.covered) {
                    EXPECT_NEAR(sum, area, 1e-9 * area);
                }
            }
            // Once warm, a decomposition takes every record it uses from the pools and gives it back.
            if (round >= 2) {
                EXPECT_EQ(poolLength(KI_PartitionedPoly::ki_pool), polys);
                EXPECT_EQ(poolLength(KI_PartitionVertex::ki_pool), verts);
            }
            polys = poolLength(KI_PartitionedPoly::ki_pool);
            verts = poolLength(KI_PartitionVertex::ki_pool);
        }
        EXPECT_TRUE(KI_Monotone::edges->empty());
        freeRing(ring);
    }
}

