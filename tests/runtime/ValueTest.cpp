#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

using runtime::Value;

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
    list.asArray()->items.push_back(list);
    EXPECT_EQ(list.toString(), "[1,<...>]");
    auto obj = Value::object();
    obj.setField("self", obj);
    EXPECT_EQ(obj.toString(), "{ self : <...> }");
    // Break the cycles so the values are released.
    list.asArray()->items.clear();
    obj.asAnonymous()->remove("self");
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

TEST(MapValue, KeysByStringNumberOrIdentityInInsertionOrder) {
    using runtime::Value;
    Value map = Value::map();
    ASSERT_TRUE(map.isMap());
    runtime::Map& m = *map.asMap();
    auto a = runtime::make<runtime::DynamicObject>();
    auto b = runtime::make<runtime::DynamicObject>();
    m.set(Value("one"), 1);
    m.set(Value(2), "two");
    m.set(Value(a), "a");
    m.set(Value(b), "b");
    EXPECT_EQ(m.get(Value(std::string("one"))), Value(1)) << "strings by their characters";
    EXPECT_EQ(m.get(Value(2.0)), Value("two")) << "an int and the same float are one key";
    EXPECT_EQ(m.get(Value(a)), Value("a"));
    EXPECT_TRUE(m.get(Value(runtime::make<runtime::DynamicObject>())).isNull()) << "objects by identity";
    m.set(Value(2.0), "deux");
    EXPECT_EQ(m.size(), 4u);
    EXPECT_TRUE(m.remove(Value(a)));
    EXPECT_FALSE(m.has(Value(a)));
    EXPECT_EQ(m.get(Value(b)), Value("b"));
    EXPECT_EQ(map.toString(), "{one => 1, 2 => deux, {} => b}");
    EXPECT_EQ(Value::map().toString(), "{}");
}

TEST(MapValue, MembersThatAreMapsConvertBothWays) {
    using runtime::Value;
    const std::map<int32_t, std::string> source{{3, "c"}, {1, "a"}};
    const Value asValue = runtime::toValue(source);
    ASSERT_TRUE(asValue.isMap());
    EXPECT_EQ(asValue.toString(), "{1 => a, 3 => c}");
    EXPECT_EQ((runtime::fromValue<std::map<int32_t, std::string>>(asValue)), source);
    Value anonymous = Value::object();
    anonymous.setField("7", "g");
    anonymous.setField("x", "not a number");
    EXPECT_EQ((runtime::fromValue<std::map<int32_t, std::string>>(anonymous)), (std::map<int32_t, std::string>{{7, "g"}}));
}
