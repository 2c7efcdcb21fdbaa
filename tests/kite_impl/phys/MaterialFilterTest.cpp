// Materials and fluid properties fanning out to shapes, interaction filters and groups.
#include <gtest/gtest.h>

#include <string>

#include "KiteWorld.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/dynamics/InteractionGroup.h"
#include "kite/phys/Material.h"
#include "kite_impl/dynamics/KI_Arbiter.h"
#include "kite_impl/dynamics/KI_InteractionFilter.h"
#include "kite_impl/dynamics/KI_InteractionGroup.h"
#include "kite_impl/phys/KI_Material.h"

using kite::phys::Material;
using kite_impl::dynamics::KI_InteractionFilter;
using kite_impl::phys::KI_Material;
using runtime::Ref;
using kitetest::World;

TEST(KI_Material, NewRecordDefaults) {
    KI_Material m;
    EXPECT_EQ(m.elasticity, 0);
    EXPECT_EQ(m.dynamicFriction, 1);
    EXPECT_EQ(m.staticFriction, 2);
    EXPECT_EQ(m.density, 0.001);
    EXPECT_EQ(m.rollingFriction, 0.01);
}

TEST(KI_Material, ChangesFanOutWithTheirFlags) {
    struct Case {
        const char* name;
        void (*change)(Material*);
        bool wakes, arbiters, mass, drag;
    };
    const Case cases[] = {
        {"elasticity", [](Material* m) { m->set_elasticity(0.5); }, true, true, false, false},
        {"dynamicFriction", [](Material* m) { m->set_dynamicFriction(3); }, true, true, false, true},
        {"staticFriction", [](Material* m) { m->set_staticFriction(3); }, true, true, false, false},
        {"density", [](Material* m) { m->set_density(5); }, true, false, true, false},
        {"rollingFriction", [](Material* m) { m->set_rollingFriction(0.2); }, true, true, false, false},
        {"same value", [](Material* m) { m->set_density(1); }, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto mat = runtime::make<Material>();
        auto s = kitetest::circle(1);
        s->set_material(mat.get());
        auto b = kitetest::body();
        (void)b->get_shapes()->push(s.get());
        w.add(b.get());
        auto* z = b->ki_inner;
        kite_impl::dynamics::KI_Arbiter arb;
        z->arbiters.add(&arb);
        z->validate_mass();
        z->validate_inertia();
        z->validate_localCOM();
        s->ki_inner->validate_angDrag();
        World::sleep(b.get());
        c.change(mat.get());
        EXPECT_EQ(!z->component->sleeping, c.wakes);
        EXPECT_EQ(arb.invalidated, c.arbiters);
        EXPECT_EQ(z->zip_mass && z->zip_inertia && z->zip_localCOM, c.mass);
        EXPECT_EQ(s->ki_inner->zip_angDrag, c.drag);
        EXPECT_FALSE(s->ki_inner->zip_area_inertia);  // the shape's own area stays valid
        EXPECT_EQ(s->ki_inner->refmaterial.density, mat->ki_inner->density);
        z->arbiters.remove(&arb);
    }
}

TEST(KI_Material, SharingPoolsAndWrappers) {
    World w;
    auto s = kitetest::circle(1);
    auto b = kitetest::body();
    (void)b->get_shapes()->push(s.get());
    KI_Material* own = s->ki_inner->material;
    EXPECT_EQ(own->shapes.length, 0);  // body in no space: no list
    w.add(b.get());
    EXPECT_TRUE(own->shapes.has(s->ki_inner));
    // invalidate(0) only refreshes the shape's copy.
    own->rollingFriction = 0.5;
    World::sleep(b.get());
    own->invalidate(0);
    EXPECT_TRUE(b->ki_inner->component->sleeping);
    EXPECT_EQ(s->ki_inner->refmaterial.rollingFriction, 0.5);
    // The same material again: nothing happens, not even a wake.
    s->ki_inner->setMaterial(own);
    EXPECT_TRUE(b->ki_inner->component->sleeping);
    // A wrapper is made once; its own default record goes to the pool holding a new record's values,
    // not the public defaults, so a shape's default material taken from the pool is a new one's.
    auto poolLength = [] {
        int n = 0;
        for (KI_Material* m = KI_Material::ki_pool; m; m = m->next) ++n;
        return n;
    };
    const int before = poolLength();
    auto pub = own->wrapper();
    EXPECT_EQ(poolLength(), before + (before == 0));  // one record more, or the same one back
    EXPECT_EQ(own->wrapper().get(), pub.get());
    EXPECT_EQ(poolLength(), before + (before == 0));
    ASSERT_NE(KI_Material::ki_pool, nullptr);
    EXPECT_EQ(KI_Material::ki_pool->rollingFriction, 0.01);
    EXPECT_EQ(pub->ki_inner, own);
    EXPECT_EQ(pub->get_rollingFriction(), 0.5);
    // Raising the dynamic friction alone makes the next drag validation recompute.
    s->ki_inner->validate_angDrag();
    own->dynamicFriction = 4;
    const double drag = s->ki_inner->angDrag;
    s->ki_inner->validate_angDrag();
    EXPECT_EQ(s->ki_inner->angDrag, 4 * drag);
}

TEST(KI_FluidProperties, WakesOnlyFluidShapes) {
    World w;
    auto fluid = runtime::make<kite::phys::FluidProperties>();
    auto a = kitetest::circle(1), c = kitetest::circle(1);
    a->ki_inner->fluidEnabled = true;
    auto ba = kitetest::body(), bc = kitetest::body();
    for (auto [s, b] : {std::pair{a.get(), ba.get()}, std::pair{c.get(), bc.get()}}) {
        s->ki_inner->setFluidProperties(fluid->ki_inner);
        (void)b->get_shapes()->push(s);
        w.add(b);
        World::sleep(b);
    }
    fluid->set_viscosity(3);
    EXPECT_FALSE(ba->ki_inner->component->sleeping);
    EXPECT_TRUE(bc->ki_inner->component->sleeping);
    EXPECT_EQ(fluid->ki_inner->shapes.length, 2);
}

TEST(KI_InteractionFilter, WordTests) {
    struct Case {
        int32_t g1, m1, g2, m2;
        bool collide;
    };
    const Case cases[] = {
        {1, -1, 1, -1, true}, {1, 0, 1, 0, false}, {1, 1, 2, 2, false}, {1, 3, 2, 3, true}, {1, 3, 2, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.g1) + "/" + std::to_string(c.m1) + " vs " + std::to_string(c.g2) + "/" +
                     std::to_string(c.m2));
        KI_InteractionFilter a, b;
        a.collisionGroup = a.sensorGroup = a.fluidGroup = c.g1;
        a.collisionMask = a.sensorMask = a.fluidMask = c.m1;
        b.collisionGroup = b.sensorGroup = b.fluidGroup = c.g2;
        b.collisionMask = b.sensorMask = b.fluidMask = c.m2;
        EXPECT_EQ(KI_InteractionFilter::shouldCollide(a, b), c.collide);
        EXPECT_EQ(KI_InteractionFilter::shouldCollide(b, a), c.collide);
        EXPECT_EQ(KI_InteractionFilter::shouldSense(a, b), c.collide);
        EXPECT_EQ(KI_InteractionFilter::shouldFlow(a, b), c.collide);
    }
}

