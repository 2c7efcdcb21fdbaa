// The engine's internal records reached by name through their handles: a public object's record
// read by name keeps the object alive and is never written by name; records the engine reaches are
// read by name and changed only in the numbers the engine takes as they come, while lists, nodes
// and list records made by name take writes and keep what is put into them; a pool's links are read
// by name and never written, and what they lead to reads as pooled. ASan watches every read that
// follows an owner being dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kite/Config.h"
#include "kite/dynamics/ArbiterList.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/GeomPoly.h"
#include "kite/geom/Ray.h"
#include "kite/geom/RayResult.h"
#include "kite/geom/Vec2.h"
#include "kite/geom/Vec3.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/BodyType.h"
#include "kite/phys/FluidProperties.h"
#include "kite/shape/Circle.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "kite/space/Space.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/KI_ID.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/dynamics/KI_FluidArbiter.h"
#include "kite_impl/geom/KI_ToiEvent.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Shape.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

// A namespace of its own: the test sources are compiled together.
namespace record_handles {

using runtime::ClassInfo;
using runtime::Value;

namespace {

const ClassInfo& named(const char* name) {
    const ClassInfo* info = ClassInfo::forName(name);
    if (!info) throw std::runtime_error(std::string("not registered: ") + name);
    return *info;
}

Value make(const char* name, std::vector<Value> args = {}) { return Value(named(name).create(args)); }

const ClassInfo& classOf(const Value& v) { return *v.asObject()->getClass(); }
Value get(const Value& obj, const char* field) { return classOf(obj).getField(*obj.asObject(), field); }
void set(const Value& obj, const char* field, const Value& v) { classOf(obj).setField(*obj.asObject(), field, v); }

Value call(const Value& obj, const char* name, std::vector<Value> args = {}) {
    runtime::Object& o = *obj.asObject();
    return (*o.getClass()->method(o, name).asFunction())(args);
}

Value callStatic(const char* cls, const char* name, std::vector<Value> args = {}) {
    return (*named(cls).getStatic(name).asFunction())(args);
}

Value body(double x = 0, double y = 0) {
    return make("kite.phys.Body", {Value(), make("kite.geom.Vec2", {Value(x), Value(y)})});
}

// Reads every field and property of `v` and calls every method without arguments, then does the
// same with what each gives, `depth` levels down: each answers a value or the runtime's error.
void useEverything(const Value& v, int depth) {
    const runtime::Ref<runtime::Object>& object = v.asObject();
    const ClassInfo* c = object ? object->getClass() : nullptr;
    if (!c || depth < 0) return;
    const auto use = [depth](auto&& access) {
        Value got;
        try {
            got = access();
        } catch (const runtime::Exception&) {
            return;
        }
        useEverything(got, depth - 1);
    };
    for (const std::string& name : c->fieldNames()) use([&] { return c->getProperty(*object, name); });
    for (const std::string& name : c->methodNames()) use([&] { return (*c->method(*object, name).asFunction())({}); });
}

// A pool from `head` along its link `link`, at most `limit` records.
std::vector<Value> poolFrom(const Value& head, const char* link, size_t limit = 32) {
    std::vector<Value> records;
    for (Value r = head; r.asObject() && records.size() < limit; r = get(r, link)) records.push_back(r);
    return records;
}

// Sets the pool of record type R aside while it lives, so that the engine makes new records
// meanwhile; the records set aside then go back under those the pool gathered.
template <class R>
struct PoolSetAside {
    R* saved = std::exchange(R::ki_pool, nullptr);
    PoolSetAside() = default;
    PoolSetAside(const PoolSetAside&) = delete;
    PoolSetAside& operator=(const PoolSetAside&) = delete;
    ~PoolSetAside() {
        R** tail = &R::ki_pool;
        while (*tail) tail = &(*tail)->next;
        *tail = saved;
    }
};

}  // namespace

// Each public object's record is read as the handle class of the record's dotted name; the read
// keeps the object, so the record outlives every other reference; no record is written by name.
TEST(RecordHandles, APublicObjectsRecordIsReadByNameAndKeepsItsOwner) {
    struct Case {
        const char* what;
        Value object;
        const char* field;
        const char* record;
    };
    const Value polygon =
        make("kite.shape.Polygon",
             {callStatic("kite.shape.Polygon", "rect", {Value(0.0), Value(0.0), Value(10.0), Value(10.0)})});
    const std::vector<Case> cases = {
        {"body", body(), "ki_inner", "kite_impl.phys.KI_Body"},
        {"body as interactor", body(), "ki_inner_i", "kite_impl.phys.KI_Interactor"},
        {"circle", make("kite.shape.Circle", {Value(5.0)}), "ki_inner_zn", "kite_impl.shape.KI_Circle"},
        {"polygon", polygon, "ki_inner_zn", "kite_impl.shape.KI_Polygon"},
        {"shape", polygon, "ki_inner", "kite_impl.shape.KI_Shape"},
        {"space", make("kite.space.Space"), "ki_inner", "kite_impl.space.KI_Space"},
        {"vector", make("kite.geom.Vec2", {Value(1.0), Value(2.0)}), "ki_inner", "kite_impl.geom.KI_Vec2"},
        {"matrix", make("kite.geom.Mat23"), "ki_inner", "kite_impl.geom.KI_Mat23"},
        {"3-vector", make("kite.geom.Vec3"), "ki_inner", "kite_impl.geom.KI_Vec3"},
        {"edge list", make("kite.shape.EdgeList"), "ki_inner", "kite_impl.util.KI_EdgeList"},
        {"listener list", make("kite.callbacks.ListenerList"), "ki_inner", "kite_impl.util.KI_ListenerList"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Value record = get(c.object, c.field);
        ASSERT_TRUE(record.asObject());
        EXPECT_EQ(&classOf(record), &named(c.record));
        EXPECT_THROW(set(c.object, c.field, record), runtime::Exception);
    }
    EXPECT_TRUE(named("kite_impl.phys.KI_Body").isSubclassOf(&named("kite_impl.phys.KI_Interactor")));
    EXPECT_TRUE(named("kite_impl.shape.KI_Circle").isSubclassOf(&named("kite_impl.shape.KI_Shape")));

    // Only the handles hold their owners now.
    Value bodyRecord = get(body(), "ki_inner");
    Value matrix = get(make("kite.geom.Mat23", {Value(2.0)}), "ki_inner");
    Value vec3 = get(make("kite.geom.Vec3", {Value(1.0), Value(2.0), Value(3.0)}), "ki_inner");
    set(bodyRecord, "nomove", Value(true));
    EXPECT_TRUE(get(bodyRecord, "nomove").toBool());
    EXPECT_EQ(get(matrix, "a").toFloat(), 2.0);
    set(matrix, "tx", Value(7.0));
    EXPECT_EQ(get(matrix, "tx").toFloat(), 7.0);
    EXPECT_EQ(&classOf(get(matrix, "outer")), &named("kite.geom.Mat23"));
    set(vec3, "z", Value(9.0));
    EXPECT_EQ(get(vec3, "z").toFloat(), 9.0);
}

// The engine's own views and lists are read by name and refuse every change; a list made by name
// takes records from handles that keep them, and keeps them past their makers.
TEST(RecordHandles, EngineListsAreReadOnlyAndListsMadeByNameKeepTheirElements) {
    const Value space = make("kite.space.Space");
    const Value member = body(1, 2);
    member.as<kite::phys::Body>()->set_space(space.as<kite::space::Space>().get());
    const Value bodies = Value(space.as<kite::space::Space>()->get_bodies());
    const Value view = get(bodies, "ki_inner");
    EXPECT_EQ(&classOf(view), &named("kite_impl.util.KI_BodyList"));
    EXPECT_FALSE(get(view, "reverse_flag").toBool());
    EXPECT_THROW(set(view, "reverse_flag", Value(true)), runtime::Exception);
    EXPECT_THROW(set(view, "user_length", Value(5)), runtime::Exception);
    const Value engineList = get(view, "inner");
    EXPECT_EQ(&classOf(engineList), &named("kite_impl.util.ZNPList_KI_Body"));
    const Value memberRecord = get(member, "ki_inner");
    EXPECT_TRUE(call(engineList, "has", {memberRecord}).toBool());
    EXPECT_THROW(call(engineList, "add", {get(body(), "ki_inner")}), runtime::Exception);
    EXPECT_THROW(call(engineList, "clear"), runtime::Exception);
    EXPECT_THROW(set(engineList, "length", Value(3)), runtime::Exception);
    EXPECT_EQ(get(engineList, "length").toInt32(), 1);
    const Value head = get(engineList, "head");
    EXPECT_EQ(&classOf(head), &named("kite_impl.util.ZNPNode_KI_Body"));
    EXPECT_THROW(set(head, "elt", Value()), runtime::Exception);
    // A record reached through a node is not held by anything of the caller's.
    const Value fromNode = get(head, "elt");
    EXPECT_EQ(&classOf(fromNode), &named("kite_impl.phys.KI_Body"));
    const Value mine = make("kite_impl.util.ZNPList_KI_Body");
    EXPECT_THROW(call(mine, "add", {fromNode}), runtime::Exception);

    // Bodies made here and dropped at once live on in the list made by name and its view.
    (void)call(mine, "add", {get(body(3, 4), "ki_inner")});
    (void)call(mine, "add", {get(body(5, 6), "ki_inner")});
    EXPECT_EQ(get(mine, "length").toInt32(), 2);
    const Value listView = callStatic("kite_impl.util.KI_BodyList", "get", {mine, Value(false)});
    EXPECT_EQ(&classOf(listView), &named("kite.phys.BodyList"));
    EXPECT_EQ(call(listView, "at", {Value(0)}).as<kite::phys::Body>()->get_position()->get_x(), 5);
    EXPECT_TRUE(call(listView, "push", {body(7, 8)}).toBool());  // held by the list made by name
    EXPECT_EQ(call(listView, "at", {Value(2)}).as<kite::phys::Body>()->get_position()->get_y(), 8);
    EXPECT_THROW(callStatic("kite_impl.util.KI_BodyList", "get", {engineList, Value(true)}), runtime::Exception);
    const Value first = get(call(mine, "iterator_at", {Value(0)}), "elt");
    const Value node = call(mine, "iterator_at", {Value(1)});
    EXPECT_THROW(call(mine, "erase", {get(engineList, "head")}), runtime::Exception) << "a node of another list";
    (void)call(mine, "erase", {Value()});
    EXPECT_EQ(get(mine, "length").toInt32(), 2);
    EXPECT_TRUE(get(node, "elt").asObject());
    const Value popped = call(mine, "pop_unsafe");
    EXPECT_EQ(&classOf(popped), &named("kite_impl.phys.KI_Body"));
    EXPECT_FALSE(get(popped, "nomove").toBool());
    EXPECT_THROW(get(first, "nomove"), runtime::Exception) << "read through a node back in its pool";

    // A node made by name links what it is given and keeps it.
    const Value lone = make("kite_impl.util.ZNPNode_KI_InteractionGroup");
    set(lone, "elt", get(make("kite.dynamics.InteractionGroup"), "ki_inner"));
    set(lone, "next", make("kite_impl.util.ZNPNode_KI_InteractionGroup"));
    EXPECT_EQ(&classOf(get(lone, "elt")), &named("kite_impl.dynamics.KI_InteractionGroup"));
    EXPECT_EQ(&classOf(get(lone, "next")), &named("kite_impl.util.ZNPNode_KI_InteractionGroup"));
    EXPECT_TRUE(get(get(lone, "next"), "elt").isNull());
    set(lone, "elt", make("kite.geom.Vec2"));
    EXPECT_TRUE(get(lone, "elt").isNull()) << "a value of another class stores null";

    // A list record made by name comes with its public list and takes writes; a count written
    // past its nodes sends the walk to an element past the end, which is refused.
    for (const char* name : {"kite_impl.util.KI_EdgeList", "kite_impl.util.KI_ArbiterList"}) {
        SCOPED_TRACE(name);
        const Value record = make(name);
        set(record, "reverse_flag", Value(true));
        EXPECT_TRUE(get(record, "reverse_flag").toBool());
        EXPECT_EQ(call(get(record, "outer"), "toString").toString(), "[]");
        set(record, "user_length", Value(4));
        set(record, "zip_length", Value(false));
        EXPECT_THROW(call(get(record, "outer"), "at", {Value(2)}), runtime::Exception);
    }
}

// The iterator pool's links are read by name and never written: the pool hands out only iterators
// that have finished, never one still in use to a second loop.
TEST(RecordHandles, IteratorPoolLinksAreReadByNameAndNeverWritten) {
    const char* cls = "kite.callbacks.CbTypeIterator";
    const Value it = callStatic(cls, "get", {make("kite.callbacks.CbTypeList")});
    EXPECT_THROW(set(it, "ki_next", it), runtime::Exception);
    EXPECT_THROW(named(cls).setStatic("ki_pool", it), runtime::Exception);
    EXPECT_THROW(named(cls).setStatic("ki_pool", Value()), runtime::Exception);
    const Value other = callStatic(cls, "get", {make("kite.callbacks.CbTypeList")});
    EXPECT_NE(other.asObject(), it.asObject());
    EXPECT_FALSE(call(it, "hasNext").toBool());  // finished: back in the pool, at its head
    EXPECT_EQ(named(cls).getStatic("ki_pool").asObject(), it.asObject());
    EXPECT_EQ(callStatic(cls, "get", {make("kite.callbacks.CbTypeList")}).asObject(), it.asObject());
    EXPECT_FALSE(call(other, "hasNext").toBool());
}

// A time-of-impact event is made by name as the engine makes one: no time, no links, no flags, and
// three vectors of its own at the origin. Its fields are read by name; its vectors, which it keeps
// for its whole life and frees with itself, are never replaced, and a vector read by name keeps the
// event that holds it.
TEST(RecordHandles, ATimeOfImpactEventIsMadeAndReadByNameAndKeepsItsVectors) {
    using Event = kite_impl::geom::KI_ToiEvent;
    using VectorHandle = kite_impl::KI_HandleFor<kite_impl::geom::KI_Vec2>;
    Value event = make("kite_impl.geom.KI_ToiEvent");
    EXPECT_EQ(&classOf(event), &named("kite_impl.geom.KI_ToiEvent"));
    EXPECT_EQ(get(event, "toi").toFloat(), 0);
    for (const char* link : {"next", "s1", "s2", "arbiter"}) {
        SCOPED_TRACE(link);
        if (named("kite_impl.geom.KI_ToiEvent").findField(link)) {
            EXPECT_TRUE(get(event, link).isNull());
        }
    }
    for (const char* flag : {"frozen1", "frozen2", "slipped", "failed", "kinematic"}) {
        SCOPED_TRACE(flag);
        EXPECT_FALSE(get(event, flag).toBool());
    }
    const Event& record = event.as<kite_impl::KI_HandleFor<Event>>()->rec();
    const struct {
        const char* name;
        kite_impl::geom::KI_Vec2* held;
    } vectors[] = {{"c1", record.c1}, {"c2", record.c2}, {"axis", record.axis}};
    std::set<kite_impl::geom::KI_Vec2*> distinct;
    std::vector<Value> read;
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.name);
        const Value vector = get(event, v.name);
        EXPECT_EQ(&classOf(vector), &named("kite_impl.geom.KI_Vec2"));
        EXPECT_EQ(vector.as<VectorHandle>()->peek(), v.held);
        EXPECT_EQ(call(vector, "toString").toString(), "{ x: 0 y: 0 }");
        distinct.insert(v.held);
        read.push_back(vector);
        for (const Value& other : {Value(), get(make("kite_impl.geom.KI_ToiEvent"), "c1"), Value(1.5)}) {
            EXPECT_THROW(set(event, v.name, other), runtime::Exception);
        }
        EXPECT_EQ(vector.as<VectorHandle>()->peek(), v.held);
    }
    EXPECT_EQ(distinct.size(), 3u);
    // The written fields read back; the vectors stay the event's own.
    set(event, "toi", Value(0.25));
    set(event, "slipped", Value(true));
    EXPECT_EQ(get(event, "toi").toFloat(), 0.25);
    EXPECT_TRUE(get(event, "slipped").toBool());
    EXPECT_EQ(get(event, "axis").as<VectorHandle>()->peek(), record.axis);
    // The event made by name goes once its last reader does: the vectors read keep it till then.
    event = Value();
    record.axis->x = 3;
    EXPECT_EQ(call(read[2], "toString").toString(), "{ x: 3 y: 0 }");
}

