#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "GeomRings.h"
#include "kite_impl/geom/KI_Convex.h"
#include "kite_impl/geom/KI_MarchingSquares.h"
#include "kite_impl/geom/KI_Monotone.h"
#include "kite_impl/geom/KI_PartitionedPoly.h"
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

TEST(KI_ConvexTest, TracedMasksAndRingsThatAreNotSimpleDecomposeWithoutFailing) {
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
        freeRing(ring);
    }
    EXPECT_TRUE(KI_Monotone::edges->empty());
}
