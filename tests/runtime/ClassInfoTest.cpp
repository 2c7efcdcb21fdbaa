#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/IntMap.h"
#include "runtime/StringMap.h"

using runtime::Value;

namespace cinfo_test {

enum class Mood { Calm, Angry };

struct Shape : runtime::Object {
    RUNTIME_CLASS(Shape);
    Shape() = default;
    Shape(std::string name, int32_t sides) : name(std::move(name)), sides(sides), constructed(true) { ++built; }

    [[nodiscard]] int32_t area() const { return sides * 10; }
    std::string describe(const std::string& prefix, int32_t n) { return prefix + name + std::to_string(n); }
    static int32_t twice(int32_t x) { return 2 * x; }

    std::string name = "unnamed";
    int32_t sides = 0;
    double scale = 1.0;
    bool constructed = false;
    Mood mood = Mood::Calm;
    uint32_t color = 0;
    std::optional<std::string> label;
    runtime::Ref<Shape> next;
    std::vector<int32_t> tags;
    std::u16string text;
    runtime::Function<int32_t(int32_t)> transform;

    static inline int32_t count = 0;
    static inline int32_t built = 0;
};

struct Circle : Shape {
    RUNTIME_CLASS(Circle);
    Circle() = default;
    explicit Circle(double r) : Shape("circle", 0), radius(r) {}

    [[nodiscard]] double get_radius() const { return radius; }
    double set_radius(double r) {
        ++setterRuns;
        return radius = r;
    }
    [[nodiscard]] double get_diameter() const { return radius * 2; }
    void set_diameter(double d) {
        ++setterRuns;
        radius = d / 2;
    }
    [[nodiscard]] std::string toString() const { return "Circle(" + runtime::formatFloat(radius) + ")"; }

    double radius = 0;
    int32_t setterRuns = 0;
};

struct Loner : runtime::Object {
    int32_t x = 0;
};

RUNTIME_REGISTER_CLASS(Shape, "test.geom.Shape", runtime::Object) {
    c.field("name", &Shape::name)
        .field("sides", &Shape::sides)
        .field("scale", &Shape::scale)
        .field("constructed", &Shape::constructed)
        .field("mood", &Shape::mood)
        .field("color", &Shape::color)
        .field("label", &Shape::label)
        .field("next", &Shape::next)
        .field("tags", &Shape::tags)
        .field("text", &Shape::text)
        .field("transform", &Shape::transform)
        .field("perimeter", [](Shape& s) { return Value(s.sides * 2); });  // computed, read-only
    c.method("area", &Shape::area).method("describe", &Shape::describe);
    c.staticField("count", &Shape::count).staticMethod("twice", &Shape::twice);
    c.constructor([](runtime::Args a) {
        return runtime::make<Shape>(runtime::argOr<std::string>(a, 0, "shape"), runtime::argOr<int32_t>(a, 1, 3));
    });
}

RUNTIME_REGISTER_CLASS(Circle, "test.geom.Circle", Shape) {
    c.field("radius", &Circle::radius).property("radius", &Circle::get_radius, &Circle::set_radius);
    c.property("diameter", &Circle::get_diameter, &Circle::set_diameter);
    c.field("setterRuns", &Circle::setterRuns);
    c.method("toString", &Circle::toString);
    c.constructor([](runtime::Args a) { return runtime::make<Circle>(runtime::argOr(a, 0, 1.0)); });
}

// A class whose unknown names read as null.
struct Lenient : runtime::Object {
    RUNTIME_CLASS(Lenient);
    int32_t x = 4;
};

RUNTIME_REGISTER_CLASS(Lenient, "test.Lenient", runtime::Object) {
    c.absentFieldsReadNull().field("x", &Lenient::x);
}

RUNTIME_REGISTER_ENUM(hitEnum, "test.Hit", {{"Miss", 0}, {"Hit", 2}, {"Graze", 1}});

enum class Light { Red, Amber, Green };
RUNTIME_REGISTER_ENUM(lightEnum, "test.Light", {{"Red", 0}, {"Amber", 0}, {"Green", 0}});
RUNTIME_ENUM_OF(Light, lightEnum)
using LightRef = runtime::EnumRef<&lightEnum>;

// Entries that take objects and enumerations, as a caller by name reaches them. Each answers -1
// where it was reached with what it cannot use, so that a refusal the boundary failed to make shows
// as an answer rather than as a crash.
struct Keeper : runtime::Object {
    RUNTIME_CLASS(Keeper);
    Keeper() = default;
    explicit Keeper(Circle* c) : held(c ? static_cast<int32_t>(c->radius) : -1) {}

