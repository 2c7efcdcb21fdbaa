#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "heron/ui/Mouse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"

namespace {

using finch::util::_FinSignal::FinSignal0;
using finch::util::_FinSignal::FinSignal1;
using finch::util::_FinSignal::FinSignal3;
using finch::util::_FinSignal::FinSignalHandler;
using runtime::Ref;
using runtime::Value;

// A signal whose listeners write their names into one log, made by name so that a case can add,
// remove and re-register the same listener value from inside another.
struct Listeners {
    Ref<FinSignal0> signal = runtime::make<FinSignal0>();
    std::string log;
    std::vector<FinSignal0::Listener> fns;

    FinSignal0::Listener& make(const std::string& name, std::function<void()> also = {}) {
        fns.emplace_back([this, name, also] {
            log += name;
            if (also) also();
        });
        return fns.back();
    }
    std::string dispatch() {
        log.clear();
        signal->dispatch0();
        return log;
    }
};

struct OrderCase {
    const char* name;
    std::function<void(Listeners&)> setup;
    const char* first;
    const char* second;
};

TEST(FinSignalTest, OrdersWithinADispatch) {
    const OrderCase cases[] = {
        {"registration order, a second add keeps its place",
         [](Listeners& l) {
             l.fns.reserve(3);
             auto& a = l.make("A");
             l.signal->add(a);
             l.signal->add(l.make("B"));
             l.signal->add(a);
         },
         "AB", "AB"},
        {"a listener added during the pass is reached in it, last",
         [](Listeners& l) {
             l.fns.reserve(3);
             auto& c = l.make("C");
             l.signal->add(l.make("A", [&l, &c] { l.signal->add(c); }));
             l.signal->add(l.make("B"));
         },
         "ABC", "ABC"},
        {"a listener removed by an earlier one is still called in that pass",
         [](Listeners& l) {
             l.fns.reserve(3);
             auto& c = l.make("C");
             l.signal->add(l.make("A", [&l, &c] { l.signal->remove(c); }));
             l.signal->add(l.make("B"));
             l.signal->add(c);
         },
         "ABC", "AB"},
        {"remove then add inside one pass leaves it removed",
         [](Listeners& l) {
             l.fns.reserve(3);
             auto& b = l.make("B");
             l.signal->add(l.make("A", [&l, &b, done = false]() mutable {
                 if (std::exchange(done, true)) return;
                 l.signal->remove(b);
                 l.signal->add(b);
             }));
             l.signal->add(b);
         },
         "AB", "A"},
        {"a once-handler is called once",
         [](Listeners& l) {
             l.signal->registerListener(l.make("O"), true);
             l.signal->add(l.make("B"));
         },
         "OB", "B"},
        {"a once-handler registering itself again goes with its old handler",
         [](Listeners& l) {
             l.fns.reserve(2);
             auto& self = l.make("O");
             self = [&l, &self] {
                 l.log += "O";
                 l.signal->registerListener(self, true);
             };
             l.signal->registerListener(self, true);
             l.signal->add(l.make("B"));
         },
         "OB", "B"},
        {"a nested pass flushes, after which once-handlers go at once",
         [](Listeners& l) {
             l.fns.reserve(3);
             bool nested = false;
             l.signal->registerListener(l.make("O"), true);
             l.signal->add(l.make("N", [&l, nested]() mutable {
                 if (nested) return;
                 nested = true;
                 l.signal->dispatch0();
             }));
             l.signal->registerListener(l.make("P"), true);
         },
         // outer O, then N runs a whole nested pass (O is still listed: O N P), which flushes O and
         // P; the outer pass goes on past N's old index, now the end of the list.
         "ONONP", "N"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Listeners l;
        c.setup(l);
        EXPECT_EQ(l.dispatch(), c.first);
        EXPECT_FALSE(l.signal->processingListeners);
        EXPECT_TRUE(l.signal->pendingRemove->items.empty());
        EXPECT_EQ(l.dispatch(), c.second);
    }
}

TEST(FinSignalTest, AddOnceConflictLeavesTheListsAlone) {
    Listeners l;
    auto& a = l.make("A");
    l.signal->add(a);
    try {
        l.signal->registerListener(a, true);
        FAIL() << "no error";
    } catch (const runtime::Exception& e) {
        EXPECT_STREQ(e.what(), "You cannot addOnce() then add() the same listener without removing the relationship first.");
    }
    l.signal->remove(a);
    auto& b = l.make("B");
    l.signal->registerListener(b, true);
    EXPECT_THROW(l.signal->add(b), runtime::Exception);
    EXPECT_EQ(l.signal->handlers->items.size(), 1u);
}

struct Counter {
    void hit() { ++hits; }
    int hits = 0;
};

TEST(FinSignalTest, AMethodBoundTwiceIsOneRegistrationAndClosuresAreDistinct) {
    auto signal = runtime::make<FinSignal0>();
    Counter counter;
    signal->add(FinSignal0::Listener::bind(&counter, &Counter::hit));
    signal->add(FinSignal0::Listener::bind(&counter, &Counter::hit));
    int closures = 0;
    signal->add([&closures] { ++closures; });
    signal->add([&closures] { ++closures; });
    signal->dispatch0();
    EXPECT_EQ(counter.hits, 1);
    EXPECT_EQ(closures, 2);
    signal->remove(FinSignal0::Listener::bind(&counter, &Counter::hit));
    signal->dispatch0();
    EXPECT_EQ(counter.hits, 1);
}

TEST(FinSignalTest, PendingRemoveIsReplacedOnlyWhenItHeldEntries) {
    Listeners l;
    auto handler = l.signal->registerListener(l.make("O"), true);
    l.signal->add(l.make("B"));
    auto before = l.signal->pendingRemove;
    l.dispatch();
    EXPECT_NE(l.signal->pendingRemove, before);
    EXPECT_TRUE(before->items.size() == 1) << "the old list is not emptied";
    EXPECT_TRUE(handler->listener == nullptr) << "a removed handler is destroyed";
    before = l.signal->pendingRemove;
    l.dispatch();
    EXPECT_EQ(l.signal->pendingRemove, before);
}

TEST(FinSignalTest, EmptyDispatchAndNullListenersChangeNothing) {
    auto signal = runtime::make<FinSignal0>();
    auto handlers = signal->handlers;
    auto pending = signal->pendingRemove;
    signal->dispatch0();
    signal->add(FinSignal0::Listener());
    signal->remove(FinSignal0::Listener());
    signal->remove([] {});
    EXPECT_EQ(signal->handlers, handlers);
    EXPECT_EQ(signal->pendingRemove, pending);
    EXPECT_TRUE(handlers->items.empty());
}

TEST(FinSignalTest, AListenerDestroyingItsSignalEndsThePass) {
    auto owner = runtime::make<FinSignal0>();
    FinSignal0* signal = owner.get();
    std::string log;
    owner->add([&] {
        log += "A";
        signal->destroy();
        owner = nullptr;  // the last reference besides the running pass
    });
    owner->add([&] { log += "B"; });
    signal->dispatch0();
    EXPECT_EQ(log, "A");
}

TEST(FinSignalTest, AThrowingListenerLeavesTheFlagUntilTheNextPass) {
    Listeners l;
    bool fail = true;
    l.signal->registerListener(l.make("O"), true);
    l.signal->add(l.make("T", [&fail] {
        if (fail) throw runtime::Exception("boom");
    }));
    EXPECT_THROW(l.signal->dispatch0(), runtime::Exception);
    EXPECT_TRUE(l.signal->processingListeners);
    EXPECT_EQ(l.signal->pendingRemove->items.size(), 1u);
    fail = false;
    EXPECT_EQ(l.dispatch(), "OT") << "the once-handler waited for a complete pass";
    EXPECT_FALSE(l.signal->processingListeners);
    EXPECT_EQ(l.dispatch(), "T");
}

TEST(FinSignalTest, DestroyDropsTheListsAndNullsTheHandlers) {
    Listeners l;
    auto handler = l.signal->registerListener(l.make("A"), false);
    l.signal->destroy();
    EXPECT_TRUE(handler->listener == nullptr);
    EXPECT_EQ(l.signal->handlers, nullptr);
    EXPECT_EQ(l.signal->pendingRemove, nullptr);
}

TEST(FinSignalTest, ValuesReachTheListeners) {
    auto one = runtime::make<FinSignal1>();
    Value got;
    one->add([&got](Value v) { got = v; });
    one->dispatch1(Value(7));
    EXPECT_EQ(got, Value(7));

    auto three = runtime::make<FinSignal3>();
    std::string seen;
    three->add([&seen](Value a, Value b, Value c) { seen = a.toString() + b.toString() + c.toString(); });
    three->dispatch3(Value(1), Value("x"), Value(2.5));
    EXPECT_EQ(seen, "1x2.5");
}

// A listener ahead in a pass lets go of the only reference to a mouse, whose start listener comes
// next: the signal still calls it in that pass, as it was taken off during it, and it reaches the
// mouse no more. Made by name, as a caller by name would: its start would put a cursor in its
// container.
TEST(FinSignalTest, AListenerAheadReleasingTheNextListenersOwnerLeavesItUncalled) {
    const Value signal = runtime::ClassInfo::forName("finch.FinG")->getStatic("signals").field("postGameStart");
    Value mouse;
    const Value dropMouse(runtime::DynamicFunction([&mouse](runtime::Args) {
        mouse = Value();
        return Value();
    }));
    const Value added[] = {dropMouse};
    signal.field("add").call(added);
    const Value container(runtime::ClassInfo::forName("heron.display.Sprite")->create());
    const Value made[] = {container};
    mouse = Value(runtime::ClassInfo::forName("finch.input.mouse.FinMouse")->create(made));
    signal.field("dispatch0").call();
    EXPECT_TRUE(mouse.isNull());
    EXPECT_EQ(container.field("numChildren"), Value(0)) << "the gone mouse's start listener ran";
    signal.field("remove").call(added);
    heron::ui::Mouse::show();
}

// A signal's dispatch routine, read by name and added to another signal, outlives its own signal:
// called then, it reaches no gone signal.
TEST(FinSignalTest, ADispatchRoutineReadByNameOutlivingItsSignalReachesItNoMore) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.util._FinSignal.FinSignal0");
    Value first(info->create()), second(info->create());
    int heard = 0;
    const Value listener[] = {Value(runtime::DynamicFunction([&heard](runtime::Args) {
        ++heard;
        return Value();
    }))};
    first.field("add").call(listener);
    const Value routine[] = {first.field("dispatch")};
    second.field("add").call(routine);
    second.field("dispatch0").call();
    ASSERT_EQ(heard, 1);
    const runtime::Weak<runtime::Object> gone(first.asObject());
    first = Value();
    ASSERT_TRUE(gone.expired());
    second.field("dispatch0").call();
    EXPECT_EQ(heard, 1) << "the gone signal dispatched";
}

TEST(FinSignalTest, ByNameThroughTheRegistry) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.util._FinSignal.FinSignal2");
    ASSERT_NE(info, nullptr);
    Value signal(info->create());
    std::vector<std::string> calls;
    Value listener(runtime::DynamicFunction([&calls](runtime::Args a) {
        calls.push_back(a[0].toString() + "," + a[1].toString());
        return Value();
    }));
    const Value arg[] = {listener};
    signal.field("add").call(arg);
    signal.field("add").call(arg);
    const Value values[] = {Value(1), Value(2)};
    signal.field("dispatch").call(values);
    signal.field("dispatch2").call(values);
    EXPECT_EQ(calls, (std::vector<std::string>{"1,2", "1,2"}));
    Value handler = signal.field("getHandler").call(arg);
    EXPECT_FALSE(handler.field("dispatchOnce").toBool());
    EXPECT_EQ(handler.field("listener"), listener);
    EXPECT_EQ(signal.field("handlers").asArray()->items.size(), 1u);
    EXPECT_EQ(signal.fieldNames(), (std::vector<std::string>{"dispatch", "handlers", "pendingRemove", "processingListeners"}));
    signal.field("remove").call(arg);
    EXPECT_TRUE(signal.field("handlers").asArray()->items.empty());
    signal.field("destroy").call();
    EXPECT_TRUE(signal.field("handlers").isNull());
}

}  // namespace