// The identifier counters are read and written by name and advance as the engine's do; arbiter
// records are read as their kind, with their contacts.
TEST(RecordHandles, CountersAndArbiterRecordsByName) {
    const ClassInfo& ids = named("kite_impl.KI_ID");
    const int32_t saved = kite_impl::KI_ID::_CbType;
    ids.setStatic("_CbType", Value(41));
    EXPECT_EQ((*ids.getStatic("CbType").asFunction())({}).toInt32(), 41);
    EXPECT_EQ(ids.getStatic("_CbType").toInt32(), 42);
    ids.setStatic("_CbType", Value(saved));

    const Value space = make("kite.space.Space", {make("kite.geom.Vec2", {Value(0.0), Value(600.0)})});
    const Value ball = body(0, 80);
    const Value ground = body(0, 100);
    ball.as<kite::phys::Body>()->get_shapes()->add(
        make("kite.shape.Circle", {Value(10.0)}).as<kite::shape::Shape>().get());
    const Value rect =
        callStatic("kite.shape.Polygon", "rect", {Value(-50.0), Value(-10.0), Value(100.0), Value(20.0)});
    ground.as<kite::phys::Body>()->get_shapes()->add(make("kite.shape.Polygon", {rect}).as<kite::shape::Shape>().get());
    ground.as<kite::phys::Body>()->set_type(kite::phys::BodyType::get_STATIC());
    for (const Value& b : {ball, ground}) b.as<kite::phys::Body>()->set_space(space.as<kite::space::Space>().get());
    for (int i = 0; i < 30; ++i) (void)call(space, "step", {Value(1.0 / 60)});
    const Value arbiters = Value(ball.as<kite::phys::Body>()->get_arbiters());
    ASSERT_EQ(call(arbiters, "ki_gl").toInt32(), 1);
    const Value arbiter = call(arbiters, "at", {Value(0)});
    const Value record = get(arbiter, "ki_inner");
    EXPECT_EQ(&classOf(record), &named("kite_impl.dynamics.KI_ColArbiter"));
    EXPECT_EQ(get(record, "outer_zn").asObject(), arbiter.asObject());
    EXPECT_EQ(get(record, "type").toInt32(), named("kite_impl.dynamics.KI_Arbiter").getStatic("COL").toInt32());
    EXPECT_TRUE(get(record, "active").toBool());
    const Value contact = get(record, "oc1");
    EXPECT_EQ(&classOf(contact), &named("kite_impl.dynamics.KI_Contact"));
    const Value contactView = call(contact, "wrapper");
    EXPECT_EQ(get(contact, "outer").asObject(), contactView.asObject());
    EXPECT_GE(get(get(contact, "inner"), "jnAcc").toFloat(), 0);
    EXPECT_THROW(set(record, "hc2", Value(true)), runtime::Exception);
    EXPECT_THROW(set(arbiter, "ki_inner", Value()), runtime::Exception);

    // The arbiter's bodies, followed again at each access: when the ball leaves the space its
    // arbiter retires and lets go of them, so a body handle read before leads nowhere.
    using BodyHandle = kite_impl::KI_HandleFor<kite_impl::phys::KI_Body>;
    const Value first = get(record, "b1");
    const std::set<kite_impl::phys::KI_Body*> linked{first.as<BodyHandle>()->peek(),
                                                     get(record, "b2").as<BodyHandle>()->peek()};
    EXPECT_EQ(linked, (std::set<kite_impl::phys::KI_Body*>{ball.as<kite::phys::Body>()->ki_inner,
                                                           ground.as<kite::phys::Body>()->ki_inner}));
    EXPECT_THROW(set(record, "b1", Value()), runtime::Exception);
    ball.as<kite::phys::Body>()->set_space(nullptr);
    (void)call(space, "step", {Value(1.0 / 60)});
    EXPECT_EQ(first.as<BodyHandle>()->peek(), nullptr);
    EXPECT_THROW(get(first, "nomove"), runtime::Exception);
}

