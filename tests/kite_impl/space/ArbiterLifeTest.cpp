// The arbiter's life in a world, piece by piece: one record per pair whatever the order, kinds and
// kind changes, material mixing, the contact sort, islands and waking, shape removal and clear,
// the position projection, and the space's arbiter list.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "ScopedAssign.h"
#include "StepWorld.h"
#include "kite/Config.h"
#include "kite/dynamics/Arbiter.h"
#include "kite/dynamics/InteractionGroup.h"
#include "kite/phys/Compound.h"
#include "kite_impl/dynamics/KI_InteractionGroup.h"
#include "kite_impl/phys/KI_Compound.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/dynamics/KI_SpaceArbiterList.h"
#include "kite_impl/phys/KI_Material.h"
#include "kite_impl/space/KI_Island.h"

namespace kitetest {
namespace {

using kite_impl::dynamics::KI_Arbiter;
using kite_impl::dynamics::KI_ColArbiter;
using kite_impl::phys::KI_Body;
using kite_impl::shape::KI_Shape;
using kite_impl::space::KI_Component;

KI_Shape* shapeOf(kite::phys::Body* b) { return b->ki_inner->shapes.head->elt; }

// Two dynamic shapes overlapping in a world without gravity, validated by one step.
struct PairWorld {
    StepWorld w{0};
    kite::phys::Body* a = w.ball(0, 0, 10);
    kite::phys::Body* b = w.add(rect(10, 10), 15, 0);
    PairWorld() { w.step(); }
    KI_Arbiter* narrow(KI_Shape* s1, KI_Shape* s2, bool continuous = false) const {
        w->midstep = true;
        KI_Arbiter* r = w->narrowPhase(s1, s2, false, nullptr, continuous);
        w->midstep = false;
        return r;
    }
};

TEST(ArbiterLifeTest, OnePairOneArbiterWhateverTheOrder) {
    PairWorld p;
    KI_Shape* circ = shapeOf(p.a);
    KI_Shape* poly = shapeOf(p.b);
    ASSERT_EQ(p.w->c_arbiters_false.length, 1);
    KI_Arbiter* arb = p.w->c_arbiters_false.head->elt;
    EXPECT_EQ(arb->id, circ->id);  // the circle comes first
    EXPECT_EQ(arb->di, poly->id);
    EXPECT_TRUE(arb->fresh || arb->up_stamp == p.w->stamp);
    // Asked again in the same step, in either order: the same record, tested once.
    const int32_t before = arb->colarb->contacts.next->stamp;
    EXPECT_EQ(p.narrow(poly, circ), arb);
    EXPECT_EQ(p.narrow(circ, poly), arb);
    EXPECT_EQ(arb->colarb->contacts.next->stamp, before);
    EXPECT_EQ(p.w->c_arbiters_false.length, 1);
    EXPECT_EQ(StepWorld::in(p.a)->arbiters.length, 1);
}

TEST(ArbiterLifeTest, BecomingASensorRetiresTheCollisionArbiter) {
    PairWorld p;
    KI_Arbiter* col = p.w->c_arbiters_false.head->elt;
    shapeOf(p.b)->sensorEnabled = true;
    ++p.w->stamp;
    KI_Arbiter* sens = p.narrow(shapeOf(p.a), shapeOf(p.b));
    ASSERT_NE(sens, nullptr);
    EXPECT_EQ(sens->type, KI_Arbiter::SENS);
    EXPECT_TRUE(sens->intchange);
    EXPECT_FALSE(sens->fresh);
    EXPECT_TRUE(col->cleared);
    EXPECT_FALSE(col->active);
    EXPECT_EQ(StepWorld::in(p.a)->arbiters.length, 1);
    // The retired record leaves the world's list at the next pre-step, back to its pool.
    p.w.step();
    EXPECT_EQ(p.w->c_arbiters_false.length, 0);
    EXPECT_EQ(KI_ColArbiter::ki_pool, col->colarb);
    EXPECT_EQ(p.w->s_arbiters.length, 1);
}

// An ignoring group vetoes the pair wherever each side carries it: on the shape, on the body or on
// a compound above the body; one side without any group never is.
TEST(ArbiterLifeTest, AnIgnoringGroupVetoesThePairFromWhereverEachSideCarriesIt) {
    PairWorld p;
    auto group = runtime::make<kite::dynamics::InteractionGroup>();
    group->ki_inner->ignore = true;
    auto compound = runtime::make<kite::phys::Compound>();
    compound->ki_inner->group = group->ki_inner;
    KI_Shape* sa = shapeOf(p.a);
    KI_Shape* sb = shapeOf(p.b);
    KI_Body* ba = StepWorld::in(p.a);
    KI_Body* bb = StepWorld::in(p.b);
    enum Where { NONE, SHAPE, BODY, COMPOUND };
    const struct {
        Where a, b;
        bool vetoed;
    } cases[] = {{SHAPE, SHAPE, true},    {BODY, SHAPE, true}, {SHAPE, BODY, true},
                 {COMPOUND, SHAPE, true}, {BODY, COMPOUND, true}, {SHAPE, NONE, false},
                 {NONE, COMPOUND, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "/" + std::to_string(c.b));
        auto place = [&](Where w, KI_Shape* s, KI_Body* b) {
            s->group = w == SHAPE ? group->ki_inner : nullptr;
            b->group = w == BODY ? group->ki_inner : nullptr;
            b->compound = w == COMPOUND ? compound->ki_inner : nullptr;
        };
        place(c.a, sa, ba);
        place(c.b, sb, bb);
        ++p.w->stamp;
        KI_Arbiter* r = p.narrow(sa, sb);
        place(NONE, sa, ba);
        place(NONE, sb, bb);
        EXPECT_EQ(r == nullptr, c.vetoed);
    }
}

TEST(ArbiterLifeTest, ANewPairThatDoesNotTouchGoesBackToItsPool) {
    StepWorld w(0);
    auto* a = w.ball(0, 0, 10);
    auto* b = w.ball(25, 0, 10);
    w.step();
    w->midstep = true;
    EXPECT_EQ(w->narrowPhase(shapeOf(a), shapeOf(b), false, nullptr, false), nullptr);
    w->midstep = false;
    ASSERT_NE(KI_ColArbiter::ki_pool, nullptr);
    EXPECT_EQ(KI_ColArbiter::ki_pool->b1, nullptr);
    EXPECT_EQ(StepWorld::in(a)->arbiters.length, 0);
}

TEST(ArbiterLifeTest, MaterialsMixByTheRules) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double e1, e2, f1, f2, restitution, friction;
    };
    for (const Case c : {Case{0.3, 0.5, 0.25, 1, 0.4, 0.5}, Case{3, 5, 1, 1, 1, 1}, Case{-inf, inf, 1, 1, 0, 1},
                         Case{-2, 1, 1, 1, 0, 1}}) {
        SCOPED_TRACE(c.e1);
        StepWorld w(0);
        w.add(circle(10), 0, 0, false, material(c.e1, c.f1, c.f1));
        w.add(circle(10), 15, 0, false, material(c.e2, c.f2, c.f2));
        w.step();
        ASSERT_EQ(w->c_arbiters_false.length, 1);
        const KI_ColArbiter* arb = w->c_arbiters_false.head->elt;
        EXPECT_DOUBLE_EQ(arb->restitution, c.restitution);
        EXPECT_DOUBLE_EQ(arb->dyn_fric, c.friction);
        EXPECT_DOUBLE_EQ(arb->stat_fric, c.friction);
    }
}

