#include <gtest/gtest.h>

#include <vector>

#include "finch/util/FinArrayUtil.h"
#include "finch/util/FinHorizontalAlign.h"
#include "finch/util/FinStringUtil.h"
#include "finch/util/FinVerticalAlign.h"
#include "finch/util/LabelValuePair.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::util::FinStringUtil;
using finch::util::LabelValuePair;
using runtime::Ref;
using runtime::Value;

TEST(FinStringUtilTest, FormatPackage) {
    struct Case {
        std::optional<std::string> name;
        bool simple;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"finch::util::FinTimer", true, "FinTimer"},
        {"finch::util::FinTimer", false, "finch.util.FinTimer"},
        {"FinTimer", true, "FinTimer"},
        {"FinTimer", false, "FinTimer"},
        {"finch.util.FinTimer", true, "FinTimer"},
        {std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or("null"));
        EXPECT_EQ(FinStringUtil::formatPackage(c.name, c.simple), c.expected);
    }
}

TEST(FinStringUtilTest, ClassNamesFromTheRegistry) {
    auto pair = runtime::make<LabelValuePair>();
    EXPECT_EQ(FinStringUtil::getClassName(*pair), "finch.util.LabelValuePair");
    EXPECT_EQ(FinStringUtil::getClassName(Value(pair), true), "LabelValuePair");
    EXPECT_EQ(FinStringUtil::getClassName(Value(&LabelValuePair::classInfo())), "finch.util.LabelValuePair");
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.util.FinStringUtil");
    ASSERT_NE(info, nullptr);
    const Value args[] = {Value(pair), Value(true)};
    EXPECT_EQ(info->getStatic("getClassName").call(args), Value("LabelValuePair"));
}

Ref<LabelValuePair> pair(const char* label, Value value) {
    Ref<LabelValuePair> p = LabelValuePair::_pool->get();
    p->label = label;
    p->value = std::move(value);
    return p;
}

TEST(FinStringUtilTest, DebugStringsAndThePairsGoingBack) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Value>> pairs;
        int32_t precision;
        const char* expected;
    };
    const Case cases[] = {
        {"ints and floats", {{"x", Value(10)}, {"y", Value(2.5)}}, 3, "(x: 10 | y: 2.5)"},
        {"a Bool", {{"visible", Value(true)}}, 3, "(visible: true)"},
        {"floats at the precision", {{"v", Value(1.23456)}}, 3, "(v: 1.235)"},
        {"halves go up", {{"v", Value(-0.125)}}, 2, "(v: -0.12)"},
        {"trailing white space trimmed", {{"x", Value(" ")}}, 3, "(x:)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ref<LabelValuePair>> pairs;
        for (const auto& [label, value] : c.pairs) pairs.push_back(pair(label, value));
        EXPECT_EQ(FinStringUtil::getDebugString(pairs, c.precision), c.expected);
        // Taken again in reverse order of return, with their fields cleared.
        for (size_t i = pairs.size(); i-- > 0;) {
            Ref<LabelValuePair> again = LabelValuePair::_pool->get();
            EXPECT_EQ(again, pairs[i]);
            EXPECT_FALSE(again->label.has_value());
            EXPECT_TRUE(again->value.isNull());
        }
    }
    EXPECT_EQ(FinStringUtil::getDebugString({}, 3), "()") << "nothing is cut before the start";

    const Value byName = runtime::ClassInfo::forName("finch.util.FinStringUtil")->getStatic("getDebugString");
    Ref<LabelValuePair> p = pair("n", Value(3));
    const Value args[] = {Value::array({Value(p)})};
    EXPECT_EQ(byName.call(args), Value("(n: 3)"));
    EXPECT_EQ(LabelValuePair::_pool->get(), p);
    for (const Value& notPairs : {Value(), Value::array({Value(7)})}) {
        const Value given[] = {notPairs};
        EXPECT_THROW(byName.call(given), runtime::Exception);
    }
}

TEST(FinArrayUtilTest, ClearsInPlace) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.util.FinArrayUtil");
    ASSERT_NE(info, nullptr);
    for (bool recursive : {false, true}) {
        SCOPED_TRACE(recursive);
        Value inner = Value::array({Value(1), Value(2)});
        Value outer = Value::array({Value(0), inner});
        const Value args[] = {outer, Value(recursive)};
        EXPECT_EQ(info->getStatic("clearArray").call(args), outer);
        EXPECT_TRUE(outer.asArray()->items.empty());
        EXPECT_EQ(inner.asArray()->items.size(), recursive ? 0u : 2u);
    }
    // Lists nested far deeper than a walk of the machine stack could go are emptied all the same,
    // the cleared ones dropped as they empty; a list inside itself is emptied once.
    Value deep = Value::array();
    for (int i = 0; i < 200000; ++i) deep = Value::array({Value(i), deep});
    const Value self = Value::array({Value(1)});
    self.asArray()->edit().push_back(self);
    for (const Value& list : {deep, self}) {
        const Value args[] = {list, Value(true)};
        EXPECT_EQ(info->getStatic("clearArray").call(args), list);
        EXPECT_TRUE(list.asArray()->items.empty());
    }
    const Value none[] = {Value()};
    EXPECT_TRUE(info->getStatic("clearArray").call(none).isNull());
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(finch::util::FinArrayUtil::clearArray(&list), &list);
    EXPECT_TRUE(list.empty());
}

TEST(FinAlignTest, EnumsByName) {
    const runtime::EnumInfo* h = runtime::EnumInfo::forName("finch.util.FinHorizontalAlign");
    const runtime::EnumInfo* v = runtime::EnumInfo::forName("finch.util.FinVerticalAlign");
    ASSERT_NE(h, nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(h->constructorNames(), (std::vector<std::string>{"LEFT", "CENTER", "RIGHT"}));
    EXPECT_EQ(v->constructorNames(), (std::vector<std::string>{"TOP", "CENTER", "BOTTOM"}));
    EXPECT_EQ(h->create("CENTER").asEnum(), h->singleton(static_cast<int32_t>(finch::util::FinHorizontalAlign::CENTER)).get());
    EXPECT_EQ(v->create("BOTTOM").asEnum()->index, static_cast<int32_t>(finch::util::FinVerticalAlign::BOTTOM));
}

}  // namespace