// The solver's numbers, the material choices and the filter masks of a live scene are written by
// name with any value, NaN and infinity too: each reads back and the space keeps stepping (a body
// whose box is no longer finite stays out of the broad phase; ASan and UBSan watch the steps).
TEST(RecordHandles, SolverValuesWrittenByNameTakeAnyNumberAndTheSpaceStepsOn) {
    struct Scene {
        Value space = make("kite.space.Space", {make("kite.geom.Vec2", {Value(0.0), Value(600.0)})});
        Value ball = body(0, 80);
        Value ground = body(0, 100);
        Value shape = make("kite.shape.Circle", {Value(10.0)});
        Scene() {
            ball.as<kite::phys::Body>()->get_shapes()->add(shape.as<kite::shape::Shape>().get());
            const Value rect =
                callStatic("kite.shape.Polygon", "rect", {Value(-50.0), Value(-10.0), Value(100.0), Value(20.0)});
            ground.as<kite::phys::Body>()->get_shapes()->add(
                make("kite.shape.Polygon", {rect}).as<kite::shape::Shape>().get());
            ground.as<kite::phys::Body>()->set_type(kite::phys::BodyType::get_STATIC());
            for (const Value& b : {ball, ground}) b.as<kite::phys::Body>()->set_space(space.as<kite::space::Space>().get());
            step(30);
        }
        void step(int n) const {
            for (int i = 0; i < n; ++i) (void)call(space, "step", {Value(1.0 / 60)});
        }
        Value arbiter() const {
            return get(call(Value(ball.as<kite::phys::Body>()->get_arbiters()), "at", {Value(0)}), "ki_inner");
        }
    };
    using Path = Value (*)(const Scene&);
    const Path arbiter = [](const Scene& s) { return s.arbiter(); };
    const Path contact = [](const Scene& s) { return get(s.arbiter(), "oc1"); };
    const Path inner = [](const Scene& s) { return get(get(s.arbiter(), "oc1"), "inner"); };
    const Path filter = [](const Scene& s) { return get(Value(s.shape.as<kite::shape::Shape>()->get_filter()), "ki_inner"); };
    struct Case {
        Path path;
        std::vector<const char*> fields;
        bool whole;  // a 32-bit integer or a flag: only a whole number reads back as written
    };
    const std::vector<Case> cases = {
        {arbiter,
         {"dyn_fric", "stat_fric", "restitution", "rfric", "nx", "ny", "kMassa", "kMassb", "kMassc", "Ka", "Kb",
          "Kc", "rMass", "jrAcc", "rn1a", "rt1a", "rn1b", "rt1b", "rn2a", "rt2a", "rn2b", "rt2b", "k1x", "k1y",
          "k2x", "k2y", "surfacex", "surfacey", "lnormx", "lnormy", "lproj", "radius", "biasCoef", "pre_dt"},
         false},
        {arbiter, {"ptype", "userdef_dyn_fric", "userdef_stat_fric", "userdef_restitution", "userdef_rfric", "rev"},
         true},
        {contact, {"px", "py", "dist", "elasticity"}, false},
        {inner,
         {"r1x", "r1y", "r2x", "r2y", "nMass", "tMass", "bounce", "friction", "jnAcc", "jtAcc", "lr1x", "lr1y",
          "lr2x", "lr2y"},
         false},
        {filter, {"collisionGroup", "collisionMask", "sensorGroup", "sensorMask", "fluidGroup", "fluidMask"}, true},
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c : cases) {
        for (const char* field : c.fields) {
            for (const double v : {c.whole ? 1.0 : 0.25, nan, -inf}) {
                SCOPED_TRACE(std::string(field) + " = " + std::to_string(v));
                const Scene s;
                const Value record = c.path(s);
                set(record, field, Value(v));
                if (!c.whole) {
                    const double back = get(record, field).toFloat();
                    EXPECT_TRUE(std::isnan(v) ? std::isnan(back) : back == v);
                } else if (v == 1.0) {
                    EXPECT_EQ(get(record, field).toFloat(), 1.0);
                }
                s.step(30);
                (void)s.ball.as<kite::phys::Body>()->get_position()->get_y();
            }
        }
    }
    const Value group = get(make("kite.dynamics.InteractionGroup"), "ki_inner");
    set(group, "ignore", Value(true));
    EXPECT_TRUE(get(group, "ignore").toBool());
}