TEST(ArbiterLifeTest, ContactSortPutsDeeperFirstAndLeavesInactiveArbitersAlone) {
    StepWorld w(0);
    w->sortcontacts = false;
    KI_ColArbiter a, b, c;
    KI_ColArbiter* arbs[] = {&a, &b, &c};
    kite_impl::dynamics::KI_Contact ca, cb, cc;
    kite_impl::dynamics::KI_Contact* cs[] = {&ca, &cb, &cc};
    for (int i = 0; i < 3; ++i) arbs[i]->oc1 = cs[i];
    auto order = [&] {
        std::vector<KI_ColArbiter*> v;
        for (auto* n = w->c_arbiters_false.head; n; n = n->next) v.push_back(n->elt);
        return v;
    };
    // Pushed at the front: the list reads a, b, c.
    for (KI_ColArbiter* x : {&c, &b, &a}) w->c_arbiters_false.add(x);
    a.active = b.active = c.active = true;
    ca.dist = -1;
    cb.dist = -1;
    cc.dist = -3;
    w->sortContacts();
    EXPECT_EQ(order(), (std::vector<KI_ColArbiter*>{&c, &b, &a}));  // equal depth: the later one first
    a.active = false;  // an inactive arbiter in front stays in front
    w->c_arbiters_false.clear();
    for (KI_ColArbiter* x : {&c, &b, &a}) w->c_arbiters_false.add(x);
    w->sortContacts();
    EXPECT_EQ(order().front(), &a);
    w->c_arbiters_false.clear();
}

