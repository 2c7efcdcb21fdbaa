#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <unordered_map>

#include "runtime/ClassInfo.h"
#include "runtime/IntMap.h"
#include "runtime/Limits.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"
#include "runtime/Value.h"

using runtime::Value;

namespace value_test {

RUNTIME_REGISTER_ENUM(wrapEnum, "test.value.Wrap", {{"Of", 1}});

// An object whose text form prints what it holds: printing it prints again from inside a print.
struct Box : runtime::Object {
    RUNTIME_CLASS(Box);
    explicit Box(Value held = {}) : held(std::move(held)) {}
    [[nodiscard]] std::string toString() const { return "Box(" + held.toString() + ")"; }
    Value held;
};
RUNTIME_REGISTER_CLASS(Box, "test.value.Box", runtime::Object) { c.method("toString", &Box::toString); }

}  // namespace value_test

namespace {

struct ConversionCase {
    const char* what;
    Value value;
    int32_t asInt;
    double asFloat;
    bool asBool;
};

}  // namespace

TEST(Value, NumberConversions) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ConversionCase cases[] = {
        {"null", Value(), 0, 0.0, false},
        {"true", Value(true), 1, 1.0, true},
        {"false", Value(false), 0, 0.0, false},
        {"int", Value(-7), -7, -7.0, true},
        {"zero", Value(0), 0, 0.0, false},
        {"float truncates toward zero", Value(-3.9), -3, -3.9, true},
        {"float above int range wraps", Value(4294967297.5), 1, 4294967297.5, true},
        {"2^31 wraps negative", Value(2147483648.0), INT32_MIN, 2147483648.0, true},
        {"NaN", Value(nan), INT32_MIN, nan, false},
        {"+inf", Value(inf), 0, inf, true},
        {"-inf", Value(-inf), 0, -inf, true},
        {"-2^32-1", Value(-4294967297.0), -1, -4294967297.0, true},
        {"string", Value("12"), 0, 0.0, true},
        {"empty string", Value(""), 0, 0.0, true},
        {"array", Value::array(), 0, 0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value.toInt32(), c.asInt);
        if (std::isnan(c.asFloat)) {
            EXPECT_TRUE(std::isnan(c.value.toFloat()));
        } else {
            EXPECT_EQ(c.value.toFloat(), c.asFloat);
        }
        EXPECT_EQ(c.value.toBool(), c.asBool);
    }
}

