#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "runtime/Function.h"
#include "runtime/Value.h"

using runtime::Function;

namespace {

int twice(int x) { return 2 * x; }
int thrice(int x) { return 3 * x; }

struct Counter : runtime::Object {
    int total = 0;
    int add(int x) { return total += x; }
    int sub(int x) { return total -= x; }
};

}  // namespace

TEST(Function, EqualityByIdentity) {
    Counter a, b;
    Function<int(int)> s1 = twice, s2 = twice, s3 = thrice;
    EXPECT_EQ(s1, s2);
    EXPECT_NE(s1, s3);

    auto m1 = Function<int(int)>::bind(&a, &Counter::add);
    auto m2 = Function<int(int)>::bind(&a, &Counter::add);  // bound twice: still equal
    EXPECT_EQ(m1, m2);
    EXPECT_NE(m1, Function<int(int)>::bind(&b, &Counter::add));
    EXPECT_NE(m1, Function<int(int)>::bind(&a, &Counter::sub));

    Function<int(int)> c1 = [](int x) { return x; };
    Function<int(int)> c2 = c1;  // a copy is the same closure
    Function<int(int)> c3 = [](int x) { return x; };
    EXPECT_EQ(c1, c2);
    EXPECT_NE(c1, c3);
    EXPECT_NE(c1, s1);
}

TEST(Function, CallsAndNullThrows) {
    Counter a;
    auto m = Function<int(int)>::bind(&a, &Counter::add);
    EXPECT_EQ(m(5), 5);
    EXPECT_EQ(m(2), 7);
    Function<int(int)> s = twice;
    EXPECT_EQ(s(4), 8);

    Function<void()> empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_EQ(empty, nullptr);
    try {
        empty();
        FAIL() << "expected a throw";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.message(), "Null Function Pointer");
    }
    Function<int(int)> nullStatic = static_cast<int (*)(int)>(nullptr);
    EXPECT_TRUE(nullStatic.isNull());
}

// A method bound to an object of the runtime, or a closure made to reach one, does nothing once
// the object is gone (a default value where it returns one), and compares as it did while the
// object lived: a dispatcher still calls, to the end of its pass, a listener taken off during it.
TEST(Function, BoundToAGoneObjectDoesNothing) {
    static int calls = 0;
    struct Owner : runtime::Object {
        int value = 7;
        int read(int x) {
            ++calls;
            return value + x;
        }
    };
    calls = 0;
    auto owner = runtime::make<Owner>();
    const auto bound = Function<int(int)>::bind(owner.get(), &Owner::read);
    const auto copy = bound;
    const auto reaching = Function<int(int)>::reaching(owner.get(), [](Owner& o, int x) { return o.read(x) * 2; });
    EXPECT_EQ(bound(1), 8);
    EXPECT_EQ(reaching(1), 16);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(owner->refCount(), 1) << "neither keeps the object alive";
    EXPECT_EQ(bound, Function<int(int)>::bind(owner.get(), &Owner::read));
    EXPECT_NE(reaching, Function<int(int)>::reaching(owner.get(), [](Owner& o, int x) { return o.read(x) * 2; }));

    owner = nullptr;
    EXPECT_EQ(bound(1), 0);
    EXPECT_EQ(copy(1), 0);
    EXPECT_EQ(reaching(1), 0);
    EXPECT_EQ(calls, 2) << "no body ran on the gone object";
    EXPECT_EQ(bound, copy);
    // Void calls through a gone object are as quiet.
    auto other = runtime::make<Owner>();
    auto touch = Function<void()>::reaching(other.get(), [](Owner& o) { o.value = 0; });
    other = nullptr;
    touch();
}

// A bound method that lets go of its object's last reference runs to its end on a live object:
// the object goes once the call returns.
TEST(Function, TheObjectIsHeldWhileItsMethodRuns) {
    struct SelfReleasing : runtime::Object {
        runtime::Ref<SelfReleasing>* holder = nullptr;
        std::vector<std::string>* log = nullptr;
        ~SelfReleasing() override { log->push_back("gone"); }
        void run() {
            *holder = nullptr;
            log->push_back("after the release");
        }
    };
    std::vector<std::string> log;
    runtime::Ref<SelfReleasing> only = runtime::make<SelfReleasing>();
    only->holder = &only;
    only->log = &log;
    Function<void()> bound = Function<void()>::bind(only.get(), &SelfReleasing::run);
    bound();
    EXPECT_EQ(log, (std::vector<std::string>{"after the release", "gone"}));
}

TEST(Function, StrongBindKeepsObjectAlive) {
    auto counter = runtime::make<Counter>();
    auto f = Function<int(int)>::bind(counter, &Counter::add);
    EXPECT_EQ(counter->refCount(), 2);
    counter = nullptr;
    EXPECT_EQ(f(3), 3);
}

// A function that calls itself back without end (a listener dispatching its own signal) stops at
// the stated depth with the runtime's catchable error, and the depth is whole again afterwards; a
// nesting just inside the limit runs to its end.
TEST(Function, NestingPastTheStatedDepthIsTheRuntimesError) {
    Function<int(int)> recurse;
    int deepest = 0;
    recurse = [&](int depth) {
        deepest = std::max(deepest, depth);
        return depth == 0 ? 0 : recurse(depth - 1) + 1;
    };
    const int32_t limit = runtime::limits::MaxCallDepth;
    EXPECT_EQ(recurse(limit - 1), limit - 1);

    try {
        recurse(1 << 20);
        FAIL() << "nested past the limit";
    } catch (const runtime::Exception& e) {
        EXPECT_STREQ(e.what(), "Stack Overflow");
    }
    EXPECT_EQ(runtime::CallDepth::current(), 0);
    EXPECT_EQ(recurse(3), 3);

    // A function value called by name counts the same way.
    runtime::Value self;
    self = runtime::Value(runtime::DynamicFunction([&](std::span<const runtime::Value>) { return self.call({}); }));
    EXPECT_THROW(self.call({}), runtime::Exception);
    EXPECT_EQ(runtime::CallDepth::current(), 0);
    self = runtime::Value();
}
