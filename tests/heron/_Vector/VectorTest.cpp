#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "heron/_Vector/BoolVector.h"
#include "heron/_Vector/FloatVector.h"
#include "heron/_Vector/FunctionVector.h"
#include "heron/_Vector/IntVector.h"
#include "heron/_Vector/ObjectVector.h"
#include "heron/errors/RangeError.h"
#include "heron/geom/Matrix3D.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"

namespace {

using namespace heron::_Vector;
using runtime::make;
using runtime::Value;

std::vector<Value> items(const ObjectVector& v) { return v.__array->items; }

TEST(ObjectVector, FixedVectorBlocksOnlyLengthChangesPastItsEnd) {
    ObjectVector v(3, true);
    EXPECT_EQ(v.push(1), 3);
    EXPECT_EQ(v.get_length(), 3);
    EXPECT_EQ(v.set(5, "x"), Value("x"));
    EXPECT_EQ(v.get_length(), 3);
    v.set(1, "x");
    EXPECT_EQ(v.get(1), Value("x"));
    v.insertAt(1, "y");
    EXPECT_EQ(v.get_length(), 4);
    EXPECT_TRUE(v.removeAt(0).isNull());
    EXPECT_EQ(v.get_length(), 3);
    EXPECT_TRUE(v.pop().isNull());
    EXPECT_EQ(v.get_length(), 3);
    v.unshift(1);
    EXPECT_EQ(v.set_length(10), 3);
    EXPECT_TRUE(v.removeAt(3).isNull());
    auto removed = v.splice(0, 3);
    EXPECT_EQ(v.get_length(), 0);
    EXPECT_EQ(items(*removed), (std::vector<Value>{"y", "x", nullptr}));
    EXPECT_FALSE(removed->fixed);
}

TEST(ObjectVector, EditsAtBothEnds) {
    auto shared = make<runtime::Array>(std::vector<Value>{1, 2, 3, 4, 5});
    ObjectVector v(0, false, shared);
    EXPECT_EQ(v.__array, shared);  // held, not copied
    EXPECT_TRUE(v.get(5).isNull());
    EXPECT_TRUE(v.get(-1).isNull());
    v.insertAt(-1, "a");  // before the last element
    v.insertAt(100, "z");  // appends
    EXPECT_EQ(items(v), (std::vector<Value>{1, 2, 3, 4, "a", 5, "z"}));
    EXPECT_EQ(v.removeAt(-2), Value(5));
    EXPECT_TRUE(v.removeAt(50).isNull());
    EXPECT_EQ(items(*v.splice(-2, 10)), (std::vector<Value>{"a", "z"}));
    EXPECT_EQ(v.splice(1, -1)->get_length(), 0);
    EXPECT_EQ(v.splice(9, 1)->get_length(), 0);
    EXPECT_EQ(shared->items, (std::vector<Value>{1, 2, 3, 4}));
    EXPECT_EQ(v.pop(), Value(4));
    v.unshift(0);
    EXPECT_EQ(items(v), (std::vector<Value>{0, 1, 2, 3}));
    v.set(6, 6);
    EXPECT_EQ(items(v), (std::vector<Value>{0, 1, 2, 3, nullptr, nullptr, 6}));

    ObjectVector copied(2, false, shared, true);
    EXPECT_NE(copied.__array, shared);
    EXPECT_EQ(items(copied), (std::vector<Value>{0, 1}));
    ObjectVector truncating(2, false, shared);
    EXPECT_EQ(shared->items.size(), 2u);  // a length acts on the shared array
    EXPECT_THROW(truncating.set_length(-1), heron::errors::RangeError);
}

TEST(ObjectVector, IndexOfAndIterator) {
    ObjectVector v(0, false, make<runtime::Array>(std::vector<Value>{"x", 2.0, "x", nullptr}));
    EXPECT_EQ(v.indexOf("x"), 0);
    EXPECT_EQ(v.indexOf("x", 1), 2);
    EXPECT_EQ(v.indexOf(2), 1);  // numbers compare by value
    EXPECT_EQ(v.indexOf("w"), -1);
    EXPECT_EQ(v.indexOf(nullptr, -3), -3);  // indices below 0 read as null
    EXPECT_EQ(v.indexOf("x", -3), 0);

    auto it = v.iterator();
    std::vector<Value> seen;
    while (it->hasNext()) {
        seen.push_back(it->next());
        if (seen.size() == 1) v.push("late");
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.back(), Value("late"));
}

TEST(FloatVector, LengthsReadsAndCopies) {
    FloatVector v(2, false, {1, 2, 3, 4, 5});
    EXPECT_EQ(v.__array, (std::vector<double>{1, 2}));
    EXPECT_EQ(v.get(-1), 0);
    EXPECT_EQ(v.get(2), 0);
    v.set(4, 1.5);
    EXPECT_EQ(v.__array, (std::vector<double>{1, 2, 0, 0, 1.5}));
    EXPECT_EQ(v.set_length(-1), 4);
    EXPECT_EQ(v.set_length(-10), 0);
    EXPECT_EQ(v.set_length(3), 3);
    EXPECT_EQ(v.push(7), 4);
    EXPECT_EQ(v.__array, (std::vector<double>{0, 0, 0, 7}));

    FloatVector fixed(0, true, {1, 2});
    EXPECT_EQ(fixed.push(3), 2);
    EXPECT_EQ(fixed.set_length(5), 2);
    EXPECT_EQ(fixed.set(2, 9), 9);
    EXPECT_EQ(fixed.get_length(), 2);
    EXPECT_TRUE(fixed.copy()->fixed);
    auto joined = fixed.concat(nullptr);
    EXPECT_FALSE(joined->fixed);
    EXPECT_EQ(joined->__array, fixed.__array);
    FloatVector other(0, false, {3});
    EXPECT_EQ(fixed.concat(&other)->__array, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(fixed.__array, (std::vector<double>{1, 2}));
}

// The float vector's rules hold alike whether it keeps its elements unboxed or in a caller's
// array, which then mirrors every change.
TEST(FloatVector, SameRulesOverACallersArray) {
    for (const bool overArray : {false, true}) {
        SCOPED_TRACE(overArray ? "over a caller's array" : "unboxed");
        auto array = make<runtime::Array>(std::vector<Value>{1, 2.0, 3, 4, 5});
        auto v = overArray ? FloatVector::over(2, false, array) : make<FloatVector>(2, false, std::vector<double>{1, 2, 3, 4, 5});
        auto mirrored = [&](std::vector<double> expected) {
            EXPECT_EQ(v->elements(), expected);
            if (!overArray) return;
            std::vector<double> held;
            for (const Value& item : array->items) {
                EXPECT_TRUE(item.isNumber());
                held.push_back(item.toFloat());
            }
            EXPECT_EQ(held, expected);
        };
        mirrored({1, 2});
        EXPECT_EQ(v->get(-1), 0);
        EXPECT_EQ(v->get(2), 0);
        v->set(4, 1.5);
        mirrored({1, 2, 0, 0, 1.5});
        EXPECT_EQ(v->get(4), 1.5);
        EXPECT_EQ(v->set_length(-1), 4);
        EXPECT_EQ(v->set_length(-10), 0);
        EXPECT_EQ(v->set_length(3), 3);
        EXPECT_EQ(v->push(7), 4);
        mirrored({0, 0, 0, 7});
        v->fixed = true;
        EXPECT_EQ(v->push(8), 4);
        EXPECT_EQ(v->set(4, 9), 9);
        EXPECT_EQ(v->set_length(9), 4);
        v->set(0, -1);
        mirrored({-1, 0, 0, 7});
        EXPECT_TRUE(v->copy()->fixed);
        EXPECT_EQ(v->copy()->elements(), v->elements());
        EXPECT_EQ(v->concat(v.get())->get_length(), 8);
        EXPECT_EQ(v->holdsDynamicArray(), overArray);
    }
}

// Asked for its array, a vector that kept its elements unboxed hands them over to the array it
// returns and keeps them there: the two sides see each other's changes, and the code that reads
// a vector (a 3-D matrix from its 16 values) sees them too.
TEST(FloatVector, HandsOutItsArrayItself) {
    struct Case {
        const char* name;
        runtime::Ref<FloatVector> (*make)();
    } cases[] = {
        {"unboxed", [] { return make<FloatVector>(0, false, std::vector<double>(16, 1.0)); }},
        {"over a caller's array",
         [] { return FloatVector::over(16, false, make<runtime::Array>(std::vector<Value>{1.0}), false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = c.make();
        auto array = v->toJSON();
        EXPECT_EQ(v->toJSON(), array);
        EXPECT_EQ(Value(v).field("__array").asArray(), array.get());
        array->edit()[15] = 2.5;
        EXPECT_EQ(v->get(15), 2.5);
        v->push(3);
        ASSERT_EQ(array->items.size(), 17u);
        EXPECT_EQ(array->items[16], Value(3.0));
        v->set_length(16);
        const heron::geom::Matrix3D m(v.get());
        EXPECT_EQ(m.rawData->get(0), 1);
        EXPECT_EQ(m.rawData->get(15), 2.5);
    }
}

TEST(IntBoolFunctionVectors, LengthWrites) {
    IntVector ints(3, false, {4});
    EXPECT_EQ(ints.__array, (std::vector<int32_t>{4, 0, 0}));
    EXPECT_EQ(ints.get(3), 0);
    EXPECT_EQ(ints.set_length(0), 0);
    EXPECT_EQ(ints.__array.capacity(), 0u);
    EXPECT_EQ(ints.push(7), 1);
    EXPECT_EQ(ints.get(0), 7);
    EXPECT_THROW(ints.set_length(-1), heron::errors::RangeError);
    ints.fixed = true;
    EXPECT_EQ(ints.push(8), 1);

    BoolVector bools(2);
    EXPECT_EQ(bools.toJSON()->items, (std::vector<Value>{false, false}));
    EXPECT_EQ(bools.set_length(3), 3);
    EXPECT_THROW(bools.set_length(-1), heron::errors::RangeError);

    FunctionVector functions(1);
    EXPECT_EQ(functions.set_length(2), 2);
    EXPECT_TRUE(functions.toJSON()->items[1].isNull());
    EXPECT_THROW(functions.set_length(-1), heron::errors::RangeError);
}

TEST(Vectors, MadeByClassName) {
    const struct {
        const char* name;
        std::vector<Value> args;
        int32_t length;
    } cases[] = {
        {"heron._Vector.ObjectVector", {2, false, Value::array({1, 2, 3})}, 2},
        {"heron._Vector.FloatVector", {0, true, Value::array({1.5, nullptr})}, 2},
        {"heron._Vector.IntVector", {3}, 3},
        {"heron._Vector.BoolVector", {0, false, Value::array({true})}, 1},
        {"heron._Vector.FunctionVector", {4, true}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const runtime::ClassInfo* info = runtime::ClassInfo::forName(c.name);
        ASSERT_NE(info, nullptr);
        Value v(info->create(c.args));
        EXPECT_EQ(v.getProperty("length"), Value(c.length));
        const auto fields = info->instanceFields();
        EXPECT_EQ(fields, (std::vector<std::string>{"fixed", "length", "__array", "__tempIndex"}));
        EXPECT_TRUE(v.field("toJSON").call().isArray());
    }
    Value floats(runtime::ClassInfo::forName("heron._Vector.FloatVector")->create(std::vector<Value>{0, false, Value::array({1.5, nullptr})}));
    EXPECT_EQ(floats.field("get").call(std::vector<Value>{1}), Value(0.0));
    floats.setProperty("length", 1);
    EXPECT_EQ(floats.field("length"), Value(1));
}

// Made by name over a caller's array of five, with length 2, each member holds that very array:
// the length cuts it, the array is what toJSON and "__array" give, and later changes on either
// side show on the other. With copyElements (object and float vectors) the caller's array stays.
TEST(Vectors, MadeByNameHoldTheCallersArray) {
    const struct {
        const char* name;
        Value element;  // what the caller's array holds
        Value grown;    // what a longer length adds
        bool copies;    // has copyElements
    } cases[] = {
        {"heron._Vector.ObjectVector", "x", nullptr, true},
        {"heron._Vector.FloatVector", 1.5, 0.0, true},
        {"heron._Vector.IntVector", 7, 0, false},
        {"heron._Vector.BoolVector", true, false, false},
        {"heron._Vector.FunctionVector", nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const runtime::ClassInfo* info = runtime::ClassInfo::forName(c.name);
        ASSERT_NE(info, nullptr);
        auto array = make<runtime::Array>(std::vector<Value>(5, c.element));
        Value v(info->create(std::vector<Value>{2, false, Value(array)}));
        EXPECT_EQ(array->items, std::vector<Value>(2, c.element));
        EXPECT_EQ(v.field("toJSON").call().asArray(), array.get());
        EXPECT_EQ(v.field("__array").asArray(), array.get());
        array->edit().push_back(c.element);
        EXPECT_EQ(v.getProperty("length"), Value(3));
        v.setProperty("length", 4);
        EXPECT_EQ(array->items, (std::vector<Value>{c.element, c.element, c.element, c.grown}));
        if (v.hasField("get")) {
            EXPECT_EQ(v.field("get").call(std::vector<Value>{2}), c.element);
        }

        auto other = make<runtime::Array>(std::vector<Value>(1, c.element));
        v.setField("__array", Value(other));
        v.setProperty("length", 0);
        EXPECT_TRUE(other->items.empty());
        EXPECT_EQ(array->items.size(), 4u);
        // A copy read by name that a write leaves the vector to keep is the vector's own list.
        auto copy = make<runtime::Array>(std::vector<Value>(1, c.element));
        copy->markReadOnlyCopy();
        v.setField("__array", Value(copy));
        EXPECT_NO_THROW(v.setProperty("length", 0));
        EXPECT_TRUE(copy->items.empty());

        if (c.copies) {
            auto kept = make<runtime::Array>(std::vector<Value>(5, c.element));
            Value copied(info->create(std::vector<Value>{2, false, Value(kept), true}));
            EXPECT_EQ(kept->items.size(), 5u);
            EXPECT_NE(copied.field("toJSON").call().asArray(), kept.get());
            EXPECT_EQ(copied.getProperty("length"), Value(2));
        }
    }
}

}  // namespace

// Each kind of vector grows only as far as the element limit, whichever way a caller by name
// sizes it: constructed with a length, its length written, an element stored past its end. Past
// the limit it is RangeError and the vector keeps its length. A miss just past the limit ends the
// test before the largest lengths are asked for.
TEST(Vectors, GrowthPastTheElementLimitIsRefused) {
    const Value past(static_cast<int32_t>(runtime::limits::MaxElements + 1));
    for (const char* name : {"heron._Vector.ObjectVector", "heron._Vector.BoolVector", "heron._Vector.FunctionVector",
                             "heron._Vector.IntVector", "heron._Vector.FloatVector"}) {
        SCOPED_TRACE(name);
        const runtime::ClassInfo& info = *runtime::ClassInfo::forName(name);
        ASSERT_THROW((void)info.create(std::vector<Value>{past}), heron::errors::RangeError);
        const runtime::Ref<runtime::Object> v = info.create(std::vector<Value>{Value(2)});
        ASSERT_THROW(info.setField(*v, "length", past), heron::errors::RangeError);
        EXPECT_THROW((void)info.create(std::vector<Value>{Value(INT32_MAX)}), heron::errors::RangeError);
        if (const runtime::MethodInfo* set = info.findMethod("set")) {
            const Value at[] = {Value(INT32_MAX - 1), Value()};
            EXPECT_THROW(set->call(*v, at), heron::errors::RangeError);
        }
        EXPECT_EQ(info.getField(*v, "length").toInt32(), 2);
    }
}
