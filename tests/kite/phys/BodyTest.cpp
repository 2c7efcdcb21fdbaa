#include "kite/phys/Body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "KiteWorld.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/dynamics/InteractionGroup.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/BodyType.h"
#include "kite/phys/Compound.h"
#include "kite/phys/Material.h"
#include "kite/shape/Circle.h"
#include "kite/shape/ShapeList.h"
#include "kite/space/Space.h"
#include "kite_impl/dynamics/KI_InteractionFilter.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_Space.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

using kite::geom::Vec2;
using kite::phys::Body;
using kite::phys::BodyType;
using runtime::make;

// A dynamic body of known mass (a 2x2 box of density 1) and inertia, in a space.
struct BodyInSpace : ::testing::Test {
    runtime::Ref<kite::space::Space> space = make<kite::space::Space>();
    runtime::Ref<Body> body = kitetest::body();
    void SetUp() override {
        (void)body->get_shapes()->add(kitetest::box(1).get());
        body->set_space(space.get());
        body->ki_inner->validate_mass();
        body->ki_inner->validate_inertia();
    }
};

TEST(Body, ConstructionAndPrintedForms) {
    auto weak = Vec2::get(3, 4, true);
    auto b = make<Body>(nullptr, weak.get());
    EXPECT_EQ(b->get_type().get(), BodyType::get_DYNAMIC().get());
    EXPECT_EQ(weak->ki_inner, nullptr);  // consumed
    EXPECT_EQ(b->get_position()->toString(), "{ x: 3 y: 4 }");
    EXPECT_TRUE(b->get_allowRotation());
    struct Case {
        runtime::Ref<BodyType> type;
        const char* word;
    } cases[] = {{nullptr, "(dynamic)#"},
                 {BodyType::get_STATIC(), "(static)#"},
                 {BodyType::get_KINEMATIC(), "(kinematic)#"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        auto x = make<Body>(c.type);
        EXPECT_EQ(x->toString(), c.word + std::to_string(x->get_id()));
    }
    auto space = make<kite::space::Space>();
    auto world = space->ki_inner->__static;
    EXPECT_EQ(world->toString(), "(space::world)#" + std::to_string(world->get_id()));
}

TEST(Interactor, IdsUserDataAndCompounds) {
    auto a = make<Body>();
    auto c = kitetest::circle(1);
    auto k = make<kite::phys::Compound>();
    EXPECT_EQ(c->get_id(), a->get_id() + 1);
    EXPECT_EQ(k->get_id(), c->get_id() + 1);
    EXPECT_EQ(k->toString(), "Compound" + std::to_string(k->get_id()));
    EXPECT_EQ(static_cast<kite::phys::Interactor*>(k.get())->kite::phys::Interactor::toString(), "");
    auto data = a->get_userData();
    EXPECT_TRUE(data.isAnonymous());
    EXPECT_TRUE(data.fieldNames().empty());
    data.setField("actor", runtime::Value(7));
    EXPECT_EQ(a->get_userData().field("actor").toInt32(), 7);  // the same object
}

TEST_F(BodyInSpace, ImpulsesChangeVelocitiesByMassAndInertia) {
    auto* z = body->ki_inner;
    const double m = z->mass, ii = z->iinertia;
    ASSERT_GT(m, 0);
    body->applyImpulse(Vec2::get(2, -4, true).get());
    EXPECT_DOUBLE_EQ(z->velx, 2 / m);
    EXPECT_DOUBLE_EQ(z->vely, -4 / m);
    EXPECT_EQ(z->angvel, 0);
    body->applyImpulse(Vec2::get(1, 0).get(), Vec2::get(0, 0, true).get());  // at the origin
    EXPECT_EQ(z->angvel, 0);
    body->applyImpulse(Vec2::get(1, 0).get(), Vec2::get(0, 1).get());
    EXPECT_DOUBLE_EQ(z->angvel, -ii);

    // Sleepable: a sleeping body ignores it, an awake one takes it without being woken.
    kitetest::World::sleep(body.get());
    const double vx = z->velx;
    auto j = Vec2::get(5, 5, true);
    body->applyImpulse(j.get(), nullptr, true);
    EXPECT_EQ(z->velx, vx);
    EXPECT_EQ(j->ki_inner, nullptr);  // still consumed
    EXPECT_TRUE(z->component->sleeping);
    body->applyImpulse(Vec2::get(1, 0, true).get());  // an ordinary impulse wakes it
    EXPECT_FALSE(z->component->sleeping);

    auto ground = kitetest::body(BodyType::get_STATIC());
    (void)ground->get_shapes()->add(kitetest::box(1).get());
    ground->set_space(space.get());
    ground->applyImpulse(Vec2::get(100, 100, true).get(), Vec2::get(3, 3, true).get());
    EXPECT_EQ(ground->ki_inner->velx, 0);
    EXPECT_EQ(ground->ki_inner->angvel, 0);
}

TEST_F(BodyInSpace, SpacePropertyMovesTheBody) {
    EXPECT_EQ(body->get_space().get(), space.get());
    body->set_space(space.get());
    EXPECT_EQ(space->get_bodies()->get_length(), 1);
    EXPECT_FALSE(space->get_bodies()->push(body.get()));  // already in this world
    auto other = make<kite::space::Space>();
    body->set_space(other.get());
    EXPECT_EQ(space->get_bodies()->get_length(), 0);
    EXPECT_EQ(other->get_bodies()->at(0).get(), body.get());
    body->set_space(nullptr);
    EXPECT_EQ(body->get_space(), nullptr);
    EXPECT_EQ(other->get_bodies()->get_length(), 0);
}

TEST_F(BodyInSpace, ShapeFiltersAndRotation) {
    auto second = kitetest::circle(1);
    (void)body->get_shapes()->add(second.get());
    auto filter = make<kite::dynamics::InteractionFilter>(2, 2);
    EXPECT_EQ(body->setShapeFilters(filter.get()), body.get());
    auto it = body->get_shapes()->iterator();
    while (it->hasNext()) EXPECT_EQ(it->next()->get_filter().get(), filter.get());

    body->set_allowRotation(false);
    body->ki_inner->validate_inertia();
    EXPECT_EQ(body->ki_inner->iinertia, 0);
    EXPECT_TRUE(std::isinf(body->ki_inner->inertia));
    body->set_allowRotation(true);
    body->ki_inner->validate_inertia();
    EXPECT_GT(body->ki_inner->iinertia, 0);
}

// By name, the shapes of a body take a filter only from a filter: null or an object of another class
// is refused with the runtime's error before any shape is touched.
TEST_F(BodyInSpace, ShapeFiltersByNameTakeOnlyAFilter) {
    (void)body->get_shapes()->add(kitetest::circle(1).get());
    const auto filters = [&] {
        std::vector<kite::dynamics::InteractionFilter*> out;
        auto it = body->get_shapes()->iterator();
        while (it->hasNext()) out.push_back(it->next()->get_filter().get());
        return out;
    };
    const auto before = filters();
    const runtime::Value setShapeFilters = runtime::Value(body).field("setShapeFilters");
    const std::pair<runtime::Value, const char*> refused[] = {
        {runtime::Value(), "Null Object Reference"},
        {runtime::Value(make<Vec2>(1, 2)), "Invalid Cast"},
        {runtime::Value(2), "Invalid Cast"},
    };
    for (const auto& [given, message] : refused) {
        SCOPED_TRACE(given.toString());
        try {
            (void)setShapeFilters.call(std::vector<runtime::Value>{given});
            ADD_FAILURE() << "taken";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), message);
        }
        EXPECT_EQ(filters(), before);
    }
    auto filter = make<kite::dynamics::InteractionFilter>(2, 2);
    EXPECT_EQ(setShapeFilters.call(std::vector<runtime::Value>{runtime::Value(filter)}), runtime::Value(body));
    EXPECT_EQ(filters(), std::vector<kite::dynamics::InteractionFilter*>(2, filter.get()));
}