// The sort's definition, on a plain array: a bottom-up merge of runs of 1, 2, 4... from the front
// in which the left arbiter goes first unless both are active and the right one is at least as deep.
std::vector<KI_ColArbiter*> referenceContactSort(std::vector<KI_ColArbiter*> v) {
    const auto rightFirst = [](const KI_ColArbiter* l, const KI_ColArbiter* r) {
        return l->active && r->active && r->oc1->dist <= l->oc1->dist;
    };
    const size_t n = v.size();
    for (size_t w = 1; w < n; w *= 2) {
        std::vector<KI_ColArbiter*> out;
        for (size_t p = 0; p < n; p += 2 * w) {
            size_t i = p, j = std::min(p + w, n);
            const size_t iend = j, jend = std::min(p + 2 * w, n);
            while (i < iend && j < jend) out.push_back(rightFirst(v[i], v[j]) ? v[j++] : v[i++]);
            while (i < iend) out.push_back(v[i++]);
            while (j < jend) out.push_back(v[j++]);
        }
        v = out;
    }
    return v;
}

TEST(ArbiterLifeTest, ContactSortMatchesTheMergeWithTiesInactiveArbitersAndNaN) {
    std::mt19937 rng(7);
    for (size_t count : {2, 3, 5, 8, 37, 100}) {
        SCOPED_TRACE(count);
        StepWorld w(0);
        w->sortcontacts = false;
        std::vector<std::unique_ptr<KI_ColArbiter>> arbs;
        std::vector<std::unique_ptr<kite_impl::dynamics::KI_Contact>> contacts;
        std::vector<KI_ColArbiter*> listed;
        // Few distinct depths, so that ties are common; a NaN depth compares as nothing.
        const double depths[] = {-3, -2, -1, -1, 0.5, std::numeric_limits<double>::quiet_NaN()};
        for (size_t i = 0; i < count; ++i) {
            arbs.push_back(std::make_unique<KI_ColArbiter>());
            contacts.push_back(std::make_unique<kite_impl::dynamics::KI_Contact>());
            KI_ColArbiter* a = arbs.back().get();
            a->oc1 = contacts.back().get();
            a->oc1->dist = depths[rng() % 6];
            a->active = rng() % 5 != 0;
            listed.push_back(a);
        }
        for (auto it = listed.rbegin(); it != listed.rend(); ++it) w->c_arbiters_false.add(*it);
        w->sortContacts();
        std::vector<KI_ColArbiter*> sorted;
        for (auto* n = w->c_arbiters_false.head; n; n = n->next) sorted.push_back(n->elt);
        EXPECT_EQ(sorted, referenceContactSort(listed));
        w->c_arbiters_false.clear();
    }
}

