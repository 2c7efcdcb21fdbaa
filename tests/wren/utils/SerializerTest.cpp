#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Date.h"
#include "runtime/EnumType.h"
#include "runtime/IntMap.h"
#include "runtime/Limits.h"
#include "runtime/List.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"
#include "wren/utils/Bytes.h"
#include "wren/utils/Serializer.h"
#include "wren/utils/Unserializer.h"

namespace {

using runtime::make;
using runtime::Value;
using wren::utils::Bytes;
using wren::utils::Serializer;
using wren::utils::Unserializer;

const runtime::EnumInfo& saveHitEnum();
RUNTIME_REGISTER_ENUM(saveHitEnum, "test.save.Hit", {{"Miss", 0}, {"Hit", 2}});

// A registered class that counts every construction, so a test can show that none happened.
class SaveRecord : public runtime::Object {
    RUNTIME_CLASS(SaveRecord);
    SaveRecord() { ++made; }
    explicit SaveRecord(runtime::EmptyInit) { ++made; }
    int32_t x = 0;
    std::string label;
    static inline int made = 0;
};

// A class that writes itself.
class SelfWriter : public runtime::Object {
    RUNTIME_CLASS(SelfWriter);
};

}  // namespace

RUNTIME_REGISTER_CLASS(SaveRecord, "test.save.Record", runtime::Object) {
    c.field("x", &SaveRecord::x).field("label", &SaveRecord::label);
}

RUNTIME_REGISTER_CLASS(SelfWriter, "test.save.SelfWriter", runtime::Object) {
    c.method("rtSerialize", [](SelfWriter&, runtime::Args a) {
        static_cast<Serializer*>(a[0].asObject().get())->serialize(Value(42));
        return Value();
    });
}