    int32_t sides(Shape* s) { return s ? s->sides : -1; }
    int32_t sidesOfRef(runtime::Ref<Shape> s) const { return s ? s->sides : -1; }
    int32_t sidesOrNone(Shape* s) { return s ? s->sides : 0; }
    static int32_t radius(Circle* c) { return c ? static_cast<int32_t>(c->radius) : -1; }
    int32_t light(Light l) { return static_cast<int32_t>(l); }
    int32_t lightRef(LightRef l) { return l ? l->index : -1; }
    int32_t lightOrNone(LightRef l) { return l ? l->index : 0; }
    int32_t allSides(const std::vector<Shape*>& shapes) {
        int32_t sum = 0;
        for (Shape* s : shapes) sum += s ? s->sides : -1000;
        return sum;
    }
    int32_t allSidesOrNone(const std::vector<runtime::Ref<Shape>>& shapes) {
        int32_t sum = 0;
        for (const runtime::Ref<Shape>& s : shapes) sum += s ? s->sides : 0;
        return sum;
    }

    int32_t held = 0;
};

RUNTIME_REGISTER_CLASS(Keeper, "test.Keeper", runtime::Object) {
    c.field("held", &Keeper::held);
    c.method("sides", &Keeper::sides)
        .method("sidesOfRef", &Keeper::sidesOfRef)
        .method("sidesOrNone", &Keeper::sidesOrNone, runtime::mayBeNull<0>)
        .method("light", &Keeper::light)
        .method("lightRef", &Keeper::lightRef)
        .method("lightOrNone", &Keeper::lightOrNone, runtime::mayBeNull<0>)
        .method("allSides", &Keeper::allSides)
        .method("allSidesOrNone", &Keeper::allSidesOrNone, runtime::mayBeNull<0>);
    c.method("allSidesWrittenOut", 1, [](Keeper& k, runtime::Args a) {
        const auto shapes = runtime::arg<std::optional<std::vector<runtime::Ref<Shape>>>>(a, 0);
        return Value(shapes ? k.allSidesOrNone(*shapes) : -1);
    });
    c.method("writtenOut", 1, [](Keeper& k, runtime::Args a) { return Value(k.sides(runtime::arg<Shape*>(a, 0))); });
    c.method("writtenOutOrNone", 1, [](Keeper& k, runtime::Args a) {
        return Value(k.sidesOrNone(runtime::argOr<Shape*>(a, 0, nullptr)));
    });
    c.staticMethod("radius", &Keeper::radius);
    c.constructor([](runtime::Args a) { return runtime::make<Keeper>(runtime::arg<Circle*>(a, 0)); });
}

// Members read by name that are no objects of their own: each read converts them anew.
struct Inventory : runtime::Object {
    RUNTIME_CLASS(Inventory);
    [[nodiscard]] const std::vector<int32_t>& get_counts() const { return counts; }

    std::vector<int32_t> counts{1, 2};
    std::vector<std::vector<int32_t>> grid{{1}, {2}};
    std::map<std::string, int32_t> byName{{"a", 1}};
    std::map<int32_t, std::vector<int32_t>> byIndex{{1, {1}}};
    std::optional<std::vector<int32_t>> maybe = std::vector<int32_t>{1};
    std::vector<Value> held{Value::array({Value(1)})};
    runtime::Ref<runtime::Array> shared = runtime::make<runtime::Array>(std::vector<Value>{Value(1)});
    static inline std::vector<int32_t> spare{1};
};

RUNTIME_REGISTER_CLASS(Inventory, "test.Inventory", runtime::Object) {
    c.field("counts", &Inventory::counts).property("counts", &Inventory::get_counts, nullptr);
    c.field("grid", &Inventory::grid).field("byName", &Inventory::byName).field("byIndex", &Inventory::byIndex);
    c.field("maybe", &Inventory::maybe).field("held", &Inventory::held).field("shared", &Inventory::shared);
    c.staticField("spare", &Inventory::spare);
    c.field("built", [](Inventory&) { return Value::array({Value(1)}); });
    c.field("sharedByGetter", [](Inventory& i) { return Value(i.shared); });
}

}  // namespace cinfo_test