// An arbiter record goes back to its pool every way there is, of each kind: made and given back at
// once (its circles never touch), retired when it expires after its bodies part, when its bodies
// leave the space, and when the space is cleared. Read by name from the pool's head once the
// bodies and shapes have gone, it reads as what it is, a record in its pool: cleared, linked to no
// body, its view reading as pooled; every field and method of it, and of what each gives, is a
// value or the runtime's error (ASan watches the shapes that have gone).
TEST(RecordHandles, ArbitersGoBackToTheirPoolsClearedEveryWay) {
    using namespace kite_impl::dynamics;
    enum class Way { NeverUsed, Expired, BodiesLeft, SpaceCleared };
    for (const char* kind : {"kite_impl.dynamics.KI_ColArbiter", "kite_impl.dynamics.KI_SensorArbiter",
                             "kite_impl.dynamics.KI_FluidArbiter"}) {
        for (const Way way : {Way::NeverUsed, Way::Expired, Way::BodiesLeft, Way::SpaceCleared}) {
            SCOPED_TRACE(std::string(kind) + ", way " + std::to_string(static_cast<int>(way)));
            const PoolSetAside<KI_ColArbiter> collisions;
            const PoolSetAside<KI_SensorArbiter> sensors;
            const PoolSetAside<KI_FluidArbiter> fluids;
            {
                const auto space = runtime::make<kite::space::Space>();
                const auto water = runtime::make<kite::phys::FluidProperties>(1, 2);
                // Circles 5 apart overlap; 16 apart on both axes, only their boxes do.
                const double apart = way == Way::NeverUsed ? 16 : 5;
                std::vector<runtime::Ref<kite::phys::Body>> pair;
                for (const double at : {0.0, apart}) {
                    pair.push_back(runtime::make<kite::phys::Body>(nullptr, kite::geom::Vec2::get(at, at, true).get()));
                    (void)pair.back()->get_shapes()->add(runtime::make<kite::shape::Circle>(10.0).get());
                    pair.back()->set_space(space.get());
                }
                kite_impl::shape::KI_Shape* first = pair[0]->ki_inner->shapes.head->elt;
                first->sensorEnabled = std::string(kind).ends_with("SensorArbiter");
                if (std::string(kind).ends_with("FluidArbiter")) {
                    first->setFluidProperties(water->ki_inner);
                    first->fluidEnabled = true;
                }
                space->step(1.0 / 60);
                switch (way) {
                    case Way::NeverUsed: break;
                    case Way::Expired:
                        (void)pair[1]->get_position()->set_y(5000);
                        for (int i = 0; i <= kite::Config::arbiterExpirationDelay + 1; ++i) space->step(1.0 / 60);
                        break;
                    case Way::BodiesLeft:
                        for (const auto& b : pair) b->set_space(nullptr);
                        space->step(1.0 / 60);
                        break;
                    case Way::SpaceCleared: space->clear(); break;
                }
            }
            const std::vector<Value> pool = poolFrom(named(kind).getStatic("ki_pool"), "next");
            ASSERT_EQ(pool.size(), 1u);
            EXPECT_TRUE(get(pool[0], "cleared").toBool());
            EXPECT_TRUE(get(pool[0], "b1").isNull());
            const std::string text = call(call(pool[0], "wrapper"), "toString").toString();
            EXPECT_EQ(text.substr(text.find('(')), "(object-pooled)");
            useEverything(pool[0], 1);
        }
    }
}