namespace {

Value object(std::vector<std::pair<std::string, Value>> fields) {
    Value o = Value::object();
    for (auto& [k, v] : fields) o.asAnonymous()->set(k, v);
    return o;
}

Value bytesValue(std::vector<uint8_t> data) {
    auto b = Bytes::alloc(static_cast<int32_t>(data.size()));
    for (size_t i = 0; i < data.size(); ++i) b->set(static_cast<int32_t>(i), data[i]);
    return Value(b);
}

// Writing gives the text, and reading the text back writes the same text again.
TEST(Serializer, EveryKindWritesItsTextAndReadsBack) {
    auto list = make<runtime::List>();
    list->add(1);
    list->add("x");
    auto ints = make<runtime::IntMap>();
    ints->set(3, "a");
    ints->set(-2, nullptr);
    auto strings = make<runtime::StringMap>();
    strings->set("a", true);
    auto objects = make<runtime::ObjectMap>();
    objects->set(Value::object(), 1);
    const struct {
        const char* name;
        std::function<Value()> value;
        std::string text;
    } cases[] = {
        {"null", [] { return Value(); }, "n"},
        {"int 0", [] { return Value(0); }, "z"},
        {"int -7", [] { return Value(-7); }, "i-7"},
        {"int max", [] { return Value(INT32_MAX); }, "i2147483647"},
        {"float 0.1", [] { return Value(0.1); }, "d0.1"},
        {"whole float in the int range", [] { return Value(2.0); }, "i2"},
        {"float -1", [] { return Value(-1.0); }, "i-1"},
        {"float 255", [] { return Value(255.0); }, "i255"},
        {"float 256", [] { return Value(256.0); }, "d256"},
        {"float 300", [] { return Value(300.0); }, "d300"},
        {"float -2", [] { return Value(-2.0); }, "d-2"},
        {"float 0", [] { return Value(0.0); }, "z"},
        {"float 1e21", [] { return Value(1e21); }, "d1e+21"},
        {"float 1e-05", [] { return Value(1e-05); }, "d1e-05"},
        {"float 1/3", [] { return Value(1.0 / 3.0); }, "d0.333333333333333"},
        {"nan", [] { return Value(std::nan("")); }, "k"},
        {"-inf", [] { return Value(-std::numeric_limits<double>::infinity()); }, "m"},
        {"+inf", [] { return Value(std::numeric_limits<double>::infinity()); }, "p"},
        {"true", [] { return Value(true); }, "t"},
        {"false", [] { return Value(false); }, "f"},
        {"string with a blank", [] { return Value("a b"); }, "y5:a%20b"},
        {"empty string", [] { return Value(""); }, "y0:"},
        {"plain punctuation", [] { return Value("!'()*-._~"); }, "y11:!'()*-._%7E"},
        {"non-ASCII", [] { return Value("\xC3\xA9\xF0\x9F\x99\x82"); }, "y18:%C3%A9%F0%9F%99%82"},
        {"object", [] { return object({{"name", "red"}, {"level", 3}, {"tags", Value::array({"x", "x"})}}); },
         "oy4:namey3:redy5:leveli3y4:tagsay1:xR4hg"},
        {"empty object", [] { return Value::object(); }, "og"},
        {"repeated name and value share the table", [] { return Value::array({object({{"a", "a"}}), "a"}); },
         "aoy1:aR0gR0h"},
        {"array with a null run", [] { return Value::array({1, nullptr, nullptr, nullptr}); }, "ai1u3h"},
        {"one null inside", [] { return Value::array({1, nullptr, 2}); }, "ai1ni2h"},
        {"trailing single null", [] { return Value::array({1, nullptr}); }, "ai1nh"},
        {"empty array", [] { return Value::array(); }, "ah"},
        {"list", [list] { return Value(list); }, "li1y1:xh"},
        {"string map", [strings] { return Value(strings); }, "by1:ath"},
        {"empty string map", [] { return Value(make<runtime::StringMap>()); }, "bh"},
        {"int map", [ints] { return Value(ints); }, "q:3y1:a:-2nh"},
        {"object map", [objects] { return Value(objects); }, "Mogi1h"},
        {"date", [] { return Value(make<runtime::Date>(1500000000000.0)); }, "v1500000000000"},
        {"date with a fraction", [] { return Value(make<runtime::Date>(0.5)); }, "v0.5"},
        {"bytes", [] { return bytesValue({1, 2, 3, 4}); }, "s6:AQIDBA"},
        {"bytes ending in two", [] { return bytesValue({0xFB, 0xFF, 0xBF, 0xFF, 0xFE}); }, "s7:%:%:::4"},
        {"no bytes", [] { return bytesValue({}); }, "s0:"},
        {"enum value", [] { return saveHitEnum().create("Hit", std::vector<Value>{1, "a"}); },
         "wy13:test.save.Hity3:Hit:2i1y1:a"},
        {"nullary enum value", [] { return saveHitEnum().create("Miss"); }, "wy13:test.save.Hity4:Miss:0"},
        {"enumeration", [] { return Value(make<runtime::EnumType>(saveHitEnum())); }, "By13:test.save.Hit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Serializer::run(c.value()), c.text);
        Value back;
        ASSERT_NO_THROW(back = Unserializer::run(c.text));
        EXPECT_EQ(Serializer::run(back), c.text);
    }
}

TEST(Serializer, ReadValuesHaveTheirKinds) {
    Value o = Unserializer::run("oy4:namey3:redy5:leveli3y4:tagsay1:xR4hg");
    ASSERT_TRUE(o.isAnonymous());
    EXPECT_EQ(o.field("name"), Value("red"));
    EXPECT_EQ(o.field("level"), Value(3));
    EXPECT_EQ(o.field("tags").asArray()->items, (std::vector<Value>{"x", "x"}));

    EXPECT_EQ(Unserializer::run("ai1u3h").asArray()->items, (std::vector<Value>{1, nullptr, nullptr, nullptr}));
    auto bytes = Unserializer::run("s6:AQIDBA").as<Bytes>();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->length, 4);
    EXPECT_EQ(bytes->get(3), 4);
    EXPECT_EQ(Unserializer::run("v1500000000000").as<runtime::Date>()->getTime(), 1500000000000.0);
    EXPECT_EQ(Unserializer::run("q:3y1:a:-2nh").as<runtime::IntMap>()->get(3), Value("a"));
    EXPECT_TRUE(Unserializer::run("by1:ath").as<runtime::StringMap>()->get("a").toBool());
    EXPECT_EQ(Unserializer::run("wy13:test.save.Hity4:Miss:0"), saveHitEnum().create("Miss"));
    EXPECT_EQ(Unserializer::run("jy13:test.save.Hit:1:2i1i2"), saveHitEnum().create("Hit", std::vector<Value>{1, 2}));
    EXPECT_TRUE(std::isnan(Unserializer::run("k").toFloat()));
}

TEST(Serializer, ReaderAcceptsFormsTheWriterNeverMakes) {
    const struct {
        const char* text;
        Value expected;
    } cases[] = {
        {"y3:a+b", "a b"},
        {"y3:%4a", "J"},
        {"y2:%4", "%4"},
        {"y6:%C3%A9", "\xC3\xA9"},
        {"y3:%FF", "\xEF\xBF\xBD"},  // a lone high byte is no UTF-8
        {"i5xyz", 5},                 // text after the value is ignored
        {"i", 0},
        {"i-", 0},
        {"d1.5e3abc", 1500.0},
        {"d1,5", 1.0},
        {"d+2.5", 2.5},
        {"d", std::nan("")},
        {"aogr1h", nullptr},          // a reference to a finished object
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Value v;
        ASSERT_NO_THROW(v = Unserializer::run(c.text));
        if (c.expected.isFloat() && std::isnan(c.expected.toFloat())) {
            EXPECT_TRUE(std::isnan(v.toFloat()));
        } else if (!c.expected.isNull()) {
            EXPECT_EQ(v, c.expected);
        }
    }
    Value shared = Unserializer::run("aogr1h");
    ASSERT_EQ(shared.asArray()->items.size(), 2u);
    EXPECT_EQ(shared.asArray()->items[0].asObject(), shared.asArray()->items[1].asObject());

    std::tm parts{};
    parts.tm_year = 2020 - 1900;
    parts.tm_mon = 0;
    parts.tm_mday = 2;
    parts.tm_hour = 3;
    parts.tm_min = 4;
    parts.tm_sec = 5;
    parts.tm_isdst = -1;
    EXPECT_EQ(Unserializer::run("v2020-01-02 03:04:05").as<runtime::Date>()->getTime(),
              static_cast<double>(std::mktime(&parts)) * 1000.0);
}

TEST(Serializer, MalformedTextsRaiseTheirErrors) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "Invalid char  at position 0"},
        {"Q", "Invalid char Q at position 0"},
        {"oy1:ai1", "Invalid object"},
        {"ai1", "Invalid char  at position 3"},
        {"li1", "Invalid char  at position 3"},
        {"by1:at", "Invalid char  at position 6"},
        {"oi1i2g", "Invalid object key"},
        {"y5:ab", "Invalid string length"},
        {"y-1:", "Invalid string length"},
        {"y2ab", "Invalid string length"},
        {"R0", "Invalid string reference"},
        {"y1:aR-1", "y1:a"},  // index checks run only when the R is read
        {"ay1:aR1h", "Invalid string reference"},
        {"r0", "Invalid reference"},
        {"oy1:ar0g", "Invalid reference"},  // the object is still being read: a cycle
        {"q:1i1x", "Invalid IntMap format"},
        {"q", "Invalid IntMap format"},
        {"s5:AQ", "Invalid bytes length"},
        {"s-1:", "Invalid bytes length"},
        {"s2:!!", "Invalid bytes"},
        {"au0h", "Invalid null run"},
        {"au-3h", "Invalid null run"},
        {"au2000000h", "Invalid null run"},
        {"v2020-01-0", "Invalid date"},
        {"v2020-13-01 00:00:00", "Invalid date"},
        {"wy3:Nopy1:a:0", "Enum not found Nop"},
        {"By3:Nop", "Enum not found Nop"},
        {"wy13:test.save.Hity3:Hit1", "Invalid enum format"},
        {"wy13:test.save.Hity3:Hit:-1", "Invalid enum format"},
        {"wy13:test.save.Hity4:Nope:0", "No such constructor test.save.Hit.Nope"},
        {"wy13:test.save.Hity3:Hit:1i1", "Constructor test.save.Hit.Hit takes 2 arguments, got 1"},
        {"jy13:test.save.Hit:9:0", "Unknown enum index test.save.Hit@9"},
        {"cy3:Nopg", "Class not found Nop"},
        {"Ay3:Nop", "Class not found Nop"},
        {"xy1:a", "Thrown value not allowed at position 0"},
        {"Cy16:test.save.Recordi1g", "Custom class data not allowed test.save.Record"},
        // What a text names comes back printable and short: a save is anyone's file.
        {"\x1B[2J", "Invalid char \\u001B at position 0"},
        {"cy3:\x1B[2g", "Class not found \\u001B[2"},
        {"cy9:%1B]0;%07g", "Class not found \\u001B]0;\\u0007"},
        {"Ay5:a%0Dbg", "Class not found a\\u000Db"},
        {"By3:%9Bg", "Enum not found \xEF\xBF\xBD"},  // a lone byte reads as U+FFFD
        {"By6:%C2%9Bg", "Enum not found \\u009B"},
        {"wy13:test.save.Hity7:%07Nope:0", "No such constructor test.save.Hit.\\u0007Nope"},
        {"Cy4:%1BAi1g", "Custom class data not allowed \\u001BA"},
        {"cy200:" + std::string(200, 'n') + "g", "Class not found " + std::string(80, 'n') + "..."},
        {std::string(2000, 'a'), "Too deeply nested at position 512"},
        // Each refused tag reads its name first: a run of them nests as deep as that reading goes.
        {std::string(1023, 'C') + "y1:a", "Custom class data not allowed a"},
        {std::string(1024, 'C') + "y1:a", "Too deeply nested at position 1024"},
        {"ay65536:" + std::string(65536, 'x') + [] {
             std::string refs;
             for (int i = 0; i < 1025; ++i) refs += "R0";
             return refs;
         }() + "h",
         "Too much repeated text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        if (c.message == "y1:a") {
            EXPECT_EQ(Unserializer::run(c.text), Value("a"));
            continue;
        }
        try {
            (void)Unserializer::run(c.text);
            ADD_FAILURE() << "no error";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

// Thousands of keys in an object map: each key is found by hash, not by a walk of the map.
TEST(Serializer, LargeObjectMapsReadBack) {
    std::string text = "M";
    for (int i = 0; i < 20000; ++i) text += "i" + std::to_string(i + 1) + "z";
    text += "h";
    auto map = Unserializer::run(text).as<runtime::ObjectMap>();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->size(), 20000u);
    EXPECT_TRUE(map->exists(Value(19999.0)));
    EXPECT_EQ(Serializer::run(Value(map)), text);
}

