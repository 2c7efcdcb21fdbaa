// A terrain re-carve as the game runs it, through the public classes: a cell's static body leaves
// the space and drops its shapes, the cell is traced and cut into convex pieces, the pieces become
// the body's new shapes and the body comes back with the ground's filter. Once warm, carving a
// crater allocates nothing, also one of a size and place never carved before: every record, view
// and list comes from the engine's pools, which grow ahead of need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "AllocationCount.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/AABB.h"
#include "kite/geom/GeomPoly.h"
#include "kite/geom/GeomPolyList.h"
#include "kite/geom/MarchingSquares.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "kite/space/Space.h"

TEST(TerrainRecarve, AWarmRecarveAllocatesNothing) {
    using kite::geom::Vec2;
    struct Crater {
        double x, y, r;
    };
    constexpr int CELL = 30, COLUMNS = 20, ROWS = 10;
    // Rolling ground below y = 100 or so, with every crater carved so far cut out of it.
    std::vector<Crater> carved;
    carved.reserve(128);
    const kite::geom::MarchingSquares::Iso iso = [&carved](double x, double y) -> std::optional<double> {
        double value = 100 + 20 * std::sin(x / 40) - y;
        for (const Crater& c : carved) value = std::max(value, c.r - std::hypot(x - c.x, y - c.y));
        return value;
    };
    auto space = runtime::make<kite::space::Space>(Vec2::get(0, 600, true).get());
    auto filter = runtime::make<kite::dynamics::InteractionFilter>(1, 3);
    auto bounds = runtime::make<kite::geom::AABB>(0, 0, CELL, CELL);
    auto granularity = Vec2::get(5, 5);
    std::vector<runtime::Ref<kite::phys::Body>> cells(COLUMNS * ROWS);
    int shapes = 0;
    auto rebuild = [&](int i, int j) {
        auto& body = cells[size_t(j * COLUMNS + i)];
        if (body) {
            body->set_space(nullptr);
            body->get_shapes()->clear();
        }
        bounds->set_x(i * CELL);
        bounds->set_y(j * CELL);
        auto traced = kite::geom::MarchingSquares::run(iso, bounds.get(), granularity.get(), 8, nullptr, true);
        if (traced->empty()) return;
        if (!body) body = runtime::make<kite::phys::Body>(kite::phys::BodyType::get_STATIC());
        auto it = traced->iterator();
        while (it->hasNext()) {
            auto poly = it->next();
            auto pieces = poly->convexDecomposition(true);
            auto pit = pieces->iterator();
            while (pit->hasNext()) {
                auto piece = pit->next();
                if (piece->isConvex()) {
                    (void)body->get_shapes()->add(runtime::make<kite::shape::Polygon>(piece.get()).get());
                    ++shapes;
                }
                piece->dispose();
            }
            pieces->clear();
            poly->dispose();
        }
        traced->clear();
        body->set_space(space.get());
        body->setShapeFilters(filter.get());
    };
    // The cells under the crater's box, as the game's terrain rebuilds them, then a step.
    auto carve = [&](const Crater& c) {
        carved.push_back(c);
        const int i0 = std::max(0, int((c.x - c.r) / CELL)), i1 = std::min(COLUMNS - 1, int((c.x + c.r) / CELL));
        const int j0 = std::max(0, int((c.y - c.r) / CELL)), j1 = std::min(ROWS - 1, int((c.y + c.r) / CELL));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) rebuild(i, j);
        space->step(1.0 / 60);
    };
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> x(20, COLUMNS * CELL - 20), y(60, 200), radius(30, 70);
    auto next = [&] {
        const double cx = x(rng), cy = y(rng);
        return Crater{cx, cy, radius(rng)};
    };
    for (int j = 0; j < ROWS; ++j)
        for (int i = 0; i < COLUMNS; ++i) rebuild(i, j);
    space->step(1.0 / 60);
    for (int warm = 0; warm < 4; ++warm) carve(next());
    shapes = 0;
    ASSERT_TRUE(testsupport::allocationCountWorks());
    for (int crater = 0; crater < 100; ++crater) {
        const Crater c = next();
        testsupport::AllocationCount count;
        carve(c);
        ASSERT_EQ(count.stop(), 0) << "crater " << crater << " at (" << c.x << ", " << c.y << "), radius " << c.r;
    }
    EXPECT_GT(shapes, 100);
}
