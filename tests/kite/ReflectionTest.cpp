// The physics classes reached by name through the runtime's registry: each one resolves under its
// dotted name with its base, and a small world is built, stepped and queried by name alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyType.h"
#include "kite/phys/Material.h"
#include "kite/space/Space.h"
#include "kite/shape/Shape.h"
#include "kite/shape/ShapeList.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

using runtime::ClassInfo;
using runtime::Value;

namespace {

const ClassInfo& named(const char* name) {
    const ClassInfo* info = ClassInfo::forName(name);
    if (!info) throw std::runtime_error(std::string("not registered: ") + name);
    return *info;
}

Value make(const char* name, std::vector<Value> args = {}) { return Value(named(name).create(args)); }

// obj.name(args...) through the registry.
Value call(const Value& obj, const char* name, std::vector<Value> args = {}) {
    runtime::Object& o = *obj.asObject();
    const Value fn = o.getClass()->method(o, name);
    return (*fn.asFunction())(args);
}

Value callStatic(const char* cls, const char* name, std::vector<Value> args = {}) {
    const Value fn = named(cls).getStatic(name);
    return (*fn.asFunction())(args);
}

std::string text(const Value& obj) { return call(obj, "toString").toString(); }

}  // namespace

TEST(KiteReflection, EveryPhysicsClassResolvesWithItsBase) {
    const std::vector<std::pair<const char*, const char*>> table = {
        {"kite.space.Space", nullptr}, {"kite.space.Broadphase", nullptr},
        {"kite.phys.Interactor", nullptr}, {"kite.phys.Body", "kite.phys.Interactor"},
        {"kite.phys.Compound", "kite.phys.Interactor"}, {"kite.phys.Material", nullptr},
        {"kite.phys.FluidProperties", nullptr}, {"kite.phys.BodyType", nullptr}, {"kite.phys.MassMode", nullptr},
        {"kite.phys.InertiaMode", nullptr}, {"kite.phys.GravMassMode", nullptr},
        {"kite.shape.Shape", "kite.phys.Interactor"}, {"kite.shape.Circle", "kite.shape.Shape"},
        {"kite.shape.Polygon", "kite.shape.Shape"}, {"kite.shape.Edge", nullptr}, {"kite.shape.ShapeType", nullptr},
        {"kite.shape.ValidationResult", nullptr}, {"kite.geom.Vec2", nullptr}, {"kite.geom.Vec3", nullptr},
        {"kite.geom.Mat23", nullptr}, {"kite.geom.MatMN", nullptr}, {"kite.geom.AABB", nullptr},
        {"kite.geom.Ray", nullptr}, {"kite.geom.RayResult", nullptr}, {"kite.geom.ConvexResult", nullptr},
        {"kite.geom.GeomPoly", nullptr}, {"kite.geom.MarchingSquares", nullptr}, {"kite.geom.Winding", nullptr},
        {"kite.dynamics.Arbiter", nullptr}, {"kite.dynamics.CollisionArbiter", "kite.dynamics.Arbiter"},
        {"kite.dynamics.Contact", nullptr}, {"kite.dynamics.ArbiterType", nullptr},
        {"kite.dynamics.InteractionFilter", nullptr}, {"kite.dynamics.InteractionGroup", nullptr},
        {"kite.constraint.Constraint", nullptr}, {"kite.constraint.PivotJoint", "kite.constraint.Constraint"},
        {"kite.constraint.WeldJoint", "kite.constraint.Constraint"},
        {"kite.constraint.AngleJoint", "kite.constraint.Constraint"},
        {"kite.constraint.MotorJoint", "kite.constraint.Constraint"},
        {"kite.constraint.DistanceJoint", "kite.constraint.Constraint"},
        {"kite.constraint.LineJoint", "kite.constraint.Constraint"},
        {"kite.constraint.PulleyJoint", "kite.constraint.Constraint"},
        {"kite.constraint.UserConstraint", "kite.constraint.Constraint"}, {"kite.callbacks.CbType", nullptr},
        {"kite.callbacks.CbEvent", nullptr}, {"kite.callbacks.InteractionType", nullptr},
        {"kite.callbacks.ListenerType", nullptr}, {"kite.callbacks.PreFlag", nullptr},
        {"kite.dynamics.ArbiterList", nullptr}, {"kite.phys.CompoundList", nullptr},
        {"kite.geom.RayResultList", nullptr}, {"kite.callbacks.CbTypeIterator", nullptr},
        {"kite.callbacks.ListenerIterator", nullptr}, {"kite.dynamics.ArbiterIterator", nullptr},
        {"kite_impl.dynamics.KI_SpaceArbiterList", "kite.dynamics.ArbiterList"},
    };
    for (const auto& [name, base] : table) {
        SCOPED_TRACE(name);
        const ClassInfo* info = ClassInfo::forName(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name(), name);
        if (base) {
            ASSERT_NE(info->base(), nullptr);
            EXPECT_EQ(info->base()->name(), base);
        }
    }
    // An enumeration made by name is none of its values.
    for (const char* e : {"kite.space.Broadphase", "kite.phys.BodyType", "kite.callbacks.CbEvent"}) {
        SCOPED_TRACE(e);
        ASSERT_TRUE(named(e).canCreate());
        EXPECT_NE(named(e).create(), nullptr);
    }
}