// A save naming a class is refused before anything of that class is made, whether or not the
// class exists; only classes put on the reader's allow-list are made.
TEST(Serializer, ClassesOffTheAllowListAreNeverMade) {
    SaveRecord::made = 0;
    const std::string record = "cy16:test.save.Recordy1:xi3y5:labely2:hig";
    for (const std::string& text : {record, "oy1:a" + record + "g", std::string("Ay16:test.save.Record")}) {
        SCOPED_TRACE(text);
        try {
            (void)Unserializer::run(text);
            ADD_FAILURE() << "no error";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), "Class not allowed test.save.Record");
        }
    }
    EXPECT_EQ(SaveRecord::made, 0);

    Unserializer reader(record);
    reader.allowedClasses.allow("test.save.Record");
    auto made = reader.unserialize().as<SaveRecord>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->x, 3);
    EXPECT_EQ(made->label, "hi");
    EXPECT_EQ(Serializer::run(Value(made)), record);

    // A resolver may map a name onto a class; the allow-list judges the class it found.
    Unserializer renamed("cy9:old.Thingg", {[](const std::string& n) {
                             return n == "old.Thing" ? runtime::ClassInfo::forName("test.save.Record") : nullptr;
                         }, nullptr});
    EXPECT_THROW(renamed.unserialize(), runtime::Exception);
}

