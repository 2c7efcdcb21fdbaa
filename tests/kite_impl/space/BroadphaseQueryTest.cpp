// Circle and ray queries answer alike in both broad phases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BroadphaseFixture.h"
#include "kite/geom/RayResult.h"
#include "kite/phys/BodyList.h"
#include "kite_impl/dynamics/KI_InteractionFilter.h"
#include "kite_impl/geom/KI_ConvexRayResult.h"
#include "kite_impl/geom/KI_Ray.h"

namespace {

using kitetest::PhaseWorld;
using runtime::Ref;

Ref<kite::shape::Polygon> boxAt(double cx, double cy, double h) {
    return kitetest::polygon({{cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}});
}

struct Queries : ::testing::TestWithParam<bool> {
    PhaseWorld w{GetParam()};

    kite::phys::Body* addShapes(std::vector<Ref<kite::shape::Shape>> shapes, bool isStatic = false) {
        auto b = kitetest::body(isStatic ? kite::phys::BodyType::get_STATIC() : nullptr, 0, 0);
        for (auto& s : shapes) (void)b->get_shapes()->push(s.get());
        (void)w.space->wrap_bodies->push(b.get());
        PhaseWorld::refresh(b.get());
        w.bodies.push_back(b);
        return b.get();
    }
    Ref<kite::phys::BodyList> query(double x, double y, double r, bool containment,
                                    kite::phys::BodyList* output = nullptr,
                                    kite_impl::dynamics::KI_InteractionFilter* filter = nullptr) {
        return w.bp()->bodiesInCircle(x, y, r, containment, filter, output);
    }
};

TEST_P(Queries, WithoutContainmentABodyIsFoundOnce) {
    auto* twoShapes = addShapes({boxAt(-3, 0, 1), boxAt(3, 0, 1)});
    auto* far = addShapes({boxAt(100, 0, 1)});
    // Found at once: the query places shapes that never went through a step.
    auto found = query(0, 0, 5, false);
    EXPECT_EQ(found->get_length(), 1);
    EXPECT_TRUE(found->has(twoShapes));
    EXPECT_FALSE(found->has(far));
    auto out = runtime::make<kite::phys::BodyList>();
    (void)out->push(twoShapes);
    auto again = query(0, 0, 5, false, out.get());
    EXPECT_EQ(again.get(), out.get());
    EXPECT_EQ(out->get_length(), 1);
}

TEST_P(Queries, ContainmentNeedsEveryCandidateShapeInside) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> centres;  // unit boxes
        bool found;
    };
    const Case cases[] = {
        {"inside and crossing", {{0, 0}, {5, 0}}, false},
        {"crossing and inside", {{5, 0}, {0, 0}}, false},
        {"inside and far away", {{0, 0}, {50, 0}}, true},
        {"all inside", {{-2, 0}, {2, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ref<kite::shape::Shape>> shapes;
        for (auto [x, y] : c.centres) shapes.push_back(boxAt(x, y, 1));
        auto* b = addShapes(shapes);
        auto found = query(0, 0, 5, true);
        EXPECT_EQ(found->has(b), c.found);
        (void)w.space->wrap_bodies->remove(b);
    }
}

TEST_P(Queries, ContainmentTakesOutABodyTheOutputAlreadyHeld) {
    auto* crossing = addShapes({boxAt(5, 0, 1)});
    auto* untouched = addShapes({boxAt(80, 0, 1)});
    auto out = runtime::make<kite::phys::BodyList>();
    (void)out->push(crossing);
    (void)out->push(untouched);
    (void)query(0, 0, 5, true, out.get());
    EXPECT_FALSE(out->has(crossing));
    EXPECT_TRUE(out->has(untouched));
}

TEST_P(Queries, RestingBodiesAreFoundAndFiltersApply) {
    auto* ground = addShapes({boxAt(0, 0, 2)}, true);
    auto* sleeper = addShapes({boxAt(3, 0, 1)});
    kitetest::World::sleep(sleeper);
    EXPECT_EQ(query(0, 0, 4, false)->get_length(), 2);
    EXPECT_TRUE(query(0, 0, 4, false)->has(ground));
    kite_impl::dynamics::KI_InteractionFilter none;
    none.collisionMask = 0;
    EXPECT_EQ(query(0, 0, 4, false, nullptr, &none)->get_length(), 0);
}

// A query of radius 0 must not leave the reusable circle unable to grow again.
TEST_P(Queries, AZeroRadiusQueryDoesNotSpoilTheNext) {
    auto* b = addShapes({boxAt(0, 0, 1)});
    EXPECT_EQ(query(10, 10, 0, false)->get_length(), 0);
    auto found = query(0, 0, 2, false);
    EXPECT_TRUE(found->has(b));
    EXPECT_EQ(query(20, 20, 1, false)->get_length(), 0);
    EXPECT_TRUE(query(1.5, 0, 1, false)->has(b));
}

struct TestRay {
    kite_impl::geom::KI_Ray r;
    TestRay(double ox, double oy, double dx, double dy, double maxdist) {
        r.origin->set_x(ox);
        r.origin->set_y(oy);
        r.direction->set_x(dx);
        r.direction->set_y(dy);
        r.maxdist = maxdist;
    }
};

TEST_P(Queries, RaysFindTheNearestHitThroughTheFilter) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    auto* nearBox = addShapes({boxAt(10, 0, 1)});
    addShapes({boxAt(20, 0, 1)}, true);
    addShapes({kitetest::circle(1, 30, 0)});
    addShapes({boxAt(-10, 0, 1)});
    struct Case {
        const char* name;
        double ox, dx, maxdist;
        double distance;  // -1: no hit
    };
    const Case cases[] = {
        {"to the right", 0, 1, inf, 9},
        {"to the left", 0, -1, inf, 9},
        {"inside the reach", 0, 1, 9.5, 9},
        {"short of everything", 0, 1, 8, -1},
        {"zero reach", 0, 1, 0, -1},
        {"from beyond, backwards: the circle", 40, -1, inf, 10 - std::sqrt(1 - 0.25 * 0.25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRay ray(c.ox, 0.25, c.dx, 0, c.maxdist);
        auto hit = w.bp()->rayCast(&ray.r, false, nullptr);
        if (c.distance < 0) {
            EXPECT_EQ(hit, nullptr);
        } else {
            ASSERT_NE(hit, nullptr);
            EXPECT_DOUBLE_EQ(hit->ki_inner->toiDistance, c.distance);
            hit->ki_inner->free();
        }
    }
    // The nearest box fails the filter: the ray goes on to the next one.
    kite_impl::dynamics::KI_InteractionFilter skip;
    skip.collisionMask = 2;
    PhaseWorld::shapeOf(nearBox)->filter->collisionGroup = 1;
    for (auto& b : w.bodies)
        if (b.get() != nearBox) PhaseWorld::shapeOf(b.get())->filter->collisionGroup = 2;
    TestRay ray(0, 0.25, 1, 0, inf);
    auto hit = w.bp()->rayCast(&ray.r, false, &skip);
    ASSERT_NE(hit, nullptr);
    EXPECT_DOUBLE_EQ(hit->ki_inner->toiDistance, 19);
    hit->ki_inner->free();
    if (!GetParam()) {
        EXPECT_EQ(w.tree()->openlist.head, nullptr);
    }
    kite_impl::dynamics::KI_InteractionFilter none;
    none.collisionMask = 0;
    EXPECT_EQ(w.bp()->rayCast(&ray.r, false, &none), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothPhases, Queries, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sweep" : "Tree"; });

}  // namespace
