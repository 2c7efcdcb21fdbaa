// Compounds: moving members between owners and spaces, depths, refusals; and who keeps what alive.
#include <gtest/gtest.h>

#include "KiteWorld.h"
#include "kite/constraint/Constraint.h"
#include "kite/constraint/ConstraintList.h"
#include "kite/phys/Compound.h"
#include "kite/phys/CompoundList.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/phys/KI_Compound.h"
#include "runtime/Exception.h"

using kite::phys::Compound;
using runtime::Ref;
using kitetest::body;
using kitetest::World;

TEST(KI_Compound, MembersMoveBetweenOwners) {
    World w;
    auto b = body();
    w.add(b.get());
    auto a = runtime::make<Compound>(), c = runtime::make<Compound>();
    // A body directly in a space, added to a compound in no space, leaves the space.
    (void)a->get_bodies()->push(b.get());
    EXPECT_EQ(b->ki_inner->space, nullptr);
    EXPECT_EQ(w->bodies.length, 0);
    EXPECT_EQ(b->ki_inner->compound, a->ki_inner);
    EXPECT_FALSE(a->get_bodies()->push(b.get()));  // already there: one entry
    EXPECT_EQ(a->get_bodies()->get_length(), 1);
    // From compound A to compound C, which is in the space: A loses it, the space gains it.
    (void)w->wrap_compounds->push(c.get());
    (void)c->get_bodies()->push(b.get());
    EXPECT_EQ(a->get_bodies()->get_length(), 0);
    EXPECT_EQ(b->ki_inner->space, w.space.get());
    EXPECT_TRUE(w->live.has(b->ki_inner));
    (void)c->get_bodies()->remove(b.get());
    EXPECT_EQ(b->ki_inner->space, nullptr);
    EXPECT_EQ(b->ki_inner->compound, nullptr);

    // Joints follow the same rules.
    auto k = runtime::make<kite::constraint::Constraint>();
    (void)c->get_constraints()->push(k.get());
    EXPECT_EQ(k->ki_inner->space, w.space.get());
    EXPECT_TRUE(w->live_constraints.has(k->ki_inner));
    EXPECT_NE(k->ki_inner->cbSet, nullptr);
    (void)a->get_constraints()->push(k.get());
    EXPECT_EQ(k->ki_inner->space, nullptr);
    EXPECT_FALSE(w->live_constraints.has(k->ki_inner));
}

TEST(KI_Compound, DepthsFollowTheWholeSubtree) {
    auto b = runtime::make<Compound>(), c = runtime::make<Compound>(), d = runtime::make<Compound>();
    (void)c->get_compounds()->push(d.get());
    EXPECT_EQ(d->ki_inner->depth, 2);
    (void)b->get_compounds()->push(c.get());
    EXPECT_EQ(c->ki_inner->depth, 2);
    EXPECT_EQ(d->ki_inner->depth, 3);  // revised with its parent
    (void)b->get_compounds()->remove(c.get());
    EXPECT_EQ(c->ki_inner->depth, 1);
    EXPECT_EQ(d->ki_inner->depth, 2);
}

TEST(KI_Compound, ACompoundCannotHoldItselfOrAnAncestor) {
    auto b = runtime::make<Compound>(), c = runtime::make<Compound>(), d = runtime::make<Compound>();
    (void)b->get_compounds()->push(c.get());
    (void)c->get_compounds()->push(d.get());
    for (auto* inner : {b.get(), c.get(), d.get()}) {
        SCOPED_TRACE(inner->ki_inner->depth);
        EXPECT_THROW((void)inner->get_compounds()->push(b.get()), runtime::Exception);
    }
    EXPECT_THROW((void)d->get_compounds()->push(c.get()), runtime::Exception);
    EXPECT_EQ(b->ki_inner->compound, nullptr);
    EXPECT_EQ(c->ki_inner->compound, b->ki_inner);
    EXPECT_EQ(d->get_compounds()->get_length(), 0);
}

TEST(KI_Compound, WakeReachesEveryBodyBelow) {
    World w;
    auto top = runtime::make<Compound>(), child = runtime::make<Compound>();
    auto b1 = body(), b2 = body();
    (void)top->get_bodies()->push(b1.get());
    (void)child->get_bodies()->push(b2.get());
    (void)top->get_compounds()->push(child.get());
    top->ki_inner->wake();  // in no space: nothing to do
    (void)w->wrap_compounds->push(top.get());
    World::sleep(b1.get());
    World::sleep(b2.get());
    top->ki_inner->wake();
    EXPECT_FALSE(b1->ki_inner->component->sleeping);
    EXPECT_FALSE(b2->ki_inner->component->sleeping);
}

TEST(Ownership, SpacesKeepBodiesAndBodiesKeepShapes) {
    World w;
    kite::shape::Circle* raw = nullptr;
    kite::phys::Body* rawBody = nullptr;
    {
        auto b = body();
        auto s = kitetest::circle(1);
        raw = s.get();
        rawBody = b.get();
        (void)b->get_shapes()->push(s.get());
        w.add(b.get());
    }
    // Dropped by the caller, still simulated.
    ASSERT_EQ(w->bodies.length, 1);
    EXPECT_EQ(w->bodies.head->elt->outer, rawBody);
    EXPECT_EQ(rawBody->ki_inner->shapes.head->elt->outer, raw);
    EXPECT_EQ(raw->ki_inner->body, rawBody->ki_inner);
    // A shape taken off keeps its public object for whoever holds it.
    Ref<kite::shape::Shape> held(raw);
    (void)w->wrap_bodies->remove(rawBody);  // the body goes now, its shape stays with `held`
    EXPECT_EQ(held->ki_inner->body, nullptr);
}

TEST(Ownership, ViewsOutliveTheirOwnersSafely) {
    runtime::Ref<kite::shape::ShapeList> shapes;
    runtime::Ref<kite::phys::BodyList> members;
    {
        auto b = body();
        (void)b->get_shapes()->push(kitetest::circle(1).get());
        shapes = b->get_shapes();
        auto k = runtime::make<Compound>();
        (void)k->get_bodies()->push(b.get());
        members = k->get_bodies();
    }
    EXPECT_EQ(shapes->get_length(), 0);
    EXPECT_EQ(members->get_length(), 0);
    EXPECT_THROW((void)members->push(body().get()), runtime::Exception);
}
