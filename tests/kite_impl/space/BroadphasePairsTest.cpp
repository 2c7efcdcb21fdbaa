#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

#include "BroadphaseFixture.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/phys/KI_Material.h"
#include "kite_impl/space/KI_AABBNode.h"
#include "kite_impl/space/KI_AABBPair.h"

namespace {

using kitetest::PairRecorder;
using kitetest::PhaseWorld;
using kite_impl::geom::KI_AABB;
using kite_impl::space::KI_AABBPair;

// Every pair of shapes of different bodies, not both static, whose boxes overlap.
std::vector<std::pair<int, int>> bruteForce(const PhaseWorld& w) {
    std::vector<std::pair<int, int>> v;
    const size_t n = w.bodies.size();
    for (size_t i = 0; i < n; ++i) {
        auto* a = PhaseWorld::shapeOf(w.bodies[i].get());
        for (size_t j = i + 1; j < n; ++j) {
            auto* b = PhaseWorld::shapeOf(w.bodies[j].get());
            if (a->body->type == 1 && b->body->type == 1) continue;
            if (KI_AABB::overlap(*a->aabb, *b->aabb)) v.emplace_back(std::min(a->id, b->id), std::max(a->id, b->id));
        }
    }
    std::sort(v.begin(), v.end());
    return v;
}

// Both phases over the same moving boxes; pairs named by body index so the two worlds compare.
TEST(BroadphasePairs, RandomMovingBoxesMatchBruteForceInBothPhases) {
    PhaseWorld tree(false), sweep(true);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0, 1500), half(2, 10), vel(-4, 4);
    struct Mover {
        double x, y, vx, vy;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < 540; ++i) {
        const bool isStatic = i >= 500;
        const double h = half(rng), x = pos(rng), y = pos(rng);
        tree.add(kitetest::box(h), x, y, isStatic);
        sweep.add(kitetest::box(h), x, y, isStatic);
        if (!isStatic) movers.push_back({x, y, vel(rng), vel(rng)});
    }
    auto indexOf = [](const PhaseWorld& w) {
        std::unordered_map<int, int> index;
        for (size_t i = 0; i < w.bodies.size(); ++i) index[PhaseWorld::shapeOf(w.bodies[i].get())->id] = int(i);
        return index;
    };
    const auto treeIndex = indexOf(tree), sweepIndex = indexOf(sweep);
    auto byIndex = [](const std::unordered_map<int, int>& index, std::vector<std::pair<int, int>> ids) {
        for (auto& [a, b] : ids) {
            a = index.at(a);
            b = index.at(b);
            if (a > b) std::swap(a, b);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    for (int step = 0; step < 1000; ++step) {
        for (size_t i = 0; i < movers.size(); ++i) {
            Mover& m = movers[i];
            m.x += m.vx;
            m.y += m.vy;
            if (m.x < 0 || m.x > 1500) m.vx = -m.vx;
            if (m.y < 0 || m.y > 1500) m.vy = -m.vy;
            PhaseWorld::move(tree.bodies[i].get(), m.x, m.y);
            PhaseWorld::move(sweep.bodies[i].get(), m.x, m.y);
        }
        PairRecorder t, s;
        tree.findPairs(t);
        sweep.findPairs(s);
        const auto expected = byIndex(treeIndex, bruteForce(tree));
        ASSERT_EQ(byIndex(treeIndex, t.got), expected) << "tree phase, step " << step;
        ASSERT_EQ(byIndex(sweepIndex, s.got), expected) << "sweep phase, step " << step;
    }
}

struct TreePairs : ::testing::Test {
    PhaseWorld w{false};
    PairRecorder rec;
    int pairs() const {
        int n = 0;
        for (auto* p = w.tree()->pairs; p; p = p->next) ++n;
        return n;
    }
};

TEST_F(TreePairs, PairsLiveWhileFatBoxesOverlapAndAreHandedOnOnlyWhileBoxesDo) {
    auto* ground = w.add(kitetest::box(5), 0, 0, true);
    auto* mover = w.add(kitetest::box(1), 0, 5.5);
    w.findPairs(rec);
    ASSERT_EQ(rec.got.size(), 1u);
    KI_AABBPair* p = w.tree()->pairs;
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->first);
    // Apart by 1.5 but within each other's fat boxes: kept, not handed on.
    PhaseWorld::move(mover, 0, 7.5);
    rec.got.clear();
    w.findPairs(rec);
    EXPECT_TRUE(rec.got.empty());
    EXPECT_EQ(w.tree()->pairs, p);
    // Fat boxes part: the pair is freed from every list.
    PhaseWorld::move(mover, 0, 40);
    w.findPairs(rec);
    EXPECT_EQ(w.tree()->pairs, nullptr);
    EXPECT_EQ(PhaseWorld::shapeOf(ground)->pairs.length, 0);
    EXPECT_EQ(PhaseWorld::shapeOf(mover)->pairs.length, 0);
    EXPECT_EQ(KI_AABBPair::ki_pool, p);
}

TEST_F(TreePairs, ShapesOfOneBodyOrTwoStaticBodiesNeverPair) {
    auto b = kitetest::body(nullptr, 0, 0);
    (void)b->get_shapes()->push(kitetest::box(1).get());
    (void)b->get_shapes()->push(kitetest::box(1).get());
    (void)w.space->wrap_bodies->push(b.get());
    PhaseWorld::refresh(b.get());
    w.add(kitetest::box(1), 0, 0, true);
    w.add(kitetest::box(1), 0, 0, true);
    w.findPairs(rec);
    // Each of the body's two shapes with each static box; nothing else.
    EXPECT_EQ(rec.got.size(), 4u);
    (void)w.space->wrap_bodies->remove(b.get());
}

TEST_F(TreePairs, PairsOfRestingBodiesParkAndRevive) {
    auto* ground = w.add(kitetest::box(5), 0, 0, true);
    auto* mover = w.add(kitetest::box(1), 0, 5.5);
    w.findPairs(rec);
    KI_AABBPair* p = w.tree()->pairs;
    ASSERT_NE(p, nullptr);
    kitetest::World::sleep(w.bodies[1].get());
    w.bp()->sync(PhaseWorld::shapeOf(mover));
    rec.got.clear();
    w.findPairs(rec);
    EXPECT_TRUE(rec.got.empty());
    EXPECT_EQ(w.tree()->pairs, nullptr);
    EXPECT_TRUE(p->sleeping);
    EXPECT_TRUE(PhaseWorld::shapeOf(ground)->pairs.has(p));
    EXPECT_TRUE(PhaseWorld::shapeOf(mover)->pairs.has(p));
    EXPECT_FALSE(PhaseWorld::shapeOf(mover)->node->dyn);
    // Waking re-places the shape; its search finds the parked pair again instead of a new one.
    w.space->non_inlined_wake(mover->ki_inner);
    w.bp()->sync(PhaseWorld::shapeOf(mover));
    w.findPairs(rec);
    EXPECT_EQ(w.tree()->pairs, p);
    EXPECT_EQ(p->next, nullptr);
    EXPECT_FALSE(p->sleeping);
    EXPECT_EQ(rec.got.size(), 1u);
    EXPECT_EQ(PhaseWorld::shapeOf(mover)->pairs.length, 1);
}

TEST_F(TreePairs, RemovingAShapeFreesItsLiveAndParkedPairs) {
    auto* a = w.add(kitetest::box(5), 0, 0, true);
    auto* sleeper = w.add(kitetest::box(1), 0, 5.5);
    auto* awake = w.add(kitetest::box(1), 0, -5.5);
    w.findPairs(rec);
    EXPECT_EQ(pairs(), 2);
    kitetest::World::sleep(sleeper);
    w.bp()->sync(PhaseWorld::shapeOf(sleeper));
    w.findPairs(rec);
    EXPECT_EQ(pairs(), 1);
    auto* s = PhaseWorld::shapeOf(a);
    EXPECT_EQ(s->pairs.length, 2);
    (void)w.space->wrap_bodies->remove(a);
    EXPECT_EQ(pairs(), 0);
    EXPECT_EQ(s->node, nullptr);
    EXPECT_EQ(PhaseWorld::shapeOf(sleeper)->pairs.length, 0);
    EXPECT_EQ(PhaseWorld::shapeOf(awake)->pairs.length, 0);
}

TEST_F(TreePairs, RemovingAShapeKeepsTheOrderOfTheOtherLivePairs) {
    w.add(kitetest::box(20), 0, 0, true);
    kite::phys::Body* movers[3];
    for (int i = 0; i < 3; ++i) movers[i] = w.add(kitetest::box(1), -12 + 12 * i, 20.5);
    w.findPairs(rec);
    std::vector<KI_AABBPair*> before;
    for (auto* p = w.tree()->pairs; p; p = p->next) before.push_back(p);
    ASSERT_EQ(before.size(), 3u);
    auto* gone = PhaseWorld::shapeOf(movers[1])->node;
    (void)w.space->wrap_bodies->remove(movers[1]);
    std::vector<KI_AABBPair*> after;
    KI_AABBPair* back = nullptr;
    for (auto* p = w.tree()->pairs; p; back = p, p = p->next) {
        EXPECT_EQ(p->prev, back);
        after.push_back(p);
    }
    std::vector<KI_AABBPair*> expected;
    for (auto* p : before)
        if (p->n1 && p->n1 != gone && p->n2 != gone) expected.push_back(p);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(after.size(), 2u);
}

TEST_F(TreePairs, AShapeAddedAndRemovedBeforePlacementLeavesNoTrace) {
    auto b = kitetest::body(nullptr, 0, 0);
    (void)b->get_shapes()->push(kitetest::box(1).get());
    (void)w.space->wrap_bodies->push(b.get());
    EXPECT_NE(w.tree()->syncs, nullptr);
    (void)w.space->wrap_bodies->remove(b.get());
    EXPECT_EQ(w.tree()->syncs, nullptr);
    EXPECT_EQ(w.tree()->dtree.root, nullptr);
    EXPECT_EQ(w.tree()->stree.root, nullptr);
}

TEST_F(TreePairs, ANodeReplacedBeforeTheStepIsSearchedOnce) {
    w.add(kitetest::box(5), 0, 0, true);
    auto* mover = w.add(kitetest::box(1), 0, 5.5);
    w.tree()->sync_broadphase();  // a query places both; they stay on moves
    PhaseWorld::move(mover, 4, 5.5);
    w.bp()->sync(PhaseWorld::shapeOf(mover));
    EXPECT_TRUE(PhaseWorld::shapeOf(mover)->node->moved);
    w.findPairs(rec);
    EXPECT_EQ(pairs(), 1);
    EXPECT_EQ(rec.got.size(), 1u);
    EXPECT_EQ(w.tree()->moves, nullptr);
    EXPECT_EQ(w.tree()->syncs, nullptr);
}

// Every shape leaves exactly once, whether placed, waiting for its first placement or waiting to
// be placed again; parked pairs are freed too, so shapes can enter a world afresh.
TEST_F(TreePairs, ClearTellsEveryShapeOnceAndFreesParkedPairs) {
    auto* ground = w.add(kitetest::box(5), 0, 0, true);
    auto* sleeper = w.add(kitetest::box(1), 0, 5.5);
    auto* moved = w.add(kitetest::box(1), 100, 0);
    w.findPairs(rec);
    kitetest::World::sleep(sleeper);
    w.bp()->sync(PhaseWorld::shapeOf(sleeper));
    w.findPairs(rec);
    ASSERT_TRUE(w.tree()->pairs == nullptr && PhaseWorld::shapeOf(ground)->pairs.length == 1);
    PhaseWorld::move(moved, 200, 0);
    w.bp()->sync(PhaseWorld::shapeOf(moved));
    auto* fresh = w.add(kitetest::box(1), -100, 0);
    std::vector<kite_impl::shape::KI_Shape*> shapes;
    for (auto* b : {ground, sleeper, moved, fresh}) shapes.push_back(PhaseWorld::shapeOf(b));
    for (auto* s : shapes) ASSERT_TRUE(s->material->shapes.has(s));
    w.bp()->clear();
    for (auto* s : shapes) {
        EXPECT_EQ(s->node, nullptr);
        EXPECT_FALSE(s->material->shapes.has(s));
        EXPECT_EQ(s->pairs.length, 0);
    }
    EXPECT_EQ(w.tree()->syncs, nullptr);
    EXPECT_EQ(w.tree()->dtree.root, nullptr);
    EXPECT_EQ(w.tree()->stree.root, nullptr);
    // Back in, as the world would after its own clear; the space can then let them go.
    for (auto* s : shapes) {
        w.bp()->insert(s);
        s->addedToSpace();
    }
    w.findPairs(rec);
    EXPECT_EQ(PhaseWorld::shapeOf(ground)->pairs.length, 1);
}

int lastFirst = 0;

// Equal left edges trade places at every sort, so their pair comes first one way, then the other.
TEST(SweepPairs, EqualLeftEdgesAlternate) {
    PhaseWorld w(true);
    auto* a = w.add(kitetest::box(1), 0, 0);
    auto* b = w.add(kitetest::box(1), 0, 1);
    std::vector<int> firsts;
    for (int i = 0; i < 3; ++i) {
        kite_impl::space::KI_PairHandler h = [](kite_impl::shape::KI_Shape* s1, kite_impl::shape::KI_Shape*, bool,
                                                kite_impl::dynamics::KI_Arbiter*) -> kite_impl::dynamics::KI_Arbiter* {
            lastFirst = s1->id;
            return nullptr;
        };
        w.bp()->sweep->findPairs(h);
        firsts.push_back(lastFirst);
    }
    const int ia = PhaseWorld::shapeOf(a)->id, ib = PhaseWorld::shapeOf(b)->id;
    EXPECT_TRUE((firsts == std::vector<int>{ia, ib, ia}) || (firsts == std::vector<int>{ib, ia, ib}));
}

}  // namespace
