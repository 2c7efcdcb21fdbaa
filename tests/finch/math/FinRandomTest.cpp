#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "finch/math/FinRandom.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

using finch::math::FinRandom;

namespace {

TEST(FinRandom, SeedsAreBounded) {
    struct Case {
        int32_t seed;
        int32_t state;
    };
    for (const Case& c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{2147483647, 2147483646}, Case{77, 77}}) {
        SCOPED_TRACE(c.seed);
        FinRandom r(c.seed);
        EXPECT_EQ(r.initialSeed, c.state);
        EXPECT_EQ(r.internalSeed, c.state);
    }
    FinRandom unseeded;
    EXPECT_GE(unseeded.initialSeed, 1);
    EXPECT_LE(unseeded.initialSeed, 2147483646);
    EXPECT_EQ(unseeded.internalSeed, unseeded.initialSeed);
}

TEST(FinRandom, RawSequenceAndPlainFloat) {
    FinRandom r(1);
    EXPECT_EQ(r.int_(), 48271);
    EXPECT_EQ(r.int_(), 182605794);
    EXPECT_EQ(r.int_(), 1291394886);
    FinRandom f(1);
    EXPECT_EQ(f.float_(), 48271.0 / 2147483647.0);
    // The general path with an empty excludes list gives the plain path's value.
    FinRandom g(1);
    const std::vector<double> none;
    EXPECT_EQ(g.float_(0, 1, &none), 48271.0 / 2147483647.0);
}

TEST(FinRandom, EveryStateStepsByTheFloatingRemainder) {
    // Whole states take an integer shortcut; states written by name as fractions, negatives or
    // zero must still land exactly where the floating remainder puts them.
    for (double state : {1.0, 2147483646.0, 1043618065.0, 1.5, 0.25, -3.0, 0.0, -0.0}) {
        SCOPED_TRACE(state);
        const double next = std::fmod(state * 48271.0, 2147483647.0);
        FinRandom r(1);
        r.internalSeed = state;
        const double drawn = r.float_();
        EXPECT_EQ(r.internalSeed, next);
        EXPECT_EQ(std::signbit(r.internalSeed), std::signbit(next));
        EXPECT_EQ(drawn, next / 2147483647.0);
        FinRandom s(1);
        s.internalSeed = state;
        EXPECT_EQ(s.int_(3, 7), static_cast<int32_t>(std::floor(next / 2147483647.0 * 5 + 3)));
    }
}

TEST(FinRandom, SeededDrawsReplay) {
    FinRandom r(42);
    std::vector<int32_t> got;
    for (int i = 0; i < 6; ++i) got.push_back(r.int_(0, 99));
    EXPECT_EQ(got, (std::vector<int32_t>{0, 57, 25, 44, 65, 96}));

    FinRandom s(42);
    std::vector<std::string> letters{"a", "b", "c", "d", "e"};
    s.shuffle(letters);
    EXPECT_EQ(letters, (std::vector<std::string>{"a", "d", "c", "b", "e"}));
    // Four draws, one step each.
    FinRandom t(42);
    for (int i = 0; i < 4; ++i) t.int_(i, 4);
    EXPECT_EQ(s.internalSeed, t.internalSeed);
}

TEST(FinRandom, EqualBoundsTakeNoStepAndOrderDoesNotMatter) {
    FinRandom r(9);
    EXPECT_EQ(r.int_(7, 7), 7);
    EXPECT_EQ(r.float_(5, 5), 5);
    EXPECT_EQ(r.internalSeed, 9);

    FinRandom a(123), b(123);
    EXPECT_EQ(a.int_(10, 1), b.int_(1, 10));
    EXPECT_EQ(a.float_(1, 0), b.float_(0, 1));
}

TEST(FinRandom, WideSpansAndExcludes) {
    // The full 32-bit range spans 2^32 values: floor(state / (2^31 - 1) * 2^32 - 2^31) for each
    // state, worked out apart in exact fractions, without overflowing the span.
    struct Case {
        int32_t seed;
        std::vector<int32_t> draws;
    };
    for (const Case& c : {Case{5, {-2147000938, -321425708, -2118436670, -180146454, 1459337587, 1926073183}},
                          Case{1, {-2147387106, -1782272060, 435306125}}}) {
        SCOPED_TRACE(c.seed);
        FinRandom r(c.seed);
        std::vector<int32_t> got;
        for (size_t i = 0; i < c.draws.size(); ++i) got.push_back(r.int_(INT32_MIN, INT32_MAX));
        EXPECT_EQ(got, c.draws);
    }
    const std::vector<int32_t> two{0, 1};
    FinRandom s(5);
    EXPECT_THROW(s.int_(0, 1, &two), runtime::Exception);
    const std::vector<int32_t> one{3};
    for (int i = 0; i < 50; ++i) EXPECT_NE(s.int_(3, 4, &one), 3);
    const std::vector<int32_t> rawExclude{1};
    FinRandom t(1);
    // With excludes the raw path is left: floor(u × 2^31), which from state 1 is 48271 still.
    EXPECT_EQ(t.int_(0, FinRandom::MAX_VALUE_INT, &rawExclude), 48271);
    EXPECT_EQ(t.int_(0, FinRandom::MAX_VALUE_INT, &rawExclude), 182605794);
}