using namespace cinfo_test;

TEST(ClassInfo, LookupAndHierarchy) {
    const runtime::ClassInfo* shape = runtime::ClassInfo::forName("test.geom.Shape");
    const runtime::ClassInfo* circle = runtime::ClassInfo::forName("test.geom.Circle");
    ASSERT_EQ(shape, &Shape::classInfo());
    ASSERT_EQ(circle, &Circle::classInfo());
    EXPECT_EQ(circle->base(), shape);
    EXPECT_EQ(shape->base(), nullptr);
    EXPECT_TRUE(circle->isSubclassOf(shape));
    EXPECT_FALSE(shape->isSubclassOf(circle));
    EXPECT_EQ(circle->shortName(), "Circle");
    EXPECT_EQ(runtime::ClassInfo::forName("test.Hit"), nullptr);  // an enumeration is not a class
    EXPECT_EQ(runtime::ClassInfo::forName("test.geom.Nope"), nullptr);

    auto c = runtime::make<Circle>(2.0);
    runtime::Ref<Shape> asShape = c;
    EXPECT_EQ(asShape->getClass(), circle);
    EXPECT_EQ(Value(c).classOf(), circle);
    EXPECT_EQ(Value(runtime::make<Loner>()).classOf(), nullptr);

    EXPECT_EQ(circle->instanceFields(),
              (std::vector<std::string>{"name", "sides", "scale", "constructed", "mood", "color", "label", "next",
                                        "tags", "text", "transform", "perimeter", "radius", "setterRuns"}));
    EXPECT_EQ(Value(c).fieldNames(), circle->instanceFields());
    EXPECT_EQ(Value(shape).fieldNames(), (std::vector<std::string>{"count", "twice"}));
}

TEST(ClassInfo, FieldWritesConvertToTheFieldType) {
    auto s = runtime::make<Shape>();
    Value v(s);
    auto other = runtime::make<Circle>(1.0);
    struct Case {
        const char* name;
        Value in;
        Value out;
    } cases[] = {
        {"sides", Value(3.9), Value(3)},
        {"sides", Value(-3.9), Value(-3)},
        {"sides", Value(true), Value(1)},
        {"sides", Value(), Value(0)},
        {"scale", Value(2), Value(2.0)},
        {"scale", Value(false), Value(0.0)},
        {"name", Value("box"), Value("box")},
        {"name", Value(), Value("")},
        {"name", Value(12), Value("12")},
        {"constructed", Value(1), Value(true)},
        {"mood", Value(1), Value(1)},
        {"color", Value(4294901760.0), Value(static_cast<int32_t>(0xFFFF0000u))},
        {"label", Value(), Value()},
        {"label", Value("tag"), Value("tag")},
        {"next", Value(other), Value(other)},
        {"next", Value::object(), Value()},  // another class becomes null
        {"text", Value("h\xC3\xA9"), Value("h\xC3\xA9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " <- " + c.in.toString());
        v.setField(c.name, c.in);
        EXPECT_EQ(v.field(c.name), c.out);
        EXPECT_EQ(v.field(c.name).type(), c.out.type());
    }
    EXPECT_EQ(s->mood, Mood::Angry);
    EXPECT_EQ(s->color, 0xFFFF0000u);
    EXPECT_EQ(s->text, u"h\u00e9");

    v.setField("tags", Value::array({Value(1), Value(2.5)}));
    EXPECT_EQ(s->tags, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(v.field("tags").toString(), "[1,2]");

    // A function value stored into a typed function field converts both ways.
    v.setField("transform", Value(runtime::DynamicFunction([](runtime::Args a) { return Value(a[0].toInt32() + 1); })));
    EXPECT_EQ(s->transform(4), 5);
    EXPECT_EQ(v.field("transform").call(std::vector<Value>{Value(9)}).toInt32(), 10);
    // Read by name and written back, a function keeps its identity both ways.
    Value stored = v.field("transform");
    EXPECT_EQ(stored, v.field("transform"));
    s->transform = [](int32_t x) { return -x; };
    auto typed = s->transform;
    v.setField("transform", v.field("transform"));
    EXPECT_EQ(s->transform, typed);

    for (const char* op : {"get", "set"}) {
        try {
            if (op[0] == 'g') (void)v.field("nope");
            else v.setField("nope", 1);
            FAIL() << op;
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), "Invalid field:nope");
        }
    }
    EXPECT_THROW(Value(runtime::make<Loner>()).field("x"), runtime::Exception);
    v.setField("sides", 4);
    EXPECT_EQ(v.field("perimeter").toInt32(), 8);
    EXPECT_THROW(v.setField("perimeter", 1), runtime::Exception);
}

// A typed function called as a function value takes its arguments as a method by name does: the
// object it works on is refused when missing or of another class, before the function runs.
TEST(ClassInfo, ATypedFunctionCalledByValueRefusesWhatItCannotTake) {
    int32_t calls = 0;
    const runtime::Function<void(Shape*)> scale = [&calls](Shape* s) {
        ++calls;
        s->scale *= 2;
    };
    const Value byValue = runtime::toValue(scale);
    struct Case {
        const char* what;
        std::vector<Value> args;
        const char* error;
    } cases[] = {
        {"no argument", {}, "Null Object Reference"},
        {"null", {Value()}, "Null Object Reference"},
        {"an object of another class", {Value(runtime::make<Loner>())}, "Invalid Cast"},
        {"a number", {Value(3)}, "Invalid Cast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            byValue.call(c.args);
            ADD_FAILURE() << "taken";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), c.error);
        }
    }
    EXPECT_EQ(calls, 0);
    auto shape = runtime::make<Shape>("square", 4);
    byValue.call(std::vector<Value>{Value(shape)});
    EXPECT_EQ(shape->scale, 2.0);
}

