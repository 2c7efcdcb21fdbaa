#include "EndsWithin.h"
#include "kite_impl/geom/KI_MarchingSquares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "GeomRings.h"
#include "kite/Config.h"
#include "runtime/Exception.h"

using kite_impl::geom::KI_GeomVert;
using kite_impl::geom::KI_MarchingSquares;
using namespace geomtest;
using Iso = KI_MarchingSquares::Iso;

namespace {

const Iso kInside = [](double, double) -> std::optional<double> { return -1.0; };

// Values given at the integer grid points, bilinear in between: refinement then agrees with the
// samples, and any mask can be drawn.
struct GridIso {
    int w, h;
    std::vector<double> v;
    GridIso(int w, int h, double fill) : w(w), h(h), v(size_t((w + 1) * (h + 1)), fill) {}
    double& at(int i, int j) { return v[size_t(j * (w + 1) + i)]; }
    std::optional<double> operator()(double x, double y) const {
        int i = std::min(int(std::floor(x)), w - 1), j = std::min(int(std::floor(y)), h - 1);
        i = std::max(i, 0);
        j = std::max(j, 0);
        const double fx = x - i, fy = y - j;
        auto g = [&](int a, int b) { return v[size_t(b * (w + 1) + a)]; };
        return (g(i, j) * (1 - fx) + g(i + 1, j) * fx) * (1 - fy) + (g(i, j + 1) * (1 - fx) + g(i + 1, j + 1) * fx) * fy;
    }
};

double totalArea(const RingList& l) {
    double a = 0;
    for (KI_GeomVert* r : rings(l)) a += KI_GeomVert::signedArea(r);
    return a;
}

int forcedCount(const KI_GeomVert* r) {
    int n = 0;
    const KI_GeomVert* v = r;
    do {
        n += v->forced ? 1 : 0;
        v = v->next;
    } while (v != r);
    return n;
}

}  // namespace

TEST(KI_MarchingSquaresTest, BlockOfCellsCombinesIntoOneRingKeepingTheRowBoundaryPoints) {
    RingList out;
    KI_MarchingSquares::run(kInside, 10, 20, 16, 28, 3, 4, 2, true, out);
    ASSERT_EQ(out.length, 1);
    EXPECT_EQ(pointsFrom(out.head->elt, 10, 20), (Pts{{10, 20}, {16, 20}, {16, 24}, {16, 28}, {10, 28}, {10, 24}}));
    freeAll(out);

    // Two cells side by side lose both shared corners.
    KI_MarchingSquares::run(kInside, 0, 0, 2, 1, 1, 1, 2, true, out);
    ASSERT_EQ(out.length, 1);
    EXPECT_EQ(pointsFrom(out.head->elt, 0, 0), (Pts{{0, 0}, {2, 0}, {2, 1}, {0, 1}}));
    freeAll(out);
}