TEST(Body, WorldCentreOfMassFollowsThePose) {
    auto b = kitetest::body(nullptr, 10, 0);
    (void)b->get_shapes()->add(kitetest::circle(1, 2, 0).get());
    auto com = b->get_worldCOM();
    EXPECT_EQ(b->get_worldCOM().get(), com.get());
    EXPECT_EQ(com->toString(), "{ x: 12 y: 0 }");
    b->ki_inner->rot = 3.141592653589793 / 2;
    b->ki_inner->zip_axis = true;
    EXPECT_NEAR(com->get_y(), 2, 1e-12);
    b->get_position()->set_x(0);
    EXPECT_NEAR(com->get_x(), 0, 1e-12);
}

TEST(Material, DefaultsTextsAndDensityScale) {
    auto m = make<kite::phys::Material>();
    EXPECT_EQ(m->toString(),
              "{ elasticity: 0 dynamicFriction: 1 staticFriction: 2 density: 1 rollingFriction: 0.001 }");
    m->set_density(5);
    EXPECT_EQ(m->ki_inner->density, 0.005);
    EXPECT_EQ(m->get_density(), 5);
    EXPECT_EQ(make<kite::phys::FluidProperties>()->toString(), "{ density: 1 viscosity: 1 gravity: null }");
    EXPECT_EQ(make<kite::phys::FluidProperties>(2.5, 0.5)->toString(), "{ density: 2.5 viscosity: 0.5 gravity: null }");
}

TEST(InteractionFilter, DefaultsAndGroupsText) {
    auto f = make<kite::dynamics::InteractionFilter>();
    auto* r = f->ki_inner;
    EXPECT_EQ(r->collisionGroup, 1);
    EXPECT_EQ(r->collisionMask, -1);
    EXPECT_EQ(r->sensorGroup, 1);
    EXPECT_EQ(r->sensorMask, -1);
    EXPECT_EQ(r->fluidGroup, 1);
    EXPECT_EQ(r->fluidMask, -1);
    auto g = make<kite::dynamics::InteractionFilter>(2, 2);
    EXPECT_EQ(g->ki_inner->collisionGroup, 2);
    EXPECT_EQ(g->ki_inner->collisionMask, 2);
    EXPECT_EQ(g->ki_inner->sensorMask, -1);
    EXPECT_EQ(make<kite::dynamics::InteractionGroup>()->toString(), "InteractionGroup");
    EXPECT_EQ(make<kite::dynamics::InteractionGroup>(true)->toString(), "InteractionGroup:ignore");
}