TEST(ClassInfo, FunctionConversionsKeepIdentity) {
    auto s = runtime::make<Shape>("tri", 3);
    // Converted any number of times, in either direction, a function stays one function.
    using Typed = runtime::Function<int32_t(int32_t)>;
    const Value closure(runtime::DynamicFunction([](runtime::Args a) { return a[0]; }));
    const Value otherClosure(runtime::DynamicFunction([](runtime::Args a) { return a[0]; }));
    struct Case {
        const char* what;
        Value first, second;
        bool same;
    } cases[] = {
        {"one closure", closure, closure, true},
        {"a method fetched twice", Value(s).field("area"), Value(s).field("area"), true},
        {"two closures", closure, otherClosure, false},
        {"two methods", Value(s).field("area"), Value(s).field("describe"), false},
    };
    for (const Case& c : cases) {
        const Typed a = runtime::fromValue<Typed>(c.first), b = runtime::fromValue<Typed>(c.second);
        EXPECT_EQ(a == b, c.same) << c.what;
        EXPECT_EQ(runtime::toValue(a) == runtime::toValue(b), c.same) << c.what;
        EXPECT_TRUE(runtime::toValue(a) == c.first) << c.what;
    }
    const Typed closureTyped = [](int32_t x) { return x; };
    const Typed staticTyped = &Shape::twice;
    for (const Typed& t : {closureTyped, staticTyped}) {
        EXPECT_EQ(runtime::toValue(t), runtime::toValue(t));
        EXPECT_EQ(runtime::fromValue<Typed>(runtime::toValue(t)), t);
    }
    EXPECT_EQ(runtime::fromValue<Typed>(closure)(7), 7);
}

TEST(ClassInfo, FieldVersusPropertyAccess) {
    auto c = runtime::make<Circle>(1.0);
    Value v(c);
    v.setField("radius", 5);  // straight into the field
    EXPECT_EQ(c->radius, 5.0);
    EXPECT_EQ(c->setterRuns, 0);
    v.setProperty("radius", 6);  // through set_radius
    EXPECT_EQ(c->radius, 6.0);
    EXPECT_EQ(c->setterRuns, 1);
    // An accessor-only property reads and writes through its accessors either way.
    EXPECT_EQ(v.field("diameter").toFloat(), 12.0);
    EXPECT_EQ(v.getProperty("diameter").toFloat(), 12.0);
    v.setProperty("diameter", 4);
    EXPECT_EQ(c->radius, 2.0);
    EXPECT_EQ(c->setterRuns, 2);
    // Inherited fields work through the derived class.
    v.setProperty("sides", 7);
    EXPECT_EQ(c->sides, 7);
    EXPECT_TRUE(v.hasField("diameter"));
    EXPECT_TRUE(v.hasField("area"));
    EXPECT_FALSE(v.hasField("volume"));
}