TEST(KiteReflection, GeometryByName) {
    const Value v = make("kite.geom.Vec2", {Value(3.0), Value(4.0)});
    EXPECT_EQ(call(v, "lsq").toFloat(), 25);
    EXPECT_EQ(text(call(v, "subeq", {make("kite.geom.Vec2", {Value(1.0), Value(1.0)})})), "{ x: 2 y: 3 }");
    EXPECT_EQ(text(make("kite.geom.Vec2")), "{ x: 0 y: 0 }");
    EXPECT_EQ(text(callStatic("kite.geom.Vec3", "get", {Value(1.0), Value(2.0), Value(3.0)})), "{ x: 1 y: 2 z: 3 }");
    const Value m = make("kite.geom.Mat23", {Value(0.0), Value(-2.0), Value(2.0), Value(0.0)});
    EXPECT_TRUE(call(m, "equiorthogonal").toBool());
    EXPECT_FALSE(call(m, "singular").toBool());
    EXPECT_EQ(text(make("kite.geom.AABB", {Value(1.0), Value(2.0), Value(3.0), Value(4.0)})), "{ x: 1 y: 2 w: 3 h: 4 }");
    EXPECT_EQ(text(make("kite.phys.Material", {Value(0.5)})), text(Value(runtime::make<kite::phys::Material>(0.5))));

    // A square traced by name from a function value, then cut and tested by name.
    runtime::DynamicFunction iso([](runtime::Args a) {
        const double x = a[0].toFloat(), y = a[1].toFloat();
        return Value(std::max(std::abs(x - 20), std::abs(y - 20)) - 10);
    });
    const Value polys = callStatic("kite.geom.MarchingSquares", "run",
                                   {Value(iso), make("kite.geom.AABB", {Value(0.0), Value(0.0), Value(40.0), Value(40.0)}),
                                    make("kite.geom.Vec2", {Value(5.0), Value(5.0)})});
    ASSERT_FALSE(polys.isNull());
    const Value first = call(polys, "at", {Value(0)});
    EXPECT_TRUE(call(first, "isConvex").toBool());
    const Value square = make("kite.geom.GeomPoly",
                              {Value::array({make("kite.geom.Vec2", {Value(0.0), Value(0.0)}),
                                             make("kite.geom.Vec2", {Value(10.0), Value(0.0)}),
                                             make("kite.geom.Vec2", {Value(10.0), Value(10.0)}),
                                             make("kite.geom.Vec2", {Value(0.0), Value(10.0)})})});
    EXPECT_TRUE(call(square, "isConvex").toBool());
    const Value pieces = call(square, "convexDecomposition", {Value(true)});
    EXPECT_EQ(text(call(pieces, "at", {Value(0)})), "GeomPoly[{10,0},{10,10},{0,10},{0,0}]");
}

TEST(KiteReflection, AWorldBuiltSteppedAndQueriedByName) {
    const Value space = make("kite.space.Space", {make("kite.geom.Vec2", {Value(0.0), Value(600.0)})});
    const Value ball = make("kite.phys.Body", {Value(), make("kite.geom.Vec2", {Value(0.0), Value(0.0)})});
    const Value circle = make("kite.shape.Circle", {Value(5.0)});
    const Value box = make("kite.shape.Polygon", {callStatic("kite.shape.Polygon", "rect", {Value(-50.0), Value(90.0),
                                                                                            Value(100.0), Value(20.0)})});
    const Value ground = make("kite.phys.Body", {Value(), make("kite.geom.Vec2", {Value(0.0), Value(0.0)})});
    auto* b = ball.as<kite::phys::Body>().get();
    auto* g = ground.as<kite::phys::Body>().get();
    (void)b->get_shapes()->add(circle.as<kite::shape::Shape>().get());
    (void)g->get_shapes()->add(box.as<kite::shape::Shape>().get());
    g->set_type(kite::phys::BodyType::get_STATIC());
    b->set_space(space.as<kite::space::Space>().get());
    g->set_space(space.as<kite::space::Space>().get());
    EXPECT_EQ(text(ball), b->toString());

    for (int i = 0; i < 60; ++i) (void)call(space, "step", {Value(1.0 / 60)});
    EXPECT_NEAR(b->get_position()->get_y(), 85, 1.0);
    const Value near = call(space, "bodiesInCircle", {make("kite.geom.Vec2", {Value(0.0), Value(100.0)}), Value(1.0)});
    EXPECT_EQ(call(near, "at", {Value(0)}).asObject().get(), g);

    const Value ray = make("kite.geom.Ray", {make("kite.geom.Vec2", {Value(30.0), Value(0.0)}),
                                             make("kite.geom.Vec2", {Value(0.0), Value(1.0)})});
    const Value hit = call(space, "rayCast", {ray});
    ASSERT_FALSE(hit.isNull());
    EXPECT_EQ(text(hit), "{ shape: " + text(box) + " distance: 90 ?inner: false }");

    const Value joint = make("kite.constraint.PivotJoint", {ball, ground, make("kite.geom.Vec2"), make("kite.geom.Vec2")});
    EXPECT_FALSE(text(joint).empty());
    EXPECT_EQ(text(make("kite.constraint.Constraint")), "{Constraint}");
    (void)call(space, "clear");
    EXPECT_EQ(b->get_space(), nullptr);
}