TEST(FinRandom, WeightedPickGetObjectShuffleColor) {
    FinRandom r(3);
    const double state = r.internalSeed;
    EXPECT_EQ(r.weightedPick(std::vector<double>{}), 0);
    EXPECT_EQ(r.internalSeed, state);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r.weightedPick(std::vector<double>{0, 0, 5}), 2);

    FinRandom g(11);
    const std::vector<std::string> none;
    EXPECT_FALSE(g.getObject(none).has_value());
    EXPECT_EQ(g.internalSeed, 11);
    const std::vector<std::string> three{"x", "y", "z"};
    FinRandom h(11), k(11);
    EXPECT_EQ(h.getObject(three, nullptr, 2, 0), k.getObject(three, nullptr, 0, 2));
    ASSERT_TRUE(FinRandom::_arrayFloatHelper.has_value());
    EXPECT_EQ(FinRandom::_arrayFloatHelper->size(), 3u);

    FinRandom one(4);
    std::vector<int> single{1};
    one.shuffle(single);
    EXPECT_EQ(one.internalSeed, 4);
    std::vector<int> pair{1, 2};
    FinRandom two(4), ref(4);
    two.shuffle(pair);
    ref.int_(0, 1);
    EXPECT_EQ(two.internalSeed, ref.internalSeed);

    FinRandom c(8), cref(8);
    const int32_t col = c.color(std::nullopt, std::nullopt, 128);
    EXPECT_EQ(static_cast<uint32_t>(col) >> 24, 128u);
    for (int i = 0; i < 3; ++i) cref.int_(0, 255);
    EXPECT_EQ(c.internalSeed, cref.internalSeed);

    FinRandom grey(8), gref(8);
    const uint32_t gc = static_cast<uint32_t>(grey.color(static_cast<int32_t>(0x80808080u), std::nullopt, std::nullopt, true));
    const uint32_t red = (gc >> 16) & 0xFF;
    EXPECT_EQ(red, (gc >> 8) & 0xFF);
    EXPECT_EQ(red, gc & 0xFF);
    EXPECT_GE(red, 128u);
    gref.int_(128, 255);
    gref.int_(128, 255);
    EXPECT_EQ(grey.internalSeed, gref.internalSeed);
}

TEST(FinRandom, ReachedByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.math.FinRandom");
    ASSERT_NE(info, nullptr);
    runtime::Value seed(1);
    auto r = info->create(std::span<const runtime::Value>(&seed, 1));
    EXPECT_EQ(info->getField(*r, "initialSeed").toInt32(), 1);
    runtime::Value fn = info->method(*r, "int");
    EXPECT_EQ(fn.asFunction()->operator()({}).toInt32(), 48271);
    info->setField(*r, "internalSeed", runtime::Value(0.0));
    EXPECT_EQ(info->getField(*r, "internalSeed").toFloat(), 0.0);
    for (const char* m : {"float", "color", "weightedPick", "getObject_String", "shuffle_play_MapDataSpawn"}) {
        SCOPED_TRACE(m);
        EXPECT_NE(info->findMethod(m), nullptr);
    }
    EXPECT_NE(info->findStatic("_arrayFloatHelper"), nullptr);

    auto s = runtime::make<FinRandom>(42);
    runtime::Value letters = runtime::Value::array({runtime::Value("a"), runtime::Value("b"), runtime::Value("c"),
                                                    runtime::Value("d"), runtime::Value("e")});
    info->method(*s, "shuffle_play_MapDataSpawn").asFunction()->operator()(std::span<const runtime::Value>(&letters, 1));
    std::string order;
    for (const auto& v : letters.asArray()->items) order += v.asString();
    EXPECT_EQ(order, "adcbe");
}

}  // namespace
