#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