// Lists and iterators that nothing but a name makes: empty when made, their iterators pooled.
TEST(KiteReflection, ListsAndIteratorsMadeByName) {
    for (const char* list : {"kite.dynamics.ArbiterList", "kite.phys.CompoundList", "kite.geom.RayResultList",
                             "kite_impl.dynamics.KI_SpaceArbiterList"}) {
        SCOPED_TRACE(list);
        EXPECT_EQ(text(make(list)), "[]");
    }
    EXPECT_FALSE(call(make("kite.phys.CompoundList"), "remove", {make("kite.phys.Compound")}).toBool());

    struct Case {
        const char* iterator;
        const char* list;
    };
    for (const Case c : {Case{"kite.callbacks.CbTypeIterator", "kite.callbacks.CbTypeList"},
                         Case{"kite.callbacks.ListenerIterator", "kite.callbacks.ListenerList"}}) {
        SCOPED_TRACE(c.iterator);
        const Value list = make(c.list);
        const Value it = callStatic(c.iterator, "get", {list});
        EXPECT_EQ(it.asObject()->getClass(), &named(c.iterator));
        EXPECT_EQ(named(c.iterator).getField(*it.asObject(), "ki_inner").asObject(), list.asObject());
        // An empty walk ends at once and leaves the iterator in its pool, where the next get finds it.
        EXPECT_FALSE(call(it, "hasNext").toBool());
        EXPECT_EQ(named(c.iterator).getStatic("ki_pool").asObject(), it.asObject());
        EXPECT_EQ(callStatic(c.iterator, "get", {list}).asObject(), it.asObject());
        EXPECT_THROW(callStatic(c.iterator, "get", {Value()}), runtime::Exception);
    }
}

// The space's arbiter list, made and pointed at a space by name, answers public arbiters; kept
// past its space it reads as empty.
TEST(KiteReflection, SpaceArbiterListByName) {
    const ClassInfo& info = named("kite_impl.dynamics.KI_SpaceArbiterList");
    const Value list = make("kite_impl.dynamics.KI_SpaceArbiterList");
    {
        const Value space = make("kite.space.Space", {make("kite.geom.Vec2", {Value(0.0), Value(600.0)})});
        const Value ball = make("kite.phys.Body", {Value(), make("kite.geom.Vec2", {Value(0.0), Value(80.0)})});
        const Value ground = make("kite.phys.Body", {Value(), make("kite.geom.Vec2", {Value(0.0), Value(0.0)})});
        const Value box =
            callStatic("kite.shape.Polygon", "rect", {Value(-50.0), Value(90.0), Value(100.0), Value(20.0)});
        const Value circle = make("kite.shape.Circle", {Value(10.0)});
        const Value polygon = make("kite.shape.Polygon", {box});
        (void)ball.as<kite::phys::Body>()->get_shapes()->add(circle.as<kite::shape::Shape>().get());
        (void)ground.as<kite::phys::Body>()->get_shapes()->add(polygon.as<kite::shape::Shape>().get());
        ground.as<kite::phys::Body>()->set_type(kite::phys::BodyType::get_STATIC());
        for (const Value& b : {ball, ground}) b.as<kite::phys::Body>()->set_space(space.as<kite::space::Space>().get());
        for (int i = 0; i < 30; ++i) (void)call(space, "step", {Value(1.0 / 60)});

        info.setField(*list.asObject(), "space", space);
        EXPECT_EQ(info.getField(*list.asObject(), "space").asObject(), space.asObject());
        ASSERT_EQ(call(list, "ki_gl").toInt32(), 1);
        const Value arbiter = call(list, "at", {Value(0)});
        ASSERT_TRUE(arbiter.asObject());
        EXPECT_TRUE(arbiter.asObject()->getClass()->isSubclassOf(&named("kite.dynamics.Arbiter")));
        EXPECT_EQ(call(list, "at", {Value(0)}).asObject(), arbiter.asObject());
        EXPECT_TRUE(call(list, "at", {Value(1)}).isNull());
        EXPECT_EQ(text(list), "[" + text(arbiter) + "]");
        const Value it = call(list, "iterator");
        ASSERT_TRUE(call(it, "hasNext").toBool());
        EXPECT_EQ(call(it, "next").asObject(), arbiter.asObject());
        EXPECT_FALSE(call(it, "hasNext").toBool());
    }
    EXPECT_TRUE(info.getField(*list.asObject(), "space").isNull());
    EXPECT_EQ(call(list, "ki_gl").toInt32(), 0);
    EXPECT_TRUE(call(list, "at", {Value(0)}).isNull());
    EXPECT_EQ(text(list), "[]");
}
