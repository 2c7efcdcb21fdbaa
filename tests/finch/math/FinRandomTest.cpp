#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "EndsWithin.h"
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

TEST(FinRandom, StatesWrittenByNameStepAsBoundedSeeds) {
    // A state written by name is kept as written, and a draw steps from it bounded as a seed is:
    // 0 and 2^31 - 1 would step to 0 and stay there, NaN would stay NaN, and negatives would draw
    // below the bounds. Whole states in range keep the sequence saves and replays rely on.
    const double inf = HUGE_VAL;
    struct Case {
        double written;
        double from;
    };
    for (const Case& c : {Case{1, 1}, Case{2147483646, 2147483646}, Case{1043618065, 1043618065}, Case{1.5, 1},
                          Case{0.25, 1}, Case{-3, 1}, Case{0, 1}, Case{-0.0, 1}, Case{2147483647, 2147483646},
                          Case{std::nan(""), 1}, Case{inf, 2147483646}, Case{-inf, 1}, Case{1e308, 2147483646},
                          Case{-1e308, 1}, Case{2147483645.5, 2147483645}}) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(FinRandom::steppingState(c.written), c.from);
        const double next = std::fmod(c.from * 48271.0, 2147483647.0);
        FinRandom r(1);
        r.internalSeed = c.written;
        EXPECT_EQ(r.float_(), next / 2147483647.0);
        EXPECT_EQ(r.internalSeed, next);
        FinRandom s(1);
        s.internalSeed = c.written;
        EXPECT_EQ(s.int_(3, 7), static_cast<int32_t>(std::floor(next / 2147483647.0 * 5 + 3)));
        // The generator moves on: two raw draws in a row differ.
        FinRandom t(1);
        t.internalSeed = c.written;
        EXPECT_NE(t.int_(), t.int_());
    }
}

TEST(FinRandom, DrawsEndWithinTheirBoundsOrRefuse) {
    // Whatever the bounds, the excludes or the state written by name, a draw gives a value within
    // its bounds that is not excluded, or the runtime's error without a step.
    const double inf = HUGE_VAL, nan = std::nan("");
    const double above1 = std::nextafter(1.0, 2.0), twoAbove1 = std::nextafter(above1, 2.0);
    // The state whose step lands on 2147483646, the largest u: there the sum of an int draw at the
    // top of the 32-bit range rounds up past its upper bound.
    constexpr double kBeforeTop = 247665088;
    std::vector<int32_t> allButLast;
    for (int32_t v = 0; v < 999; ++v) allButLast.push_back(v);
    struct Case {
        const char* draw;
        double state;
        double lo, hi;
        std::vector<double> excludes;  // none when empty; {} for an empty list is in its own row
        bool refused;
        bool isInt = false;
    };
    const std::vector<Case> cases = {
        {"float(1, Infinity)", 5, 1, inf, {}, false},
        {"float(1, Infinity, [Infinity])", 5, 1, inf, {inf}, true},
        {"float(-Infinity, 0)", 5, -inf, 0, {}, false},
        {"float(-Infinity, 0, [-Infinity])", 5, -inf, 0, {-inf}, true},
        {"float(-Infinity, Infinity)", 5, -inf, inf, {}, true},
        {"float(NaN, 1)", 5, nan, 1, {}, true},
        {"float(0, NaN, [0])", 5, 0, nan, {0}, true},
        {"float(-1e308, 1e308, [Infinity])", 5, -1e308, 1e308, {inf}, false},
        {"float(1e308, -1e308)", kBeforeTop, 1e308, -1e308, {}, false},
        {"float(-1.7e308, 1.7e308)", 1, -1.7e308, 1.7e308, {}, false},
        {"float(0, 1, [0]) from state 0", 0, 0, 1, {0}, false},
        {"float(0, 1, [0]) from state 2^31 - 1", 2147483647, 0, 1, {0}, false},
        {"float(0, 1, [0]) from state NaN", nan, 0, 1, {0}, false},
        {"float(1, 1 + 2 ulp) with the two lower excluded", 5, 1, twoAbove1, {1, above1, nan}, false},
        {"float(1, 1 + ulp) with both excluded", 5, 1, above1, {above1, 1, 1}, true},
        {"int(0, 10, [0]) from state 0", 0, 0, 10, {0}, false, true},
        {"int(0, 10, [0]) from state 2^31 - 1", 2147483647, 0, 10, {0}, false, true},
        {"int(0, 10, [0]) from state NaN", nan, 0, 10, {0}, false, true},
        {"int(0, 10, [0]) from state -1e308", -1e308, 0, 10, {0}, false, true},
        {"int(0, 1, [1, 0])", 5, 0, 1, {1, 0}, true, true},
        {"int(3, 4, [3])", 5, 3, 4, {3}, false, true},
        {"int(2^31 - 2, 2^31 - 1) at the largest u", kBeforeTop, 2147483646, 2147483647, {}, false, true},
        {"int(-2^31, 1 - 2^31) at the largest u", kBeforeTop, -2147483648.0, -2147483647, {}, false, true},
        {"int(-2^31, 2^31 - 1) at the largest u", kBeforeTop, -2147483648.0, 2147483647, {}, false, true},
    };
    testsupport::endsWithin(std::chrono::seconds(10), "the draws", [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.draw);
            FinRandom r(1);
            r.internalSeed = c.state;
            const double written = r.internalSeed;
            if (c.isInt) {
                std::vector<int32_t> excludes(c.excludes.begin(), c.excludes.end());
                const auto lo = static_cast<int32_t>(c.lo), hi = static_cast<int32_t>(c.hi);
                if (c.refused) {
                    EXPECT_THROW(r.int_(lo, hi, &excludes), runtime::Exception);
                    EXPECT_EQ(r.internalSeed, written);
                    continue;
                }
                for (int i = 0; i < 3; ++i) {
                    const int32_t v = r.int_(lo, hi, excludes.empty() ? nullptr : &excludes);
                    EXPECT_GE(v, lo);
                    EXPECT_LE(v, hi);
                    EXPECT_EQ(std::find(excludes.begin(), excludes.end(), v), excludes.end()) << v;
                }
                continue;
            }
            if (c.refused) {
                EXPECT_THROW(r.float_(c.lo, c.hi, c.excludes.empty() ? nullptr : &c.excludes), runtime::Exception);
                EXPECT_TRUE(r.internalSeed == written || (std::isnan(written) && std::isnan(r.internalSeed)));
                continue;
            }
            for (int i = 0; i < 3; ++i) {
                const double v = r.float_(c.lo, c.hi, c.excludes.empty() ? nullptr : &c.excludes);
                EXPECT_GE(v, std::min(c.lo, c.hi)) << v;
                EXPECT_LE(v, std::max(c.lo, c.hi)) << v;
                for (double e : c.excludes) EXPECT_NE(v, e);
            }
        }
        // All but one value excluded: the draw passes over the others until it meets it.
        FinRandom r(7);
        EXPECT_EQ(r.int_(0, 999, &allButLast), 999);
        // A weight sum that is NaN leaves the pick no number to draw by.
        EXPECT_THROW(r.weightedPick(std::vector<double>{1, nan}), runtime::Exception);
    });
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
