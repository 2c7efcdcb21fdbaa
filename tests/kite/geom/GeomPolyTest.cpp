#include "kite/geom/GeomPoly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/geom/AABB.h"
#include "kite/geom/GeomPolyList.h"
#include "kite/geom/MarchingSquares.h"
#include "kite/geom/Vec2.h"
#include "kite/geom/Vec2List.h"
#include "kite/shape/Polygon.h"
#include "kite_impl/geom/KI_GeomPoly.h"
#include "kite_impl/geom/KI_GeomVert.h"
#include "kite_impl/util/KI_PubPool.h"
#include "runtime/Exception.h"

using kite::geom::GeomPoly;
using kite::geom::GeomPolyList;
using kite::geom::Vec2;

namespace {

GeomPoly::Vec2Array pts(std::initializer_list<std::pair<double, double>> ps, bool weak = false) {
    GeomPoly::Vec2Array out;
    for (auto [x, y] : ps) out.push_back(Vec2::get(x, y, weak));
    return out;
}

double area(GeomPoly* p) { return kite_impl::geom::KI_GeomVert::signedArea(p->ki_inner->vertices); }

// Disposes every piece of a list and empties it, as the terrain builder does.
void disposeAll(GeomPolyList* list) {
    auto it = list->iterator();
    while (it->hasNext()) it->next()->dispose();
    list->clear();
}

const std::initializer_list<std::pair<double, double>> kLShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

}  // namespace