TEST(ArbiterLifeTest, UnionFindJoinsByRankAndCompressesPaths) {
    KI_Component* c[4];
    for (auto*& x : c) x = KI_Component::take();
    KI_Component::join(c[0], c[1]);
    EXPECT_EQ(c[1]->parent, c[0]);
    EXPECT_EQ(c[0]->rank, 1);
    KI_Component::join(c[2], c[0]);  // a rank-0 root goes under the rank-1 root
    EXPECT_EQ(c[2]->parent, c[0]);
    EXPECT_EQ(c[0]->rank, 1);
    c[3]->parent = c[2];  // a deep chain: 3 -> 2 -> 0
    EXPECT_EQ(KI_Component::find(c[3]), c[0]);
    EXPECT_EQ(c[3]->parent, c[0]);
    for (auto* x : c) KI_Component::giveBack(x);
}

TEST(ArbiterLifeTest, RestingBodiesSleepTogetherAndWakeTogether) {
    StepWorld w;
    w.ground(0, 100, 200, 10);
    auto* lower = w.box(0, 80, 10, 10);
    auto* upper = w.box(0, 60, 10, 10);
    int32_t asleepAt = 0;
    for (int i = 0; i < 400 && !asleepAt; ++i) {
        w.step();
        if (StepWorld::in(lower)->component->sleeping) asleepAt = w->stamp;
    }
    ASSERT_GT(asleepAt, 0);
    KI_Component* c1 = StepWorld::in(lower)->component;
    KI_Component* c2 = StepWorld::in(upper)->component;
    EXPECT_TRUE(c2->sleeping);
    ASSERT_NE(c1->island, nullptr);
    EXPECT_EQ(c1->island, c2->island);  // one island through their accepted contact
    EXPECT_GT(asleepAt, c1->waket + kite::Config::sleepDelay);
    EXPECT_EQ(w->live.length, 0);
    ASSERT_EQ(StepWorld::in(upper)->arbiters.length, 1);
    KI_Arbiter* between = StepWorld::in(upper)->arbiters.head->elt;
    EXPECT_TRUE(between->sleeping);
    const int32_t up = between->up_stamp;
    const int32_t slept = between->sleep_stamp;
    w.step(5);
    // Waking one wakes the island; the arbiter's age froze while it slept.
    w->non_inlined_wake(StepWorld::in(upper));
    EXPECT_FALSE(c1->sleeping);
    EXPECT_FALSE(c2->sleeping);
    EXPECT_EQ(c1->island, nullptr);
    EXPECT_EQ(w->live.length, 2);
    EXPECT_FALSE(between->sleeping);
    EXPECT_EQ(between->up_stamp, up + w->stamp - slept);
    w.step();
    EXPECT_TRUE(between->active);
}

// The delays are written by name, up to the largest int: a stack resting for a while then never
// sleeps and its contacts never expire, where the step's stamp plus the delay ran past the int.
TEST(ArbiterLifeTest, DelaysAsLongAsAnIntHoldsNeverRunOut) {
    ScopedAssign<int32_t> expiry{kite::Config::arbiterExpirationDelay, std::numeric_limits<int32_t>::max()};
    ScopedAssign<int32_t> sleep{kite::Config::sleepDelay, std::numeric_limits<int32_t>::max()};
    StepWorld w;
    w.ground(0, 100, 200, 10);
    auto* box = w.box(0, 80, 10, 10);
    w.step(200);
    EXPECT_FALSE(StepWorld::in(box)->component->sleeping);
    EXPECT_EQ(StepWorld::in(box)->arbiters.length, 1);
}

TEST(ArbiterLifeTest, RemovingAShapeEndsItsInteractionsAndWakesTheOtherSide) {
    StepWorld w;
    w.ground(0, 100, 200, 10);
    auto* lower = w.box(0, 80, 10, 10);
    auto* upper = w.box(0, 60, 10, 10);
    w.step(3);
    auto* arbs = &StepWorld::in(upper)->arbiters;
    ASSERT_EQ(arbs->length, 1);
    KI_Arbiter* between = arbs->head->elt;
    auto shape = runtime::Ref<kite::shape::Shape>(shapeOf(lower)->outer);
    (void)lower->get_shapes()->remove(shape.get());
    EXPECT_TRUE(between->cleared);
    EXPECT_FALSE(between->active);
    EXPECT_EQ(arbs->length, 0);
    EXPECT_EQ(StepWorld::in(lower)->arbiters.length, 0);
    EXPECT_EQ(shapeOf(upper)->body->component->waket, w->stamp + 1);
    w.step();  // the cleared arbiter leaves the lists at the next pre-step
    for (auto* n = w->c_arbiters_false.head; n; n = n->next) EXPECT_NE(n->elt, between);
}

