// A terrain re-carve as the game runs it, through the public classes: a cell's static body leaves
// the space and drops its shapes, the cell is traced and cut into convex pieces, the pieces become
// the body's new shapes and the body comes back with the ground's filter. Once warm, doing that
// again allocates nothing: every record, view and list comes from the engine's pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <vector>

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

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocation hooks (its allocator interface; GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAlloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));

std::atomic<long> g_allocations{0};
void countAllocation(const volatile void*, size_t) { g_allocations.fetch_add(1, std::memory_order_relaxed); }
void ignoreFree(const volatile void*) {}
#endif

}  // namespace

TEST(TerrainRecarve, AWarmRecarveAllocatesNothing) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "counts allocations through the address sanitizer's hooks";
#else
    using kite::geom::Vec2;
    constexpr int CELL = 30;
    // Ground below y = 100 with a crater of radius 50 around (75, 100).
    const kite::geom::MarchingSquares::Iso iso = [](double x, double y) -> std::optional<double> {
        const double ground = 100 - y;
        const double crater = 50 - std::hypot(x - 75, y - 100);
        return std::max(ground, crater);
    };
    auto space = runtime::make<kite::space::Space>(Vec2::get(0, 600, true).get());
    auto filter = runtime::make<kite::dynamics::InteractionFilter>(1, 3);
    auto bounds = runtime::make<kite::geom::AABB>(0, 0, CELL, CELL);
    auto granularity = Vec2::get(5, 5);
    std::vector<runtime::Ref<kite::phys::Body>> cells(5 * 6);
    int shapes = 0;
    auto rebuild = [&](int i, int j) {
        auto& body = cells[size_t(j * 5 + i)];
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
    auto recarve = [&] {
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 5; ++i) rebuild(i, j);
        space->step(1.0 / 60);
    };
    for (int warm = 0; warm < 3; ++warm) recarve();
    shapes = 0;
    ASSERT_EQ(__sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree), 1);
    g_allocations = 0;
    recarve();
    const long allocations = g_allocations.load();
    (void)__sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
    EXPECT_GT(shapes, 10);
    EXPECT_EQ(allocations, 0);
#endif
}
