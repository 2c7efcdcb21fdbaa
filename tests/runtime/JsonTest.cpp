#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "runtime/ClassInfo.h"
#include "runtime/Json.h"
#include "runtime/Limits.h"

using runtime::Value;
namespace json = runtime::json;

namespace json_test {

struct Spawn : runtime::Object {
    RUNTIME_CLASS(Spawn);
    int32_t x = 4;
    double y = 0.5;
    std::string tag = "p1";
};
RUNTIME_REGISTER_CLASS(Spawn, "test.json.Spawn", runtime::Object) {
    c.field("x", &Spawn::x).field("y", &Spawn::y).field("tag", &Spawn::tag);
}

// A value holding another, written out as an object of its one field.
struct Nest : runtime::Object {
    RUNTIME_CLASS(Nest);
    Value inner;
};
RUNTIME_REGISTER_CLASS(Nest, "test.json.Nest", runtime::Object) { c.field("inner", &Nest::inner); }

}  // namespace json_test

TEST(Json, ParsesIntoValuesKeepingKeyOrder) {
    Value v = json::parse(R"({"zeta": 1, "alpha": [true, null, -2147483648, 2147483648, 1.0, 2.5e3, "t\u00e9\n"],
                              "mid": {"b": {}, "a": []}, "zeta": 7})");
    ASSERT_TRUE(v.isAnonymous());
    std::vector<std::string> keys;
    for (const auto& [k, item] : v.asAnonymous()->fields()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(v.field("zeta").toInt32(), 7);  // a repeated key keeps its place and takes the last value

    const auto& items = v.field("alpha").asArray()->items;
    const Value::Type types[] = {Value::Type::Bool, Value::Type::Null, Value::Type::Int, Value::Type::Float,
                                 Value::Type::Float, Value::Type::Float, Value::Type::String};
    ASSERT_EQ(items.size(), std::size(types));
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].type(), types[i]) << i;
    EXPECT_EQ(items[2].toInt32(), INT32_MIN);
    EXPECT_EQ(items[3].toFloat(), 2147483648.0);
    EXPECT_EQ(items[5].toFloat(), 2500.0);
    EXPECT_EQ(items[6].asString(), "t\xC3\xA9\n");
    EXPECT_TRUE(v.field("mid").field("b").isAnonymous());

    EXPECT_EQ(json::parse("12").type(), Value::Type::Int);
    EXPECT_EQ(json::parse("99999999999").type(), Value::Type::Float);
    EXPECT_EQ(json::parse("18446744073709551615").type(), Value::Type::Float);
}

TEST(Json, MinusZeroIsAFloatThatRoundTrips) {
    struct Case {
        const char* text;
        bool minusZero;  // else the integer 0
    };
    // The zero at the end of the text, before a space, a comma, a bracket or a brace.
    const Case cases[] = {{"-0", true}, {"-0 ", true}, {"[-0,1]", true}, {"[1,-0]", true}, {"{\"a\":-0}", true},
                          {"0", false}, {"[0,-1]", false}, {"[-1,0]", false}, {"{\"-\":0}", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Value v = json::parse(c.text);
        if (v.isArray()) v = v.asArray()->items[v.asArray()->items[0].toFloat() == 0 ? 0 : 1];
        if (v.isAnonymous()) v = v.asAnonymous()->fields()[0].second;
        EXPECT_EQ(v.type(), c.minusZero ? Value::Type::Float : Value::Type::Int);
        EXPECT_EQ(std::signbit(v.toFloat()), c.minusZero);
    }
    const Value back = json::parse(json::stringify(Value(-0.0)));
    EXPECT_EQ(back.type(), Value::Type::Float);
    EXPECT_TRUE(std::signbit(back.toFloat()));
    EXPECT_EQ(json::stringify(json::parse("[-0,-0.0]")), "[-0,-0]");
}

TEST(Json, BadInputReportsWhereItBroke) {
    // Too deep: the second line's 512th bracket is the 513th level (the string's brackets do not count).
    const std::string deep = "{\"k\": \"[[\", \"v\":\n  " + std::string(runtime::limits::MaxSerializedNesting, '[');
    const std::pair<std::string, const char*> cases[] = {
        {"{\"a\": 1,\n  \"b\": tru}", "JSON parse error at line 2, column 11:"},
        {"[1, 2", "JSON parse error at line 1, column 6:"},
        {"", "JSON parse error at line 1, column 1:"},
        {"{\"a\" 1}", "JSON parse error at line 1, column 6:"},
        {"[1] x", "JSON parse error at line 1, column 5:"},
        {"\"\xFF\"", "JSON parse error at line 1, column 2:"},
        {deep, "JSON parse error at line 2, column 514: nesting deeper than 512 levels"},
        {"[1,\n 1e400]", "JSON parse error at line 2, column 6: number overflow parsing '1e400'"},
    };
    for (const auto& [text, prefix] : cases) {
        try {
            (void)json::parse(text);
            ADD_FAILURE() << text.substr(0, 40);
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message().rfind(prefix, 0), 0u) << e.message();
        }
    }
    std::string fine(runtime::limits::MaxSerializedNesting, '[');
    fine += std::string(runtime::limits::MaxSerializedNesting, ']');
    EXPECT_TRUE(json::parse(fine).isArray());
}