TEST(ArbiterLifeTest, ClearEmptiesTheWorldAndReturnsEveryRecord) {
    StepWorld w;
    w.ground(0, 100, 200, 10);
    auto* lower = w.box(0, 80, 10, 10);
    w.box(0, 60, 10, 10);
    w.step(200);  // asleep in an island
    ASSERT_TRUE(StepWorld::in(lower)->component->sleeping);
    w->gravityx = 3;
    w->clear();
    EXPECT_EQ(w->stamp, 0);
    EXPECT_EQ(w->time, 0);
    EXPECT_EQ(w->gravityx, 3);
    for (int32_t len : {w->bodies.length, w->live.length, w->staticsleep.length, w->c_arbiters_true.length,
                        w->c_arbiters_false.length, w->kinematics.length})
        EXPECT_EQ(len, 0);
    for (auto& b : w.keep) {
        EXPECT_EQ(b->ki_inner->space, nullptr);
        EXPECT_EQ(b->ki_inner->arbiters.length, 0);
        EXPECT_EQ(b->ki_inner->component, nullptr);
    }
    // The bodies can enter a world again and simulate.
    for (auto& b : w.keep) (void)w->wrap_bodies->push(b.get());
    w.step(10);
    EXPECT_GT(w->c_arbiters_true.length + w->c_arbiters_false.length, 0);
}

TEST(ArbiterLifeTest, PositionProjectionStartsBeyondTheSlop) {
    struct Case {
        double depth, moved;
    };
    for (const Case c : {Case{0.5, (0.5 - 0.2) * 0.6}, Case{0.15, 0}}) {
        SCOPED_TRACE(c.depth);
        StepWorld w(0);
        w.ground(0, 100, 200, 10);
        auto* ball = w.ball(0, 90 - 10 + c.depth, 10);
        w->step(1.0 / 60, 0, 1);
        EXPECT_NEAR(StepWorld::in(ball)->posy, 80 + c.depth - c.moved, 1e-9);
    }
}

TEST(ArbiterLifeTest, SpaceArbiterListShowsActiveArbitersInListOrder) {
    StepWorld w(0);
    w.ground(0, 100, 200, 10);
    auto* a = w.ball(0, 80.5, 10);
    auto* b = w.ball(50, 80.5, 10);
    auto* s = w.ball(100, 80.5, 10);
    shapeOf(s)->sensorEnabled = true;
    w.step();
    (void)a;
    (void)b;
    auto list = runtime::make<kite_impl::dynamics::KI_SpaceArbiterList>();
    list->space = w.space.get();
    ASSERT_EQ(list->ki_gl(), 3);
    EXPECT_EQ(list->at(2)->ki_inner->type, KI_Arbiter::SENS);
    const Ref<kite::dynamics::Arbiter> first = list->at(0);
    EXPECT_EQ(list->at(1)->ki_inner, w->c_arbiters_true.head->next->elt);
    EXPECT_EQ(list->at(0), first);
    EXPECT_EQ(list->at(3), nullptr);
    EXPECT_EQ(list->toString(),
              "[" + first->toString() + "," + list->at(1)->toString() + "," + list->at(2)->toString() + "]");
    w->c_arbiters_true.head->elt->active = false;
    w->c_arbiters_true.modified = true;
    EXPECT_EQ(list->ki_gl(), 2);
    EXPECT_EQ(list->get_length(), 2);
}

}  // namespace
}  // namespace kitetest