TEST(GeomPoly, FillPrintAndSkip) {
    auto empty = GeomPoly::get();
    EXPECT_EQ(empty->toString(), "GeomPoly[]");
    EXPECT_TRUE(empty->isConvex());
    EXPECT_EQ(empty->skipForward(5), empty.get());
    EXPECT_EQ(empty->convexDecomposition()->get_length(), 0);

    auto tri = runtime::make<GeomPoly>(pts({{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_EQ(tri->toString(), "GeomPoly[{0,0},{1,0},{0,1}]");
    EXPECT_EQ(tri->skipForward(1)->toString(), "GeomPoly[{1,0},{0,1},{0,0}]");
    EXPECT_EQ(tri->skipForward(-2)->toString(), "GeomPoly[{0,1},{0,0},{1,0}]");
    auto copy = GeomPoly::get(tri.get());  // from the other's head; the other is untouched
    EXPECT_EQ(copy->toString(), "GeomPoly[{0,1},{0,0},{1,0}]");
    EXPECT_EQ(tri->toString(), "GeomPoly[{0,1},{0,0},{1,0}]");
    auto decimals = runtime::make<GeomPoly>(pts({{0.5, 1.0 / 3}, {1e21, -2}}));
    EXPECT_EQ(decimals->toString(), "GeomPoly[{0.5,0.333333333333333},{1e+21,-2}]");
    copy->dispose();
}

// A skip by name may go round the ring any number of times, either way: it lands where the steps
// past the last whole round lead.
TEST(GeomPoly, SkipsGoRoundTheRingAnyNumberOfTimes) {
    const struct {
        int32_t times;
        const char* head;
    } cases[] = {
        {0, "{0,0}"},           {3, "{0,0}"},          {4, "{1,0}"},           {-1, "{0,1}"},
        {-3, "{0,0}"},          {INT32_MAX, "{1,0}"},  {INT32_MIN, "{1,0}"},   {INT32_MIN + 1, "{0,1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        auto tri = runtime::make<GeomPoly>(pts({{0, 0}, {1, 0}, {0, 1}}));
        EXPECT_EQ(tri->skipForward(c.times)->toString().substr(9, std::string(c.head).size()), c.head);
    }
}

TEST(GeomPoly, WeakVectorsLeaveArraysAndListsButStayVertices) {
    auto arr = pts({{0, 0}, {1, 0}, {1, 1}}, true);
    arr.insert(arr.begin() + 1, Vec2::get(7, 7));
    Vec2* weak0 = arr[0].get();
    auto p = GeomPoly::get(arr);
    EXPECT_EQ(p->toString(), "GeomPoly[{0,0},{7,7},{1,0},{1,1}]");
    ASSERT_EQ(arr.size(), 1u);
    EXPECT_EQ(arr[0]->toString(), "{ x: 7 y: 7 }");
    EXPECT_EQ(weak0->ki_inner, nullptr);  // disposed

    auto list = runtime::make<kite::geom::Vec2List>();
    int hookCalls = 0;
    auto subber = [&hookCalls](Vec2*) { ++hookCalls; };
    auto strong = Vec2::get(5, 5);
    (void)list->push(Vec2::get(1, 2, true).get());
    (void)list->push(strong.get());
    (void)list->push(Vec2::get(3, 4, true).get());
    list->ki_inner->subber = subber;
    auto q = runtime::make<GeomPoly>(list.get());
    EXPECT_EQ(q->toString(), "GeomPoly[{1,2},{5,5},{3,4}]");
    EXPECT_EQ(list->toString(), "[{ x: 5 y: 5 }]");
    EXPECT_EQ(hookCalls, 0);

    // A shape's vertex view has no nodes of its own: nothing leaves it.
    auto shape = runtime::make<kite::shape::Polygon>(pts({{0, 0}, {4, 0}, {0, 4}}));
    auto fromView = GeomPoly::get(shape->get_localVerts().get());
    EXPECT_EQ(fromView->toString(), "GeomPoly[{0,0},{4,0},{0,4}]");
    EXPECT_EQ(shape->get_localVerts()->get_length(), 3);
    p->dispose();
    fromView->dispose();
}

TEST(GeomPoly, IsConvexTable) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<double, double>> ring;
        bool convex;
    } cases[] = {
        {"square clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"square anticlockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"square with a repeated vertex", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, true},
        {"two vertices", {{0, 0}, {1, 1}}, true},
        {"L-shaped hexagon", kLShape, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = GeomPoly::get(pts(c.ring));
        EXPECT_EQ(p->isConvex(), c.convex);
        p->dispose();
    }
}

TEST(GeomPoly, ConvexDecompositionPiecesAndOutputOrder) {
    auto l = GeomPoly::get(pts(kLShape));
    const std::string before = l->toString();
    auto pieces = l->convexDecomposition(true);
    EXPECT_EQ(l->toString(), before);
    double sum = 0;
    auto it = pieces->iterator();
    while (it->hasNext()) {
        auto piece = it->next();
        EXPECT_TRUE(piece->isConvex()) << piece->toString();
        EXPECT_GT(area(piece.get()), 0) << piece->toString();
        sum += area(piece.get());
    }
    EXPECT_GE(pieces->get_length(), 2);
    EXPECT_DOUBLE_EQ(sum, 3);

    // A given list gets the new pieces in front of what it holds, and is the one returned.
    auto out = runtime::make<GeomPolyList>();
    auto marker = GeomPoly::get(pts({{9, 9}}));
    (void)out->push(marker.get());
    auto tri = GeomPoly::get(pts({{0, 0}, {0, 1}, {1, 0}}));  // anticlockwise: comes back turned
    EXPECT_EQ(tri->convexDecomposition(false, out.get()).get(), out.get());
    ASSERT_EQ(out->get_length(), 2);
    EXPECT_EQ(out->at(1).get(), marker.get());
    EXPECT_GT(area(out->at(0).get()), 0);

    for (auto ring : {std::initializer_list<std::pair<double, double>>{{0, 0}},
                      std::initializer_list<std::pair<double, double>>{{0, 0}, {1, 1}},
                      std::initializer_list<std::pair<double, double>>{{0, 0}, {1, 1}, {2, 2}}}) {
        auto degenerate = GeomPoly::get(pts(ring));
        EXPECT_EQ(degenerate->convexDecomposition()->get_length(), 0) << degenerate->toString();
        degenerate->dispose();
    }
    disposeAll(pieces.get());
    disposeAll(out.get());
    l->dispose();
    tri->dispose();
}

TEST(GeomPoly, TriangularDecompositionCoversThePolygonWithTriangles) {
    for (bool delaunay : {false, true}) {
        SCOPED_TRACE(delaunay);
        auto l = GeomPoly::get(pts(kLShape));
        auto pieces = l->triangularDecomposition(delaunay);
        double sum = 0;
        auto it = pieces->iterator();
        while (it->hasNext()) {
            auto piece = it->next();
            int corners = 0;
            auto* head = piece->ki_inner->vertices;
            auto* v = head;
            do {
                ++corners;
                v = v->next;
            } while (v != head);
            EXPECT_EQ(corners, 3) << piece->toString();
            EXPECT_GT(area(piece.get()), 0) << piece->toString();
            sum += area(piece.get());
        }
        EXPECT_DOUBLE_EQ(sum, 3);
        auto convex = l->convexDecomposition(delaunay);
        EXPECT_GT(pieces->get_length(), convex->get_length());
        disposeAll(pieces.get());
        disposeAll(convex.get());
        l->dispose();
    }
}

// A ring that crosses itself has no promised cover, but every piece must still make a shape.
TEST(GeomPoly, ConvexDecompositionOfACrossingRingGivesOnlyConvexPiecesOfPositiveArea) {
    auto ring = GeomPoly::get(pts({{-4, -6}, {-3, -2}, {-2, -8}, {3, 8}, {0, 7}, {4, -7}, {5, 7}, {-7, -2}, {-8, 3},
                                   {8, 0}, {7, 4}, {-7, 5}, {7, -7}, {-8, -3}, {-3, -3}, {-3, -3}, {-3, -1}}));
    for (bool delaunay : {false, true, false, true}) {
        SCOPED_TRACE(delaunay);
        auto pieces = ring->convexDecomposition(delaunay);
        auto it = pieces->iterator();
        while (it->hasNext()) {
            auto piece = it->next();
            EXPECT_TRUE(piece->isConvex()) << piece->toString();
            EXPECT_GT(area(piece.get()), 0) << piece->toString();
        }
        disposeAll(pieces.get());
    }
    ring->dispose();
}

TEST(GeomPoly, DisposeRecyclesAndMisuseThrows) {
    auto p = GeomPoly::get(pts({{0, 0}, {1, 0}, {0, 1}}));
    GeomPoly* raw = p.get();
    auto list = runtime::make<GeomPolyList>();
    (void)list->add(raw);
    list->clear();  // empties without disposing
    EXPECT_EQ(p->toString(), "GeomPoly[{0,0},{1,0},{0,1}]");
    p->dispose();
    EXPECT_THROW(p->dispose(), runtime::Exception);
    EXPECT_THROW((void)p->toString(), runtime::Exception);
    p = nullptr;
    auto again = GeomPoly::get();
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->toString(), "GeomPoly[]");
}

TEST(GeomPolyList, KeepsItsPolygonsAliveAndPrints) {
    auto list = runtime::make<GeomPolyList>();
    EXPECT_EQ(list->toString(), "[]");
    (void)list->push(GeomPoly::get(pts({{1, 2}})).get());
    (void)list->unshift(runtime::make<GeomPoly>(pts({{3, 4}})).get());
    EXPECT_EQ(list->toString(), "[GeomPoly[{3,4}],GeomPoly[{1,2}]]");
    auto last = list->pop();
    EXPECT_EQ(last->toString(), "GeomPoly[{1,2}]");
    last->dispose();
}

// Clearing takes each polygon off in one step: a list as long as a big terrain's pieces empties at
// once (a walk over the rest of the list per removal took minutes here), and each polygon is kept
// alive only by whoever else holds it.
TEST(GeomPolyList, ClearingALongListIsOnePass) {
    constexpr int kCount = 400000;
    auto list = runtime::make<GeomPolyList>();
    auto kept = GeomPoly::get(pts({{1, 2}}));
    (void)list->push(kept.get());
    for (int i = 0; i < kCount; ++i) (void)list->add(runtime::make<GeomPoly>().get());
    (void)list->push(kept.get());
    ASSERT_EQ(list->get_length(), kCount + 2);
    list->clear();
    EXPECT_EQ(list->get_length(), 0);
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(kept->toString(), "GeomPoly[{1,2}]") << "listed twice, still held by the test";
    (void)list->push(kept.get());
    EXPECT_EQ(list->toString(), "[GeomPoly[{1,2}]]");
    list->clear();
    kept->dispose();
}

namespace {

// A disc of radius 3 around (5, 5).
std::optional<double> disc(double x, double y) { return std::hypot(x - 5, y - 5) - 3; }

double listArea(GeomPolyList* l) {
    double a = 0;
    auto it = l->iterator();
    while (it->hasNext()) a += area(it->next().get());
    return a;
}

}  // namespace

TEST(MarchingSquares, DefaultsOutputAndWeakArguments) {
    auto bounds = runtime::make<kite::geom::AABB>(0, 0, 10, 10);
    auto cell = Vec2::get(1, 1, true);
    auto fresh = kite::geom::MarchingSquares::run(disc, bounds.get(), cell.get());
    EXPECT_EQ(cell->ki_inner, nullptr);  // consumed: back in the pool
    ASSERT_EQ(fresh->get_length(), 1);  // combined into one ring
    EXPECT_NEAR(listArea(fresh.get()), 3.14159265 * 9, 1.0);  // an inscribed outline

    auto out = runtime::make<GeomPolyList>();
    auto marker = GeomPoly::get();
    (void)out->push(marker.get());
    auto strongCell = Vec2::get(1, 1);
    auto uncombined = kite::geom::MarchingSquares::run(disc, bounds.get(), strongCell.get(), 2, nullptr, false, out.get());
    EXPECT_EQ(uncombined.get(), out.get());
    EXPECT_GT(out->get_length(), 10);
    EXPECT_EQ(out->at(out->get_length() - 1).get(), marker.get());
    EXPECT_NEAR(listArea(out.get()), listArea(fresh.get()), 1e-9);
    EXPECT_EQ(strongCell->toString(), "{ x: 1 y: 1 }");
    disposeAll(fresh.get());
    disposeAll(out.get());
}

TEST(MarchingSquares, SubgridSplitsTheRunsAndBadSizesAreRefused) {
    auto bounds = runtime::make<kite::geom::AABB>(0, 0, 10, 10);
    auto cell = Vec2::get(1, 1);
    auto inside = [](double, double) -> std::optional<double> { return -1.0; };
    struct Case {
        double sx, sy;
        int polygons;
    } cases[] = {{5, 5, 4}, {4, 10, 3}, {10, 3, 4}, {20, 20, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sx) + "x" + std::to_string(c.sy));
        auto sub = Vec2::get(c.sx, c.sy, true);
        auto polys = kite::geom::MarchingSquares::run(inside, bounds.get(), cell.get(), 2, sub.get());
        EXPECT_EQ(polys->get_length(), c.polygons);  // nothing merges across sub-box borders
        EXPECT_NEAR(listArea(polys.get()), 100, 1e-9);
        EXPECT_EQ(sub->ki_inner, nullptr);
        disposeAll(polys.get());
    }
    const double nan = std::nan("");
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 1}, {1, -2}, {nan, 1}, {1, INFINITY}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        auto bad = Vec2::get(x, y);
        EXPECT_THROW((void)kite::geom::MarchingSquares::run(inside, bounds.get(), bad.get()), runtime::Exception);
        EXPECT_THROW((void)kite::geom::MarchingSquares::run(inside, bounds.get(), cell.get(), 2, bad.get()),
                     runtime::Exception);
    }
}

TEST(MarchingSquares, AThrowingIsoFunctionLeavesNothingForTheNextRun) {
    auto bounds = runtime::make<kite::geom::AABB>(0, 0, 10, 10);
    auto cell = Vec2::get(1, 1);
    auto sub = Vec2::get(5, 10);
    int calls = 0;
    // The first sub-box traces a polygon; the second throws midway.
    auto failing = [&calls](double x, double) -> std::optional<double> {
        if (x > 5 && ++calls > 3) throw runtime::Exception("iso failed");
        return -1.0;
    };
    EXPECT_THROW((void)kite::geom::MarchingSquares::run(failing, bounds.get(), cell.get(), 2, sub.get()),
                 runtime::Exception);
    auto inside = [](double, double) -> std::optional<double> { return -1.0; };
    auto polys = kite::geom::MarchingSquares::run(inside, bounds.get(), cell.get());
    EXPECT_EQ(polys->get_length(), 1);
    disposeAll(polys.get());
}