TEST(KI_MarchingSquaresTest, WithoutCombiningEveryCellIsAForcedSquareAndPartialCellsEndOnTheBox) {
    RingList out;
    KI_MarchingSquares::run(kInside, 0, 0, 2.5, 1, 1, 1, 2, false, out);
    ASSERT_EQ(out.length, 3);
    std::vector<KI_GeomVert*> rs = rings(out);
    // The list is filled at its head: the last cell comes first.
    EXPECT_EQ(points(rs[0]), (Pts{{2, 0}, {2.5, 0}, {2.5, 1}, {2, 1}}));
    EXPECT_EQ(points(rs[2]), (Pts{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    for (KI_GeomVert* r : rs) {
        EXPECT_EQ(forcedCount(r), 4);
        EXPECT_GT(KI_GeomVert::signedArea(r), 0);
    }
    freeAll(out);

    const Iso zero = [](double, double) -> std::optional<double> { return 0.0; };
    const Iso none = [](double, double) -> std::optional<double> { return std::nullopt; };
    KI_MarchingSquares::run(zero, 0, 0, 3, 3, 1, 1, 2, true, out);
    KI_MarchingSquares::run(none, 0, 0, 3, 3, 1, 1, 2, false, out);
    KI_MarchingSquares::run(kInside, 0, 0, 0, 3, 1, 1, 2, false, out);
    EXPECT_EQ(out.length, 0);
}

TEST(KI_MarchingSquaresTest, CrossingsInterpolateAndRefineWithinTheQuality) {
    int calls = 0;
    // Root at x = 0.3 along the top of one cell; the samples make plain interpolation miss it.
    const Iso f = [&](double x, double y) -> std::optional<double> {
        ++calls;
        return (x - 0.3) * (x + 2) * (1 + y);
    };
    for (int q : {-3, 0, 2, 50}) {
        SCOPED_TRACE(q);
        RingList out;
        calls = 0;
        KI_MarchingSquares::run(f, 0, 0, 1, 1, 1, 1, q, false, out);
        ASSERT_EQ(out.length, 1);
        KI_GeomVert* r = out.head->elt;
        const double cx = r->next->x;  // positions 0 then 1 (the top crossing)
        const int refinements = calls - 4;
        if (q <= 0) {
            EXPECT_EQ(refinements, 0);
            EXPECT_EQ(cx, 0.6 / (0.6 + 0.7 * 3));
        } else {
            EXPECT_LE(refinements, 2 * q);
            EXPECT_GT(refinements, 0);
        }
        if (q == 50) {
            EXPECT_NEAR(cx, 0.3, 1e-12);
        }
        freeAll(out);
    }
}

TEST(KI_MarchingSquaresTest, SaddleCentreDecidesBetweenOneHexagonAndTwoTriangles) {
    struct Case {
        double centre;
        bool diag00;  // inside corners (0,0) and (1,1) (case 10), else (1,0) and (0,1) (case 5)
        std::vector<int> sizes;
    };
    for (const Case& c : {Case{-1, true, {6}}, Case{0, true, {3, 3}}, Case{-1, false, {6}}, Case{1, false, {3, 3}}}) {
        SCOPED_TRACE(c.diag00);
        SCOPED_TRACE(c.centre);
        const Iso f = [&](double x, double y) -> std::optional<double> {
            if (x == 0.5 && y == 0.5) return c.centre;
            const bool corner = (x == 0 || x == 1) && (y == 0 || y == 1);
            if (!corner) return std::nullopt;  // stops refinement; interpolation stays in the middle
            return ((x == y) == c.diag00) ? -1.0 : 1.0;
        };
        RingList out;
        KI_MarchingSquares::run(f, 0, 0, 1, 1, 1, 1, 2, true, out);
        std::vector<int> sizes;
        for (KI_GeomVert* r : rings(out)) sizes.push_back(ringSize(r));
        EXPECT_EQ(sizes, c.sizes);
        freeAll(out);
    }
}

TEST(KI_MarchingSquaresTest, RingRegionComesOutCutOpenWithFourForcedEnds) {
    GridIso g(6, 6, 1.0);
    for (int j = 1; j <= 5; ++j)
        for (int i = 1; i <= 5; ++i) g.at(i, j) = (i == 3 && j == 3) ? 1.0 : -1.0;
    RingList out;
    KI_MarchingSquares::run(std::ref(g), 0, 0, 6, 6, 1, 1, 2, true, out);
    ASSERT_EQ(out.length, 1);
    EXPECT_EQ(forcedCount(out.head->elt), 4);
    RingList plain;
    KI_MarchingSquares::run(std::ref(g), 0, 0, 6, 6, 1, 1, 2, false, plain);
    EXPECT_NEAR(totalArea(out), totalArea(plain), 1e-9);
    freeAll(out);
    freeAll(plain);
}

TEST(KI_MarchingSquaresTest, RefusesCellSizesThatCannotTileTheBox) {
    RingList out;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (auto [w, h] : std::vector<std::pair<double, double>>{{0, 1}, {1, -1}, {nan, 1}, {1, nan}, {1e-300, 1}}) {
        SCOPED_TRACE(w);
        testsupport::endsWithin(std::chrono::seconds(10), "the run", [&, w = w, h = h] {
            EXPECT_THROW(KI_MarchingSquares::run(kInside, 0, 0, 4, 4, w, h, 2, true, out), runtime::Exception);
        });
    }
    EXPECT_THROW(KI_MarchingSquares::run(Iso{}, 0, 0, 4, 4, 1, 1, 2, true, out), runtime::Exception);
    EXPECT_EQ(out.length, 0);
}

TEST(KI_MarchingSquaresTest, RandomMasksCombineWithoutChangingTheArea) {
    std::mt19937 rng(36);
    std::uniform_real_distribution<double> val(-1, 1);
    for (int round = 0; round < 200; ++round) {
        const int w = 1 + int(rng() % 12), h = 1 + int(rng() % 12);
        GridIso g(w, h, 0);
        for (double& v : g.v) v = (rng() % 4 == 0) ? 0.0 : val(rng);
        const double cw = (rng() % 2) ? 1.0 : 0.75;
        const int q = int(rng() % 3);
        RingList a, b;
        KI_MarchingSquares::run(std::ref(g), 0, 0, w, h, cw, cw, q, true, a);
        KI_MarchingSquares::run(std::ref(g), 0, 0, w, h, cw, cw, q, false, b);
        SCOPED_TRACE(round);
        // A cell ring of area below epsilon is not output on its own but counts inside a merged
        // ring: one epsilon per cell is the most the two may differ by.
        EXPECT_NEAR(totalArea(a), totalArea(b), kite::Config::epsilon * w * h / (cw * cw));
        for (KI_GeomVert* r : rings(a)) EXPECT_GT(KI_GeomVert::signedArea(r), 0);
        freeAll(a);
        freeAll(b);
    }
}

// Found by fuzzing: two cells of a row merge along their bottom side, the cell below joins only
// the left one (the iso is exactly 0 at a corner between them), and that join releases the shared
// bottom end that the right cell still pointed at.
TEST(KI_MarchingSquaresTest, ACellBelowTwoMergedCellsJoinsOnlyThroughLiveVertices) {
    const int columns = 6, rows = 9;
    const double grid[rows][columns] = {
        {-14.5, -73.5, -67.5, -82, 20, 113.5},    {25, -37, 60.5, 87, -106, 54},
        {-90.5, -110.5, 9, 53.5, -55.5, -111.5},  {110.5, -39, 55, -32.5, 114, -13},
        {-57.5, -125.5, 52, -123.5, -31.5, -102.5}, {-111.5, -19.5, -15.5, -32.5, -128, -128},
        {-128, -128, -69, 101, -37.5, 45.5},      {42.5, -124, 113, 78, 127.5, 127.5},
        {52.5, 87, -106, 113, 78, 114},
    };
    const Iso iso = [&](double x, double y) -> std::optional<double> {
        const double gx = std::clamp(x / 10, 0.0, 1.0) * (columns - 1), gy = std::clamp(y / 10, 0.0, 1.0) * (rows - 1);
        const int ix = std::min(int(gx), columns - 2), iy = std::min(int(gy), rows - 2);
        const double fx = gx - ix, fy = gy - iy;
        return (grid[iy][ix] * (1 - fx) + grid[iy][ix + 1] * fx) * (1 - fy) +
               (grid[iy + 1][ix] * (1 - fx) + grid[iy + 1][ix + 1] * fx) * fy;
    };
    RingList combined, cells;
    KI_MarchingSquares::run(iso, 0, 0, 10, 10, 2.5, 0.125, 0, true, combined);
    KI_MarchingSquares::run(iso, 0, 0, 10, 10, 2.5, 0.125, 0, false, cells);
    for (KI_GeomVert* r : rings(combined)) EXPECT_GT(KI_GeomVert::signedArea(r), 0);
    EXPECT_NEAR(totalArea(combined), totalArea(cells), 1e-3 * totalArea(cells));
    freeAll(combined);
    freeAll(cells);
}