// Every pool whose head is read by name, filled by a scene whose contacts, list nodes and polygon
// vertices go back: from each head along the pool's link, a record reads as pooled (a contact
// without its arbiter, a node without its element), and every field and method of it, and of what
// each gives, is a value or the runtime's error. No pool's head is written by name.
TEST(RecordHandles, RecordsReadByNameFromEveryPoolAreHarmless) {
    {
        const auto space = runtime::make<kite::space::Space>(kite::geom::Vec2::get(0, 600, true).get());
        std::vector<runtime::Ref<kite::phys::Body>> bodies;
        for (int i = 0; i < 4; ++i) {
            bodies.push_back(
                runtime::make<kite::phys::Body>(nullptr, kite::geom::Vec2::get(i * 5, i * -25, true).get()));
            (void)bodies.back()->get_shapes()->add(runtime::make<kite::shape::Circle>(10.0).get());
            bodies.back()->set_space(space.get());
        }
        bodies[0]->set_type(kite::phys::BodyType::get_STATIC());
        for (int i = 0; i < 20; ++i) space->step(1.0 / 60);
        auto it = space->get_bodies()->iterator();
        while (it->hasNext()) (void)it->next();
        for (const auto& b : bodies) b->set_space(nullptr);
        space->step(1.0 / 60);
        kite::geom::GeomPoly::get(
            {kite::geom::Vec2::get(0, 0), kite::geom::Vec2::get(10, 0), kite::geom::Vec2::get(0, 10)})
            ->dispose();
    }
    const std::vector<Value> contacts = poolFrom(named("kite_impl.dynamics.KI_Contact").getStatic("ki_pool"), "next");
    ASSERT_FALSE(contacts.empty());
    for (const Value& contact : contacts) {
        EXPECT_TRUE(get(contact, "arbiter").isNull());
        EXPECT_EQ(call(call(contact, "wrapper"), "toString").toString(), "{object-pooled}");
    }
    EXPECT_TRUE(get(named("kite_impl.geom.KI_GeomVert").getStatic("ki_pool"), "prev").isNull());

    size_t pools = 0;
    for (const ClassInfo* c : ClassInfo::all()) {
        if (c->name().rfind("kite", 0) != 0 || !c->findStatic("ki_pool")) continue;
        SCOPED_TRACE(c->name());
        const Value head = c->getStatic("ki_pool");
        EXPECT_THROW(c->setStatic("ki_pool", head), runtime::Exception);
        const bool node = c->name().rfind("kite_impl.util.ZNPNode_", 0) == 0;
        for (const Value& record : poolFrom(head, c->findField("next") ? "next" : "ki_next", 8)) {
            if (node) {
                EXPECT_TRUE(get(record, "elt").isNull());
            }
            useEverything(record, 1);
        }
        ++pools;
    }
    EXPECT_GE(pools, 34u) << "the arbiters', the contacts', the vertices', the list nodes' and the iterators' pools";
}