TEST(ClassInfo, NumberWritesGoToTheMemberOrThroughTheSetter) {
    auto c = runtime::make<Circle>(1.0);
    const runtime::ClassInfo& info = Circle::classInfo();
    struct Case {
        const char* field;
        bool throughSetter;
        double value;
        double radius, scale;
        int32_t setterRuns;
    };
    const Case cases[] = {
        {"radius", false, 3, 3, 1, 0},
        {"radius", true, 5, 5, 1, 1},
        {"diameter", true, 8, 4, 1, 2},
        {"scale", false, 0.5, 4, 0.5, 2},  // a double of the base class, on the derived object
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.field) + (k.throughSetter ? " through the setter" : ""));
        const runtime::FieldInfo* f = info.findField(k.field);
        ASSERT_NE(f, nullptr);
        const runtime::NumberWrite& w = k.throughSetter ? f->setterNumber : f->setNumber;
        ASSERT_TRUE(w);
        EXPECT_TRUE(w.holds(*c));
        w.write(w, *c, k.value);
        EXPECT_EQ(c->radius, k.radius);
        EXPECT_EQ(c->scale, k.scale);
        EXPECT_EQ(c->setterRuns, k.setterRuns);
    }
    // Only doubles have them, and a Circle's write does not hold a plain Shape.
    EXPECT_FALSE(info.findField("sides")->setNumber);
    EXPECT_FALSE(info.findField("diameter")->setNumber);
    EXPECT_FALSE(info.findField("setterRuns")->setterNumber);
    auto shape = runtime::make<Shape>();
    EXPECT_FALSE(info.findField("radius")->setNumber.holds(*shape));
    EXPECT_TRUE(info.findField("scale")->setNumber.holds(*shape));
}

TEST(ClassInfo, MethodsBindToTheirObject) {
    auto s = runtime::make<Shape>("tri", 3);
    Value area = Value(s).field("area");
    ASSERT_TRUE(area.isFunction());
    EXPECT_EQ(area.call().toInt32(), 30);
    EXPECT_EQ(area, Value(s).field("area"));  // two fetches compare equal
    EXPECT_NE(area, Value(runtime::make<Shape>("sq", 4)).field("area"));
    EXPECT_NE(area, Value(s).field("describe"));

    Value describe = Value(s).field("describe");
    std::vector<Value> args{Value("a "), Value(2.7)};
    EXPECT_EQ(describe.call(args).asString(), "a tri2");
    EXPECT_EQ(describe.call().asString(), "tri0");  // missing arguments convert as null

    // The bound method keeps its object alive.
    Value circleArea = Value(runtime::make<Shape>("hex", 6)).field("area");
    EXPECT_EQ(circleArea.call().toInt32(), 60);
}

TEST(ClassInfo, StaticsCreationAndText) {
    Value cls(&Shape::classInfo());
    EXPECT_EQ(cls.toString(), "test.geom.Shape");
    cls.setField("count", 12.5);
    EXPECT_EQ(Shape::count, 12);
    EXPECT_EQ(cls.field("count").toInt32(), 12);
    std::vector<Value> two{Value(21)};
    EXPECT_EQ(cls.field("twice").call(two).toInt32(), 42);
    EXPECT_THROW(cls.field("missing"), runtime::Exception);
    EXPECT_EQ(Shape::classInfo().staticNames(), (std::vector<std::string>{"count", "twice"}));

    std::vector<Value> args{Value("pent")};
    auto made = runtime::cast<Shape>(Shape::classInfo().create(args));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, "pent");
    EXPECT_EQ(made->sides, 3);  // the constructor's default
    EXPECT_TRUE(made->constructed);

    auto empty = runtime::cast<Shape>(Shape::classInfo().createEmpty());
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->constructed);

    EXPECT_EQ(Value(made).toString(), "Shape");
    EXPECT_EQ(Value(runtime::make<Circle>(1.5)).toString(), "Circle(1.5)");
    EXPECT_EQ(Value::array({Value(runtime::make<Circle>(2.0))}).toString(), "[Circle(2)]");
}