TEST(Serializer, WriterRefusesWhatItCannotWrite) {
    EXPECT_EQ(Serializer::run(Value(make<SelfWriter>())), "Cy20:test.save.SelfWriteri42g");

    const auto messageOf = [](const Value& v) {
        try {
            (void)Serializer::run(v);
        } catch (const runtime::Exception& e) {
            return e.message();
        }
        return std::string("no error");
    };
    EXPECT_EQ(messageOf(Value(runtime::DynamicFunction([](runtime::Args) { return Value(); }))),
              "Cannot serialize function");
    EXPECT_EQ(messageOf(Value::array({1, make<runtime::Object>()})), "Cannot serialize <object>");

    Value loop = Value::object();
    loop.asAnonymous()->set("self", loop);
    EXPECT_EQ(messageOf(loop), "Cannot serialize a value that contains itself");
    loop.asAnonymous()->remove("self");  // lets the count free it

    Value deep = Value::array();
    for (int i = 0; i < runtime::limits::MaxSerializedNesting; ++i) deep = Value::array({deep});
    EXPECT_EQ(messageOf(deep), "Cannot serialize a value nested more than 512 deep");

    // The deepest value the writer accepts reads back.
    Value deepest = Value::array({object({{"k", saveHitEnum().create("Hit", std::vector<Value>{1, 2})}})});
    for (int i = 0; i < runtime::limits::MaxSerializedNesting - 3; ++i) deepest = Value::array({deepest});
    const std::string text = Serializer::run(deepest);
    EXPECT_NO_THROW(Unserializer::run(text));
}