// A public object back in its pool, kept by its caller or reached along the pool's link, answers
// as disposed: its own operations are the runtime's error, and every field and method of it, and
// of what each gives, is a value or the runtime's error.
TEST(RecordHandles, PublicObjectsInTheirPoolsAnswerAsDisposedByName) {
    struct Case {
        const char* what;
        Value (*pooled)();
        const char* link;   // the pool's link, read by name
        const char* probe;  // an operation of a live object
    };
    const std::vector<Case> cases = {
        {"vector",
         [] {
             auto v = kite::geom::Vec2::get(1, 2);
             v->dispose();
             return Value(v);
         },
         "ki_pool", "toString"},
        {"3-vector",
         [] {
             auto v = kite::geom::Vec3::get(1, 2, 3);
             v->dispose();
             return Value(v);
         },
         "ki_pool", "toString"},
        {"polygon",
         [] {
             auto p = kite::geom::GeomPoly::get(
                 {kite::geom::Vec2::get(0, 0), kite::geom::Vec2::get(10, 0), kite::geom::Vec2::get(0, 10)});
             p->dispose();
             return Value(p);
         },
         "ki_pool", "toString"},
        {"ray result",
         [] {
             const auto space = runtime::make<kite::space::Space>();
             const Value ball = body(0, 100);
             ball.as<kite::phys::Body>()->get_shapes()->add(runtime::make<kite::shape::Circle>(10.0).get());
             ball.as<kite::phys::Body>()->set_space(space.get());
             auto result = space->rayCast(
                 runtime::make<kite::geom::Ray>(kite::geom::Vec2::get(0, 0).get(), kite::geom::Vec2::get(0, 1).get())
                     .get());
             result->dispose();
             return Value(result);
         },
         nullptr, "toString"},
        {"iterator",
         [] {
             auto it = runtime::make<kite::phys::BodyList>()->iterator();
             EXPECT_FALSE(it->hasNext());
             return Value(it);
         },
         "ki_next", "hasNext"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Value pooled = c.pooled();
        ASSERT_TRUE(pooled.asObject());
        EXPECT_THROW(call(pooled, c.probe), runtime::Exception);
        useEverything(pooled, 2);
        if (!c.link) continue;
        for (const Value& next : poolFrom(get(pooled, c.link), c.link, 8)) {
            EXPECT_THROW(call(next, c.probe), runtime::Exception);
            useEverything(next, 1);
        }
    }
}

}  // namespace record_handles