TEST(KI_InteractionFilter, ChangesWakeListedShapesAndPoolKeepsDefaults) {
    World w;
    auto f = runtime::make<kite::dynamics::InteractionFilter>();
    auto s = kitetest::circle(1), loose = kitetest::circle(1);
    s->set_filter(f.get());
    loose->set_filter(f.get());
    auto b = kitetest::body(), idle = kitetest::body();
    (void)b->get_shapes()->push(s.get());
    (void)idle->get_shapes()->push(loose.get());
    w.add(b.get());
    World::sleep(b.get());
    f->ki_inner->collisionMask = 0;
    f->ki_inner->invalidate();
    EXPECT_FALSE(b->ki_inner->component->sleeping);
    EXPECT_EQ(f->ki_inner->shapes.length, 1);  // the shape whose body is in no space is not listed
    // Once nobody holds a changed filter, its record returns with the default words.
    KI_InteractionFilter* rec = f->ki_inner;
    s->set_filter(runtime::make<kite::dynamics::InteractionFilter>().get());
    loose->set_filter(s->get_filter().get());
    f = nullptr;
    EXPECT_EQ(KI_InteractionFilter::ki_pool, rec);
    EXPECT_EQ(rec->collisionMask, -1);
}

TEST(KI_InteractionGroup, NearestCommonGroupDecides) {
    using kite_impl::dynamics::KI_InteractionGroup;
    auto root = runtime::make<kite::dynamics::InteractionGroup>(), left = runtime::make<kite::dynamics::InteractionGroup>(),
         right = runtime::make<kite::dynamics::InteractionGroup>();
    KI_InteractionGroup* R = root->ki_inner;
    for (auto* g : {left->ki_inner, right->ki_inner}) {
        g->group = R;
        g->depth = 1;
        R->groups.add(g);
    }
    auto s1 = kitetest::circle(1), s2 = kitetest::circle(1), s3 = kitetest::circle(1);
    auto b1 = kitetest::body();
    (void)b1->get_shapes()->push(s1.get());
    b1->ki_inner->group = left->ki_inner;  // through the body
    s2->ki_inner->group = right->ki_inner;
    EXPECT_FALSE(KI_InteractionGroup::ignoresPair(s1->ki_inner, s2->ki_inner));
    EXPECT_EQ(root->toString(), "InteractionGroup");
    R->ignore = true;
    EXPECT_EQ(root->toString(), "InteractionGroup:ignore");
    EXPECT_TRUE(KI_InteractionGroup::ignoresPair(s1->ki_inner, s2->ki_inner));
    EXPECT_FALSE(KI_InteractionGroup::ignoresPair(s1->ki_inner, s3->ki_inner));  // s3 has none
    left->ki_inner->ignore = false;
    s3->ki_inner->group = left->ki_inner;
    b1->ki_inner->group = left->ki_inner;
    EXPECT_FALSE(KI_InteractionGroup::ignoresPair(s1->ki_inner, s3->ki_inner));  // nearest is `left`
    // invalidate(false) on a group that does not ignore does nothing, even above an ignoring one.
    World w;
    w.add(b1.get());
    left->ki_inner->interactors.add(b1->ki_inner);
    World::sleep(b1.get());
    R->ignore = false;
    right->ki_inner->ignore = true;
    R->invalidate(false);
    EXPECT_TRUE(b1->ki_inner->component->sleeping);
    R->invalidate(true);
    EXPECT_FALSE(b1->ki_inner->component->sleeping);
    left->ki_inner->interactors.remove(b1->ki_inner);
    for (auto* g : {left->ki_inner, right->ki_inner}) R->groups.remove(g);
    b1->ki_inner->group = nullptr;  // the body leaves the space with no group to unregister from
}

