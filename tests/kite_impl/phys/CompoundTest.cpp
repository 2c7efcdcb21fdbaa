// Compounds: moving members between owners and spaces, depths, refusals; and who keeps what alive.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../space/StepWorld.h"
#include "KiteWorld.h"
#include "kite/constraint/Constraint.h"
#include "kite/constraint/ConstraintList.h"
#include "kite/constraint/PivotJoint.h"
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

// Bodies and compounds entered through the engine's space instead of its public lists are held
// and listed as those lists hold them: dropped by their maker they still fall, touch the ground
// and sleep (ASan watches the reads), and each way out (the engine's own, another space, the
// public list, clear) lets go of them; whatever is still in the space goes with it.
TEST(Ownership, EnteredThroughTheEngineSpaceBodiesAndCompoundsAreHeldAsThroughItsLists) {
    using kite_impl::phys::KI_Body;
    using kite_impl::phys::KI_Compound;
    kitetest::StepWorld w;
    kite_impl::space::KI_Space* engine = w.space.get();
    auto made = [](const Ref<kite::shape::Shape>& s, double x, double y, bool isStatic = false) {
        auto b = body(isStatic ? kite::phys::BodyType::get_STATIC() : kite::phys::BodyType::get_DYNAMIC(), x, y);
        (void)b->get_shapes()->push(s.get());
        return b;
    };
    auto enter = [&](const Ref<kite::shape::Shape>& s, double x, double y, bool isStatic = false) {
        auto b = made(s, x, y, isStatic);
        engine->addBody(b->ki_inner);
        return b->ki_inner;
    };
    KI_Body* ground = enter(kitetest::rect(200, 10), 0, 100, true);
    KI_Body* loose = enter(kitetest::rect(5, 5), -100, 84);
    KI_Body* moving = enter(kitetest::circle(5), -60, 84);
    KI_Compound* joined = nullptr;
    KI_Compound* single = nullptr;
    std::vector<KI_Body*> members;
    {
        // Two boxes pinned together with a ball in a child compound, and a compound of one ball.
        auto top = runtime::make<Compound>(), child = runtime::make<Compound>(), lone = runtime::make<Compound>();
        auto a = made(kitetest::rect(5, 5), 0, 84), b = made(kitetest::rect(5, 5), 12, 84);
        auto c = made(kitetest::circle(5), 40, 84), d = made(kitetest::circle(5), 80, 84);
        (void)top->get_bodies()->push(a.get());
        (void)top->get_bodies()->push(b.get());
        auto pin = runtime::make<kite::constraint::PivotJoint>(
            a.get(), b.get(), kite::geom::Vec2::get(6, 0, true).get(), kite::geom::Vec2::get(-6, 0, true).get());
        (void)top->get_constraints()->push(pin.get());
        (void)child->get_bodies()->push(c.get());
        (void)top->get_compounds()->push(child.get());
        (void)lone->get_bodies()->push(d.get());
        engine->addCompound(top->ki_inner);
        engine->addCompound(lone->ki_inner);
        // Already in: nothing changes.
        engine->addCompound(lone->ki_inner);
        engine->addBody(loose);
        joined = top->ki_inner;
        single = lone->ki_inner;
        members = {a->ki_inner, b->ki_inner, c->ki_inner, d->ki_inner};
    }  // only the space holds them now
    EXPECT_EQ(w->wrap_bodies->get_length(), 3);
    EXPECT_EQ(w->wrap_compounds->get_length(), 2);

    std::vector<KI_Body*> all = members;
    all.insert(all.end(), {loose, moving});
    auto asleep = [&all] {
        return std::all_of(all.begin(), all.end(), [](KI_Body* b) { return b->component->sleeping; });
    };
    for (int i = 0; i < 600 && !asleep(); ++i) w.step();
    EXPECT_TRUE(asleep());
    for (KI_Body* b : all) {
        SCOPED_TRACE(b->posx);
        EXPECT_NEAR(b->posy, 85, 0.5) << "resting on the ground";
        EXPECT_EQ(b->arbiters.length, 1);
    }

    // Out again, each way, stepping after each so the ground's contacts with what left are read.
    engine->remBody(loose);
    EXPECT_EQ(w->wrap_bodies->get_length(), 2);
    w.step(3);
    kitetest::World other;
    other->addBody(moving);
    EXPECT_EQ(moving->space, other.space.get());
    EXPECT_EQ(w->wrap_bodies->get_length(), 1);
    EXPECT_EQ(other->wrap_bodies->get_length(), 1);
    {
        // The public list (which borrows what it is given) finds it where the engine listed it.
        const Ref<kite::phys::Body> pushed(moving->outer);
        (void)w->wrap_bodies->push(pushed.get());
    }
    EXPECT_EQ(other->wrap_bodies->get_length(), 0);
    EXPECT_EQ(w->wrap_bodies->get_length(), 2);
    other->addBody(moving);
    const Ref<Compound> kept(single->outer);
    EXPECT_TRUE(w->wrap_compounds->remove(kept.get()));
    EXPECT_EQ(kept->ki_inner->space, nullptr);
    EXPECT_EQ(members[3]->space, nullptr);
    // A member leaving through its compound's own list is the compound's to let go, not the space's.
    const Ref<Compound> child(joined->compounds.head->elt->outer);
    EXPECT_TRUE(joined->wrap_compounds->remove(child.get()));
    EXPECT_EQ(members[2]->space, nullptr);
    EXPECT_EQ(w->wrap_compounds->get_length(), 1);
    engine->remCompound(joined);
    EXPECT_EQ(w->wrap_compounds->get_length(), 0);
    w.step(3);
    EXPECT_EQ(ground->arbiters.length, 0);
    engine->addCompound(kept->ki_inner);
    other->addCompound(kept->ki_inner);
    EXPECT_EQ(w->wrap_compounds->get_length(), 0);
    EXPECT_EQ(other->wrap_compounds->get_length(), 1);
    engine->addCompound(kept->ki_inner);
    w->clear();
    EXPECT_EQ(w->wrap_bodies->get_length(), 0);
    EXPECT_EQ(w->wrap_compounds->get_length(), 0);
    EXPECT_EQ(kept->ki_inner->space, nullptr);
    engine->addCompound(kept->ki_inner);  // left for the space's own end
}