// Whatever the writer writes reads back, and whatever the reader takes in the writer can write
// again (and that reads back as the same text): a slot that loads can always be saved. The reader
// refuses what the writer could not write: nesting deeper than the writer goes, and references
// or single nulls that would add up to more repeated text or null runs than the writer takes.
TEST(Serializer, WhatIsReadCanBeWrittenAndReadAgain) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        Value value;
        std::string text;
    } written[] = {
        {"date NaN", Value(make<runtime::Date>(std::nan(""))), "vk"},
        {"date -inf", Value(make<runtime::Date>(-inf)), "vm"},
        {"date +inf", Value(make<runtime::Date>(inf)), "vp"},
        {"dates in an array", Value::array({Value(make<runtime::Date>(inf)), Value(make<runtime::Date>(-1e300)), 1}),
         "avpv-1e+300i1h"},
    };
    for (const auto& c : written) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Serializer::run(c.value), c.text);
        Value back;
        ASSERT_NO_THROW(back = Unserializer::run(c.text));
        EXPECT_EQ(Serializer::run(back), c.text);
    }
    EXPECT_TRUE(std::isnan(Unserializer::run("vk").as<runtime::Date>()->getTime()));
    EXPECT_EQ(Unserializer::run("vm").as<runtime::Date>()->getTime(), -inf);

    // Each level holds the one before twice: 2^40 arrays once written out.
    std::string doubling = "aah";
    for (int i = 1; i <= 40; ++i) doubling += "ar" + std::to_string(i) + "r" + std::to_string(i) + "h";
    doubling += "h";
    // 300 arrays deep, then held again inside 250 or 200 more.
    const std::string tower = std::string(300, 'a') + std::string(300, 'h');
    const auto towerAgain = [&](int depth) {
        return "a" + tower + std::string(static_cast<size_t>(depth), 'a') + "r1" + std::string(static_cast<size_t>(depth), 'h') + "h";
    };
    const struct {
        const char* name;
        std::string text;
        std::string error;  // empty: it reads
    } read[] = {
        {"as deep as the writer goes", std::string(512, 'a') + std::string(512, 'h'), ""},
        {"deeper", std::string(513, 'a') + std::string(513, 'h'), "Too deeply nested at position 512"},
        {"an enum value at the deepest level", std::string(511, 'a') + "wy13:test.save.Hity4:Miss:0" + std::string(511, 'h'), ""},
        {"a date below the deepest level", std::string(512, 'a') + "v1" + std::string(512, 'h'), "Too deeply nested at position 512"},
        {"references that double", doubling, "Too much repeated text"},
        {"a reference that nests too deep", towerAgain(250), "Too deeply nested at position 851"},
        {"a reference within reach", towerAgain(200), ""},
        {"single nulls after the longest run", "au1048575nnh", "Invalid null run"},
        {"single nulls", "ai1nnnnh", ""},
    };
    for (const auto& c : read) {
        SCOPED_TRACE(c.name);
        Value back;
        try {
            back = Unserializer::run(c.text);
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), c.error);
            continue;
        }
        EXPECT_EQ(c.error, "") << "read";
        std::string again;
        ASSERT_NO_THROW(again = Serializer::run(back));
        EXPECT_EQ(Serializer::run(Unserializer::run(again)), again);
    }
}