TEST(ClassInfo, AllowListConstructsOnlyListedClasses) {
    runtime::ClassAllowList allow{"test.geom.Circle", "test.geom.Ghost", "test.Hit"};
    EXPECT_TRUE(runtime::cast<Circle>(allow.create("test.geom.Circle")));

    const int before = Shape::built;
    const std::pair<const char*, const char*> refused[] = {
        {"test.geom.Shape", "Class not allowed: test.geom.Shape"},  // registered, but not listed
        {"test.geom.Ghost", "Class not found: test.geom.Ghost"},
        {"test.Hit", "Class not found: test.Hit"},
    };
    for (const auto& [name, message] : refused) {
        try {
            (void)allow.create(name);
            FAIL() << name;
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
    EXPECT_EQ(Shape::built, before);
    EXPECT_EQ(&allow.resolveEnum("test.Hit"), &hitEnum());
    EXPECT_THROW((void)allow.resolveEnum("test.geom.Circle"), runtime::Exception);
}

// A list, a record or a map read by name that nothing else holds is a copy made for the read (a
// member converted, a list a getter built), and so are those only it holds: an edit of it is
// refused where it would be lost, and the copy written back is what the member takes. What the
// member shares (the lists a list of values holds, a list held by reference) is read as itself,
// and takes edits that the member sees.
TEST(ClassInfo, AListOrMapReadByNameAsACopyRefusesEdits) {
    auto inventory = runtime::make<Inventory>();
    const Value self(inventory);
    const runtime::ClassInfo& info = Inventory::classInfo();
    const auto pushOne = [](const Value& list) { list.asArray()->edit().push_back(Value(9)); };
    const struct {
        const char* what;
        std::function<Value()> read;
        std::function<void(const Value&)> edit;
    } copies[] = {
        {"a list", [&] { return self.field("counts"); }, pushOne},
        {"a list through its getter", [&] { return self.getProperty("counts"); }, pushOne},
        {"a list in a list", [&] { return self.field("grid").asArray()->items[0]; }, pushOne},
        {"a map", [&] { return self.field("byName"); }, [](const Value& m) { m.as<runtime::StringMap>()->set("b", 2); }},
        {"a list in a map", [&] { return self.field("byIndex").as<runtime::IntMap>()->get(1); }, pushOne},
        {"an optional list", [&] { return self.field("maybe"); }, pushOne},
        {"the list of values", [&] { return self.field("held"); }, pushOne},
        {"a static list", [&] { return info.getStatic("spare"); }, pushOne},
        {"a list a getter built", [&] { return self.field("built"); }, pushOne},
    };
    for (const auto& c : copies) {
        SCOPED_TRACE(c.what);
        const Value read = c.read();
        try {
            c.edit(read);
            ADD_FAILURE() << "edited, to no effect on the member";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), "Cannot edit a copy read by name; write it back by name instead");
        }
    }
    EXPECT_EQ(inventory->counts, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(inventory->byName.size(), 1u);

    // The reader's own copy, changed and written back.
    std::vector<Value> counts = self.field("counts").asArray()->items;
    counts.push_back(Value(3));
    self.setField("counts", Value::array(counts));
    EXPECT_EQ(inventory->counts, (std::vector<int32_t>{1, 2, 3}));

    const struct {
        const char* what;
        std::function<Value()> read;
    } shared[] = {
        {"a list a list of values holds", [&] { return self.field("held").asArray()->items[0]; }},
        {"a list held by reference", [&] { return self.field("shared"); }},
        {"a list held by reference, through a getter", [&] { return self.field("sharedByGetter"); }},
    };
    for (const auto& c : shared) {
        SCOPED_TRACE(c.what);
        const size_t before = c.read().asArray()->items.size();
        pushOne(c.read());
        EXPECT_EQ(c.read().asArray()->items.size(), before + 1);
    }
}

TEST(ClassInfo, AnArgumentThatMayBeNullStillTakesOnlyItsClass) {
    EXPECT_FALSE(runtime::fromArgument<runtime::Ref<Shape>>(Value(), true));
    EXPECT_TRUE(runtime::fromArgument<runtime::Ref<Shape>>(Value(runtime::make<Circle>(1.0)), true));
    try {
        (void)runtime::fromArgument<runtime::Ref<Circle>>(Value(runtime::make<Shape>()), true);
        FAIL();
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.message(), "Invalid Cast");
    }
}