TEST(KI_Space, DegeneratePolygonIsRefusedAndTheSpaceUnchanged) {
    World w;
    struct Case {
        const char* name;
        std::initializer_list<std::pair<double, double>> pts;
    };
    const Case cases[] = {
        {"two", {{0, 0}, {1, 0}}},
        {"repeated", {{0, 0}, {1, 0}, {1, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = kitetest::body();
        (void)b->get_shapes()->push(kitetest::polygon(c.pts).get());
        EXPECT_THROW(w.add(b.get()), runtime::Exception);
        EXPECT_EQ(w->bodies.length, 0);
        EXPECT_EQ(b->ki_inner->space, nullptr);
        // A body already in the space refuses it too, keeping its shapes.
        auto in = kitetest::body();
        w.add(in.get());
        EXPECT_THROW((void)in->get_shapes()->push(kitetest::polygon(c.pts).get()), runtime::Exception);
        EXPECT_EQ(in->get_shapes()->get_length(), 0);
        (void)w->wrap_bodies->remove(in.get());
    }
    auto ok = kitetest::body();
    (void)ok->get_shapes()->push(kitetest::box(1).get());
    w.add(ok.get());
    EXPECT_EQ(w->bodies.length, 1);
}

TEST(KI_InteractionFilter, PairKindFollowsGroupsSensingFluidAndCollision) {
    struct Case {
        const char* name;
        bool sensor, fluid, senseOk, staticBoth;
        int32_t kind;
    };
    const Case cases[] = {
        {"plain", false, false, true, false, 1},
        {"sensor", true, false, true, false, 2},
        {"sensor failing its test falls through", true, false, false, false, 1},
        {"fluid", false, true, true, false, 4},
        {"fluid between immovable bodies", false, true, true, true, 0},
        {"collision between immovable bodies", false, false, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s1 = kitetest::circle(1), s2 = kitetest::circle(1);
        auto b1 = kitetest::body(), b2 = kitetest::body();
        (void)b1->get_shapes()->push(s1.get());
        (void)b2->get_shapes()->push(s2.get());
        for (auto* b : {b1->ki_inner, b2->ki_inner}) {
            b->validate_mass();
            b->validate_inertia();
            if (c.staticBoth) b->imass = b->iinertia = 0;
        }
        s1->ki_inner->sensorEnabled = c.sensor;
        s1->ki_inner->fluidEnabled = c.fluid;
        if (!c.senseOk) s2->ki_inner->filter->sensorMask = 0;
        EXPECT_EQ(KI_InteractionFilter::pairKind(s1->ki_inner, s2->ki_inner), c.kind);
        EXPECT_EQ(KI_InteractionFilter::pairKind(s2->ki_inner, s1->ki_inner), c.kind);
    }
}