// A value nested as deep as a text may be read is written out; one level more is refused, as the
// text would be.
TEST(Json, StringifiesNestingUpToTheLimitAndRefusesDeeper) {
    const std::pair<const char*, std::function<Value(Value)>> kinds[] = {
        {"lists", [](Value v) { return Value::array({std::move(v)}); }},
        {"records",
         [](Value v) {
             Value record = Value::object();
             record.setField("k", std::move(v));
             return record;
         }},
        {"objects of a class",
         [](Value v) {
             auto nest = runtime::make<json_test::Nest>();
             nest->inner = std::move(v);
             return Value(nest);
         }},
    };
    for (const auto& [name, wrap] : kinds) {
        SCOPED_TRACE(name);
        Value nested(1);
        for (int32_t i = 0; i < runtime::limits::MaxSerializedNesting; ++i) nested = wrap(nested);
        std::string text;
        ASSERT_NO_THROW(text = json::stringify(nested, " "));
        EXPECT_EQ(json::stringify(json::parse(text)), json::stringify(nested));
        try {
            (void)json::stringify(wrap(nested));
            ADD_FAILURE() << "wrote one level past the limit";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), "JSON cannot stringify a value nested deeper than " +
                                       std::to_string(runtime::limits::MaxSerializedNesting) + " levels");
        }
    }
}

TEST(Json, StringifiesCompactAndPretty) {
    auto obj = Value::object();
    obj.setField("b", 1);
    obj.setField("a", Value::array({Value(0.5), Value(), Value(std::nan("")), Value(1e21)}));
    obj.setField("s", "q\"\\\n\x01\xFF");
    obj.setField("e", Value::object());
    obj.setField("f", Value(runtime::DynamicFunction([](runtime::Args) { return Value(); })));
    obj.setField("spawn", Value(runtime::make<json_test::Spawn>()));
    EXPECT_EQ(json::stringify(obj),
              R"({"b":1,"a":[0.5,null,null,1e+21],"s":"q\"\\\n\u0001)"
              "\xEF\xBF\xBD"
              R"(","e":{},"f":null,"spawn":{"x":4,"y":0.5,"tag":"p1"}})");
    EXPECT_EQ(json::stringify(Value::array({Value(1), Value::array()}), "  "), "[\n  1,\n  []\n]");
    auto small = Value::object();
    small.setField("k", Value::array({Value(true)}));
    EXPECT_EQ(json::stringify(small, "\t"), "{\n\t\"k\": [\n\t\ttrue\n\t]\n}");

    // What stringify writes, parse reads back.
    Value back = json::parse(json::stringify(obj, "  "));
    EXPECT_EQ(back.field("spawn").field("tag").asString(), "p1");
    EXPECT_EQ(back.field("a").toString(), "[0.5,null,null,1e+21]");

    auto loop = Value::array();
    loop.asArray()->edit().push_back(loop);
    EXPECT_THROW((void)json::stringify(loop), runtime::Exception);
    loop.asArray()->edit().clear();
}