// The two switches the system leaves off: references to objects written before, and enum
// constructors by index. The reader takes both forms back.
TEST(Serializer, SwitchesWriteReferencesAndEnumIndexes) {
    Value shared = Value::object();
    Value list = Value::array({shared, shared, saveHitEnum().create("Hit", std::vector<Value>{1, 2})});
    Serializer writer;
    writer.useCache = true;
    writer.useEnumIndex = true;
    writer.serialize(list);
    EXPECT_EQ(writer.toString(), "aogr1jy13:test.save.Hit:1:2i1i2h");
    Value back = Unserializer::run(writer.toString());
    EXPECT_EQ(back.asArray()->items[0].asObject(), back.asArray()->items[1].asObject());
    EXPECT_EQ(back.asArray()->items[2], saveHitEnum().create("Hit", std::vector<Value>{1, 2}));
    EXPECT_EQ(Serializer::run(list), "aogogwy13:test.save.Hity3:Hit:2i1i2h");
}

// Mutated save texts: every one either reads or raises the reader's error, never anything else.
TEST(Serializer, MutatedTextsGiveErrorsNotCrashes) {
    std::vector<std::string> seeds = {
        "oy4:namey3:redy5:leveli3y4:tagsay1:xR4hg",
        "ai1u3hh",
        "by1:athq:3y1:a:-2nh",
        "li1y1:xhMogi1h",
        "v1500000000000s6:AQIDBA",
        "wy13:test.save.Hity3:Hit:2i1y1:a",
        "jy13:test.save.Hit:1:2d1.5e3k",
        "aoy1:agr1r0R0h",
        "v2020-01-02 03:04:05",
        "cy16:test.save.Recordy1:xi3g",
        "oy5:stageoy4:donetty5:scored1234.5gy5:soundoy6:volumed0.7y4:mutefgg",
    };
    const std::string alphabet = "nzidkmptfyRoaulbqMvscCABwjrxgh:-+.%0123456789eE";
    std::mt19937 random(20261212);
    const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    size_t read = 0;
    for (int round = 0; round < 100000; ++round) {
        std::string text = seeds[pick(seeds.size())];
        const size_t edits = 1 + pick(4);
        for (size_t e = 0; e < edits; ++e) {
            const size_t at = pick(text.size() + 1);
            switch (pick(5)) {
                case 0: if (at < text.size()) text[at] = alphabet[pick(alphabet.size())]; break;
                case 1: text.insert(at, 1, alphabet[pick(alphabet.size())]); break;
                case 2: if (at < text.size()) text.erase(at, 1 + pick(3)); break;
                case 3: text.resize(at); break;
                default: text.insert(at, text.substr(pick(text.size() + 1), 1 + pick(8))); break;
            }
        }
        try {
            (void)Unserializer::run(text);
            ++read;
        } catch (const runtime::Exception&) {
        } catch (...) {
            ADD_FAILURE() << "unexpected exception for " << text;
        }
    }
    EXPECT_GT(read, 0u);  // the mutations also reach texts that read
}

}  // namespace