TEST(Value, TextForms) {
    auto anon = Value::object();
    anon.setField("x", 1);
    anon.setField("name", "bo");
    anon.setField("list", Value::array({Value(1.5), Value(), Value("s")}));
    const std::pair<Value, const char*> cases[] = {
        {Value(), "null"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value(-42), "-42"},
        {Value(1.0), "1"},
        {Value(0.5), "0.5"},
        {Value(1e21), "1e+21"},
        {Value(1.0 / 3.0), "0.333333333333333"},
        {Value(-0.0), "-0"},
        {Value(123456789012.0), "123456789012"},
        {Value(std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {Value(std::numeric_limits<double>::infinity()), "Infinity"},
        {Value(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {Value("text"), "text"},
        {Value::array(), "[]"},
        {Value::object(), "{}"},
        {anon, "{ x : 1, name : bo, list : [1.5,null,s] }"},
        {Value(runtime::DynamicFunction([](runtime::Args) { return Value(); })), "<function>"},
        {Value(runtime::make<runtime::Object>()), "<object>"},
        {Value(runtime::make<runtime::Exception>("boom")), "boom"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(value.toString(), text);
}

TEST(Value, SelfContainingContainersPrintWithoutRecursing) {
    auto list = Value::array({Value(1)});
    list.asArray()->edit().push_back(list);
    EXPECT_EQ(list.toString(), "[1,<...>]");
    auto obj = Value::object();
    obj.setField("self", obj);
    EXPECT_EQ(obj.toString(), "{ self : <...> }");
    // Break the cycles so the values are released.
    list.asArray()->edit().clear();
    obj.asAnonymous()->remove("self");
}

// A value nested as deep as the limit prints; one level more is the runtime's error, in lists,
// records and enumeration values, and where a class's own text form prints what it holds.
TEST(Value, PrintsNestingUpToTheLimitAndRefusesDeeper) {
    const std::pair<const char*, std::function<Value(Value)>> kinds[] = {
        {"lists", [](Value v) { return Value::array({std::move(v)}); }},
        {"records",
         [](Value v) {
             Value record = Value::object();
             record.setField("k", std::move(v));
             return record;
         }},
        {"enumeration values", [](Value v) { return value_test::wrapEnum().create("Of", std::vector<Value>{std::move(v)}); }},
        {"objects printing what they hold", [](Value v) { return Value(runtime::make<value_test::Box>(std::move(v))); }},
    };
    const std::string refusal = "Cannot print a value nested deeper than " + std::to_string(runtime::limits::MaxSerializedNesting) + " levels";
    for (const auto& [name, wrap] : kinds) {
        SCOPED_TRACE(name);
        Value nested("leaf");
        for (int32_t i = 0; i < runtime::limits::MaxSerializedNesting; ++i) nested = wrap(nested);
        std::string text;
        ASSERT_NO_THROW(text = nested.toString());
        EXPECT_NE(text.find("leaf"), std::string::npos);
        try {
            (void)wrap(nested).toString();
            ADD_FAILURE() << "printed one level past the limit";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), refusal);
        }
        // The refusal leaves nothing counted behind.
        EXPECT_NO_THROW((void)nested.toString());
    }
}

// A list, a record or a map that a by-name read made as a copy refuses edits, which would be lost;
// a copy the reader makes of it is the reader's own.
TEST(Value, ACopyReadByNameRefusesEdits) {
    const std::string refusal = "Cannot edit a copy read by name; write it back by name instead";
    const auto marked = [](Value v) {
        dynamic_cast<runtime::ReadOnlyCopyMark&>(*v.asObject()).markReadOnlyCopy();
        return v;
    };
    const struct {
        const char* what;
        Value copy;
        std::function<void(const Value&)> edit;
    } cases[] = {
        {"a list's items", marked(Value::array({Value(1)})), [](const Value& v) { v.asArray()->edit().push_back(Value(2)); }},
        {"a record's field set", marked(Value::object()), [](const Value& v) { v.setField("x", 1); }},
        {"a record's field removed", marked(Value::object()), [](const Value& v) { (void)v.asAnonymous()->remove("x"); }},
        {"an int map's entry", marked(Value(runtime::make<runtime::IntMap>())), [](const Value& v) { v.as<runtime::IntMap>()->set(1, Value()); }},
        {"a string map cleared", marked(Value(runtime::make<runtime::StringMap>())), [](const Value& v) { v.as<runtime::StringMap>()->clear(); }},
        {"an object map's entry", marked(Value(runtime::make<runtime::ObjectMap>())), [](const Value& v) { v.as<runtime::ObjectMap>()->set(Value(1), Value()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.edit(c.copy);
            ADD_FAILURE() << "edited";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), refusal);
        }
    }
    const Value list = marked(Value::array({Value(1)}));
    const Value own = Value(runtime::make<runtime::Array>(*list.asArray()));
    own.asArray()->edit().push_back(Value(2));
    EXPECT_EQ(own.toString(), "[1,2]");
    EXPECT_EQ(list.toString(), "[1]");
}

TEST(Value, AnonymousFieldsAndErrors) {
    auto anon = Value::object();
    EXPECT_TRUE(anon.field("missing").isNull());
    EXPECT_FALSE(anon.hasField("missing"));
    anon.setProperty("a", 3);
    EXPECT_EQ(anon.getProperty("a").toInt32(), 3);
    EXPECT_TRUE(anon.hasField("a"));
    anon.setField("b", Value());
    EXPECT_EQ(anon.fieldNames(), (std::vector<std::string>{"a", "b"}));
    for (const Value& v : {Value(), Value(5), Value("s"), Value::array()}) {
        try {
            (void)v.field("x");
            FAIL() << "expected Invalid field for " << v.toString();
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), "Invalid field:x");
        }
    }
}

TEST(DynamicObject, FieldsAfterARemovalKeepTheirValuesAndOrder) {
    runtime::DynamicObject o;
    for (const char* name : {"a", "b", "c", "d"}) o.set(name, runtime::Value(std::string(name) + "!"));
    EXPECT_TRUE(o.remove("b"));
    EXPECT_FALSE(o.remove("b"));
    EXPECT_FALSE(o.has("b"));
    EXPECT_EQ(o.get("a"), runtime::Value("a!"));
    EXPECT_EQ(o.get("c"), runtime::Value("c!"));
    EXPECT_EQ(o.get("d"), runtime::Value("d!"));
    o.set("d", 4);  // overwrites in place, at the moved position
    o.set("b", 2);  // comes back at the end
    std::vector<std::string> order;
    for (const auto& [name, value] : o.fields()) order.push_back(name + "=" + value.toString());
    EXPECT_EQ(order, (std::vector<std::string>{"a=a!", "c=c!", "d=4", "b=2"}));
}

TEST(MapMembers, ConvertToTheRuntimesMapOfTheirKeyKindAndBack) {
    using runtime::Value;
    const std::map<int32_t, std::string> byInt{{3, "c"}, {1, "a"}};
    const Value ints = runtime::toValue(byInt);
    ASSERT_TRUE(ints.as<runtime::IntMap>());
    EXPECT_EQ(ints.as<runtime::IntMap>()->get(3), Value("c"));
    EXPECT_EQ((runtime::fromValue<std::map<int32_t, std::string>>(ints)), byInt);

    const std::map<std::string, int32_t> byName{{"b", 2}, {"a", 1}};
    const Value strings = runtime::toValue(byName);
    ASSERT_TRUE(strings.as<runtime::StringMap>());
    EXPECT_EQ((runtime::fromValue<std::map<std::string, int32_t>>(strings)), byName);

    auto key = runtime::make<runtime::DynamicObject>();
    const std::unordered_map<runtime::Ref<runtime::DynamicObject>, int32_t> byObject{{key, 7}};
    const Value objects = runtime::toValue(byObject);
    ASSERT_TRUE(objects.as<runtime::ObjectMap>());
    EXPECT_EQ(objects.as<runtime::ObjectMap>()->get(Value(key)), Value(7));
    EXPECT_EQ((runtime::fromValue<std::unordered_map<runtime::Ref<runtime::DynamicObject>, int32_t>>(objects)), byObject);

    Value anonymous = Value::object();
    anonymous.setField("7", "g");
    anonymous.setField("x", "not a number");
    EXPECT_EQ((runtime::fromValue<std::map<int32_t, std::string>>(anonymous)), (std::map<int32_t, std::string>{{7, "g"}}));
}