TEST(EnumInfo, ConstructionEqualityAndText) {
    const runtime::EnumInfo& hit = hitEnum();
    EXPECT_EQ(runtime::EnumInfo::forName("test.Hit"), &hit);
    EXPECT_EQ(hit.constructorNames(), (std::vector<std::string>{"Miss", "Hit", "Graze"}));

    Value miss = hit.create("Miss");
    EXPECT_EQ(miss.asEnum(), hit.singleton(0).get());  // nullary values are shared
    EXPECT_EQ(miss.asEnum(), hit.createByIndex(0).asEnum());
    EXPECT_EQ(miss.toString(), "Miss");

    std::vector<Value> args{Value(3), Value("x")};
    Value a = hit.create("Hit", args), b = hit.createByIndex(1, args);
    EXPECT_NE(a.asEnum(), b.asEnum());
    EXPECT_EQ(a, b);  // structural
    EXPECT_EQ(a.toString(), "Hit(3,x)");
    std::vector<Value> otherArgs{Value(3.0), Value("y")};
    EXPECT_NE(a, hit.create("Hit", otherArgs));
    EXPECT_EQ(a.asEnum()->constructorName(), "Hit");
    EXPECT_EQ(hit.allNullary().size(), 1u);
    EXPECT_FALSE(hit.singleton(1));

    const std::pair<std::function<void()>, const char*> errors[] = {
        {[&] { (void)hit.create("Nope"); }, "No such constructor test.Hit.Nope"},
        {[&] { (void)hit.create("Graze"); }, "Constructor test.Hit.Graze takes 1 argument, got 0"},
        {[&] { (void)hit.createByIndex(0, args); }, "Constructor test.Hit.Miss takes 0 arguments, got 2"},
        {[&] { (void)hit.createByIndex(3); }, "Enum index 3 is out of range for test.Hit"},
        {[&] { (void)hit.createByIndex(-1); }, "Enum index -1 is out of range for test.Hit"},
    };
    for (const auto& [call, message] : errors) {
        try {
            call();
            ADD_FAILURE() << message;
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}

TEST(ClassInfo, AbsentNamesReadNullOnlyWhereTheClassSaysSo) {
    const Value lenient(runtime::make<Lenient>());
    EXPECT_EQ(lenient.toString(), "Lenient");
    EXPECT_EQ(lenient.field("x"), Value(4));
    EXPECT_TRUE(lenient.field("y").isNull());
    EXPECT_FALSE(lenient.hasField("y"));
    EXPECT_THROW(lenient.setField("y", 1), runtime::Exception);
    EXPECT_THROW((void)Value(runtime::make<Shape>()).field("y"), runtime::Exception);
}

// Every argument of a call by name is converted once, before the call: an object parameter given
// null or an object of another class is refused there, unless its registration says that it may be
// null, and an enumeration parameter takes only its own values.
TEST(ClassInfo, CallsByNameRefuseWhatAnObjectParameterCannotUse) {
    auto keeper = runtime::make<Keeper>();
    const Value self(keeper);
    const Value square(runtime::make<Shape>("square", 4));
    const Value circle(runtime::make<Circle>(3.0));
    const Value loner(runtime::make<Loner>());
    const Value red(lightEnum().singleton(0));
    const Value miss(hitEnum().singleton(0));
    const auto call = [&](const char* name) {
        return [entry = self.field(name)](std::vector<Value> args) { return entry.call(args); };
    };
    const auto make = [](std::vector<Value> args) { return Value(Keeper::classInfo().create(args)).field("held"); };
    const auto staticCall = [entry = Value(&Keeper::classInfo()).field("radius")](std::vector<Value> args) {
        return entry.call(args);
    };
    const std::string nullReference = "Null Object Reference", invalidCast = "Invalid Cast";
    struct Case {
        const char* what;
        std::function<Value(std::vector<Value>)> entry;
        std::vector<Value> args;
        Value answer;         // when the call returns
        std::string refusal;  // when it is refused
    } cases[] = {
        {"a raw pointer", call("sides"), {square}, Value(4), ""},
        {"a raw pointer to a subclass", call("sides"), {circle}, Value(0), ""},
        {"a raw pointer given null", call("sides"), {Value()}, Value(), nullReference},
        {"a raw pointer given nothing", call("sides"), {}, Value(), nullReference},
        {"a raw pointer given another class", call("sides"), {loner}, Value(), invalidCast},
        {"a raw pointer given an anonymous object", call("sides"), {Value::object()}, Value(), invalidCast},
        {"a raw pointer given a number", call("sides"), {Value(4)}, Value(), invalidCast},
        {"a raw pointer given an enumeration", call("sides"), {red}, Value(), invalidCast},
        {"a reference", call("sidesOfRef"), {square}, Value(4), ""},
        {"a reference given null", call("sidesOfRef"), {Value()}, Value(), nullReference},
        {"a reference given another class", call("sidesOfRef"), {Value("square")}, Value(), invalidCast},
        {"a parameter that may be null, given null", call("sidesOrNone"), {Value()}, Value(0), ""},
        {"a parameter that may be null, given nothing", call("sidesOrNone"), {}, Value(0), ""},
        {"a parameter that may be null, given another class", call("sidesOrNone"), {loner}, Value(), invalidCast},
        {"written out", call("writtenOut"), {square}, Value(4), ""},
        {"written out, given null", call("writtenOut"), {Value()}, Value(), nullReference},
        {"written out, given another class", call("writtenOut"), {loner}, Value(), invalidCast},
        {"written out with a null default, given null", call("writtenOutOrNone"), {Value()}, Value(0), ""},
        {"written out with a null default, given another class", call("writtenOutOrNone"), {loner}, Value(),
         invalidCast},
        {"a static function", staticCall, {circle}, Value(3), ""},
        {"a static function given null", staticCall, {Value()}, Value(), nullReference},
        {"a static function given the base class", staticCall, {square}, Value(), invalidCast},
        {"a constructor", make, {circle}, Value(3), ""},
        {"a constructor given null", make, {Value()}, Value(), nullReference},
        {"a constructor given another class", make, {loner}, Value(), invalidCast},
        {"an enumeration", call("light"), {Value(lightEnum().singleton(2))}, Value(2), ""},
        {"an enumeration by index", call("light"), {Value(1)}, Value(1), ""},
        {"an enumeration given another's value", call("light"), {miss}, Value(), invalidCast},
        {"an enumeration given text", call("light"), {Value("Red")}, Value(), invalidCast},
        {"an enumeration given a fraction", call("light"), {Value(1.5)}, Value(), invalidCast},
        {"an enumeration given an index past its end", call("light"), {Value(3)}, Value(),
         "Enum index 3 is out of range for test.Light"},
        {"an enumeration given null", call("light"), {Value()}, Value(), invalidCast},
        {"an enumeration held by reference", call("lightRef"), {red}, Value(0), ""},
        {"an enumeration held by reference, given another's value", call("lightRef"), {miss}, Value(), invalidCast},
        {"an enumeration held by reference, given null", call("lightRef"), {Value()}, Value(), invalidCast},
        {"an enumeration that may be null, given null", call("lightOrNone"), {Value()}, Value(0), ""},
        {"an enumeration that may be null, given another's value", call("lightOrNone"), {miss}, Value(),
         invalidCast},
        {"a list", call("allSides"), {Value::array({square, circle})}, Value(4), ""},
        {"a list given an item of another class", call("allSides"), {Value::array({square, loner})}, Value(), invalidCast},
        {"a list given an item of another kind", call("allSides"), {Value::array({Value(4)})}, Value(), invalidCast},
        {"a list given a null item", call("allSides"), {Value::array({square, Value()})}, Value(), nullReference},
        {"a list whose items may be null, given a null item", call("allSidesOrNone"), {Value::array({square, Value()})},
         Value(4), ""},
        {"a list whose items may be null, given an item of another class", call("allSidesOrNone"),
         {Value::array({loner})}, Value(), invalidCast},
        {"an optional list written out", call("allSidesWrittenOut"), {Value::array({square})}, Value(4), ""},
        {"an optional list written out, given none", call("allSidesWrittenOut"), {Value()}, Value(-1), ""},
        {"an optional list written out, given an item of another class", call("allSidesWrittenOut"),
         {Value::array({square, loner})}, Value(), invalidCast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const Value answer = c.entry(c.args);
            EXPECT_TRUE(c.refusal.empty()) << "answered " << answer.toString();
            EXPECT_EQ(answer, c.answer);
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), c.refusal);
        }
    }
}
