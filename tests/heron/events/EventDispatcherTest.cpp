#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "heron/display/SimpleButton.h"
#include "heron/display/Sprite.h"
#include "heron/events/Event.h"
#include "heron/events/EventDispatcher.h"
#include "heron/events/MouseEvent.h"
#include "heron/events/UncaughtErrorEvent.h"
#include "heron/events/UncaughtErrorEvents.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"

using heron::events::Event;
using heron::events::EventDispatcher;
using heron::events::EventListener;
using runtime::make;
using runtime::Ref;

namespace {

struct DispatchFixture : ::testing::Test {
    Ref<EventDispatcher> dispatcher = make<EventDispatcher>();
    std::vector<std::string> calls;

    EventListener record(std::string name) {
        return [this, name](Event&) { calls.push_back(name); };
    }
    bool send(const std::string& type = "tick", bool cancelable = false) {
        auto event = make<Event>(type, false, cancelable);
        return dispatcher->dispatchEvent(*event);
    }
    const heron::events::_EventDispatcher::TypeListeners& entry(const std::string& type = "tick") {
        return *dispatcher->__eventMap->at(type);
    }
};

using Dispatch = DispatchFixture;

TEST_F(Dispatch, CallsByDescendingPriorityThenOrderOfAddition) {
    const std::pair<const char*, int> regs[] = {{"p0a", 0}, {"p5", 5}, {"p0b", 0}, {"p10", 10}, {"m1", -1}};
    for (auto [name, priority] : regs) dispatcher->addEventListener("tick", record(name), false, priority);
    send();
    EXPECT_EQ(calls, (std::vector<std::string>{"p10", "p5", "p0a", "p0b", "m1"}));
}

TEST_F(Dispatch, RegistrationIsPerFunctionAndCaptureFlag) {
    EventListener a = record("a");
    dispatcher->addEventListener("tick", record("b"), false, 5);
    dispatcher->addEventListener("tick", a, false, 0);
    dispatcher->addEventListener("tick", a, false, 100);  // ignored: keeps its place and priority
    dispatcher->addEventListener("tick", a, true, 0);
    EXPECT_EQ(entry().list->items.size(), 3u);
    send();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));

    dispatcher->removeEventListener("tick", a, false);
    calls.clear();
    send();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    auto captured = make<Event>("tick");
    captured->eventPhase = 1;
    calls.clear();
    dispatcher->__dispatchEvent(*captured);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(Dispatch, PhaseSelectsCaptureOrOtherRegistrations) {
    dispatcher->addEventListener("tick", record("capture"), true);
    dispatcher->addEventListener("tick", record("bubble"), false);
    for (auto [phase, expected] : {std::pair{1, "capture"}, {2, "bubble"}, {3, "bubble"}}) {
        calls.clear();
        auto event = make<Event>("tick");
        event->eventPhase = phase;
        dispatcher->__dispatchEvent(*event);
        EXPECT_EQ(calls, std::vector<std::string>{expected}) << "phase " << phase;
    }
}

TEST_F(Dispatch, BoundMethodsCompareByObjectAndMethod) {
    struct Receiver : runtime::Object {
        int hits = 0;
        void onTick(Event&) { ++hits; }
        void onOther(Event&) { ++hits; }
    };
    auto r = make<Receiver>();
    dispatcher->addEventListener("tick", EventListener::bind(r.get(), &Receiver::onTick));
    dispatcher->addEventListener("tick", EventListener::bind(r.get(), &Receiver::onTick));
    dispatcher->addEventListener("tick", EventListener::bind(r.get(), &Receiver::onOther));
    EXPECT_EQ(entry().list->items.size(), 2u);
    dispatcher->removeEventListener("tick", EventListener::bind(r.get(), &Receiver::onTick));
    send();
    EXPECT_EQ(r->hits, 1);
}

TEST_F(Dispatch, ListChangesDuringDispatch) {
    EventListener first, second, third;
    // A listener removing itself: the next one is still called.
    first = [&](Event&) {
        calls.push_back("first");
        dispatcher->removeEventListener("tick", first);
    };
    second = [&](Event&) { calls.push_back("second"); };
    dispatcher->addEventListener("tick", first);
    dispatcher->addEventListener("tick", second);
    send();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    // Removing one not yet called (after an addition switched to a copy as well): never called.
    calls.clear();
    EventListener late = record("late");
    third = [&](Event&) {
        calls.push_back("third");
        dispatcher->addEventListener("tick", late, false, 1000);
        dispatcher->removeEventListener("tick", second);
    };
    dispatcher->addEventListener("tick", third, false, 10);
    send();
    EXPECT_EQ(calls, (std::vector<std::string>{"third"}));
    calls.clear();
    send();
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "third"}));
    EXPECT_FALSE(entry().iterators.front()->active);
    EXPECT_FALSE(entry().iterators.front()->isCopy);
}

TEST_F(Dispatch, RemovingTheOnlyListenerWhileItRunsEndsCleanly) {
    EventListener only;
    only = [&](Event&) {
        calls.push_back("only");
        dispatcher->removeEventListener("tick", only);
    };
    dispatcher->addEventListener("tick", only);
    send();
    EXPECT_EQ(calls, std::vector<std::string>{"only"});
    EXPECT_FALSE(dispatcher->hasEventListener("tick"));
    EXPECT_EQ(dispatcher->__eventMap, nullptr);
    dispatcher->addEventListener("tick", record("again"));
    send();
    EXPECT_EQ(calls, (std::vector<std::string>{"only", "again"}));
}

TEST_F(Dispatch, NestedDispatchOfTheSameTypeSeesTheCurrentList) {
    int depth = 0;
    EventListener added = record("added");
    EventListener outer = [&](Event&) {
        calls.push_back("outer" + std::to_string(depth));
        if (depth++ == 0) {
            dispatcher->addEventListener("tick", added);
            send();
            EXPECT_EQ(entry().iterators.size(), 1u);  // the nested iterator is dropped
        }
    };
    dispatcher->addEventListener("tick", outer, false, 1);
    dispatcher->addEventListener("tick", record("last"));
    send();
    // The inner dispatch calls the running listener and the one added before it began; the outer
    // one does not reach the addition.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer0", "outer1", "last", "added", "last"}));
}

TEST_F(Dispatch, StopFlagsAndDefaultAction) {
    dispatcher->addEventListener("stopNow", [](Event& e) { e.stopImmediatePropagation(); });
    dispatcher->addEventListener("stop", [](Event& e) { e.stopPropagation(); });
    for (const char* type : {"stopNow", "stop"}) {
        dispatcher->addEventListener(type, record("b"));
        dispatcher->addEventListener(type, record("c"));
    }
    send("stopNow");
    EXPECT_TRUE(calls.empty());
    send("stop");
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "c"}));

    // An event already stopped still reaches the first matching listener.
    calls.clear();
    auto stopped = make<Event>("stop");
    stopped->stopImmediatePropagation();
    dispatcher->dispatchEvent(*stopped);
    EXPECT_TRUE(calls.empty());
    dispatcher->addEventListener("again", record("x"));
    dispatcher->addEventListener("again", record("y"));
    auto again = make<Event>("again");
    again->stopImmediatePropagation();
    dispatcher->dispatchEvent(*again);
    EXPECT_EQ(calls, std::vector<std::string>{"x"});

    dispatcher->addEventListener("prevent", [](Event& e) { e.preventDefault(); });
    EXPECT_FALSE(send("prevent", true));
    EXPECT_TRUE(send("prevent", false));
}

TEST_F(Dispatch, TargetsAndTheEmptyCase) {
    auto owner = make<EventDispatcher>();
    auto forwarded = make<EventDispatcher>(owner.get());
    runtime::Object* seenTarget = nullptr;
    runtime::Object* seenCurrent = nullptr;
    forwarded->addEventListener("tick", [&](Event& e) {
        seenTarget = e.target.get();
        seenCurrent = e.currentTarget.get();
    });
    auto event = make<Event>("tick");
    EXPECT_TRUE(forwarded->dispatchEvent(*event));
    EXPECT_EQ(seenTarget, owner.get());
    EXPECT_EQ(seenCurrent, forwarded.get());

    // No listener of the type: true, target set by dispatchEvent, currentTarget untouched.
    auto lonely = make<Event>("other");
    EXPECT_TRUE(dispatcher->dispatchEvent(*lonely));
    EXPECT_EQ(lonely->target, dispatcher.get());
    EXPECT_EQ(lonely->currentTarget, nullptr);
}

TEST_F(Dispatch, ThrowingListenerDoesNotStrandTheIterator) {
    bool fail = true;
    dispatcher->addEventListener("tick", [&](Event&) {
        calls.push_back("thrower");
        if (fail) throw std::runtime_error("boom");
    });
    dispatcher->addEventListener("tick", record("after"));
    EXPECT_THROW(send(), std::runtime_error);
    EXPECT_EQ(calls, std::vector<std::string>{"thrower"});
    EXPECT_FALSE(entry().iterators.front()->active);
    EXPECT_EQ(entry().iterators.size(), 1u);

    fail = false;
    calls.clear();
    send();
    EXPECT_EQ(calls, (std::vector<std::string>{"thrower", "after"}));
    EXPECT_EQ(entry().iterators.size(), 1u);
}

// Stands in for the stage: counts the errors it is handed and rethrows when told to.
struct FakeStage : EventDispatcher::ErrorStage {
    Ref<heron::events::UncaughtErrorEvents> uncaught = make<heron::events::UncaughtErrorEvents>();
    std::vector<std::string> handled;
    bool rethrow = false;
    heron::events::UncaughtErrorEvents* getUncaughtErrorEvents_() override { return uncaught.get(); }
    void __handleError(std::exception_ptr error) override {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            handled.push_back(e.what());
        }
        if (rethrow) std::rethrow_exception(error);
    }
    static inline FakeStage* current = nullptr;
};

struct Guarded : DispatchFixture {
    FakeStage stage;
    EventDispatcher::ErrorStage* (*saved)() = nullptr;
    void SetUp() override {
        FakeStage::current = &stage;
        saved = EventDispatcher::errorStage_;
        EventDispatcher::errorStage_ = [] { return static_cast<EventDispatcher::ErrorStage*>(FakeStage::current); };
    }
    void TearDown() override { EventDispatcher::errorStage_ = saved; }
};

TEST_F(Guarded, EscapingErrorsGoToTheStageWhileEnabled) {
    dispatcher->addEventListener("tick", [](Event&) { throw std::runtime_error("first"); });
    dispatcher->addEventListener("tick", record("after"));
    send();
    EXPECT_EQ(stage.handled, std::vector<std::string>{"first"});
    EXPECT_EQ(calls, std::vector<std::string>{"after"});

    // An error from a listener of the uncaught-error event itself is dropped.
    dispatcher->addEventListener("uncaughtError", [](Event&) { throw std::runtime_error("dropped"); });
    auto uncaught = make<heron::events::UncaughtErrorEvent>("uncaughtError");
    dispatcher->dispatchEvent(*uncaught);
    EXPECT_EQ(stage.handled.size(), 1u);

    // A handler that raises again ends the dispatch, leaving the type ready for the next one.
    stage.rethrow = true;
    calls.clear();
    EXPECT_THROW(send(), std::runtime_error);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(entry().iterators.front()->active);

    // Disabled: the call is not guarded at all.
    stage.rethrow = false;
    stage.uncaught->__enabled = false;
    EXPECT_THROW(send(), std::runtime_error);
    EXPECT_EQ(stage.handled.size(), 2u);
}

TEST(UncaughtErrorEvents, EnabledFollowsTheUncaughtErrorListeners) {
    auto u = make<heron::events::UncaughtErrorEvents>();
    EXPECT_TRUE(u->__enabled);
    EventListener never = [](Event&) {};
    u->removeEventListener("anything", never);
    EXPECT_FALSE(u->__enabled);
    u->addEventListener("other", never);
    EXPECT_FALSE(u->__enabled);
    EventListener handler = [](Event&) {};
    u->addEventListener("uncaughtError", handler);
    EXPECT_TRUE(u->__enabled);
    u->removeEventListener("other", never);
    EXPECT_TRUE(u->__enabled);
    u->removeEventListener("uncaughtError", handler);
    EXPECT_FALSE(u->__enabled);
    EXPECT_EQ(u->__eventMap, nullptr);
}

}  // namespace

TEST_F(Dispatch, ABoundMethodFetchedByNameIsOneListenerAndNothingKeepsItAlive) {
    runtime::Weak<Event> watch;
    {
        auto marker = make<Event>("marker", false, true);
        watch = marker;
        const runtime::ClassInfo* dispatcherClass = dispatcher->getClass();
        auto byName = [&](const char* method, const char* type) {
            const runtime::Value args[] = {runtime::Value(type), marker->getClass()->method(*marker, "preventDefault")};
            dispatcherClass->method(*dispatcher, method).call(args);
        };
        byName("addEventListener", "tick");
        byName("addEventListener", "tick");
        EXPECT_EQ(entry().list->items.size(), 1u);
        send();
        EXPECT_TRUE(marker->isDefaultPrevented());
        byName("removeEventListener", "tick");
        EXPECT_FALSE(dispatcher->hasEventListener("tick"));
        // Read by name and written back, a listener is still the same one.
        byName("addEventListener", "tick");
        const runtime::Value listener = runtime::Value(entry().list->items[0]).field("callback");
        const runtime::Value removeArgs[] = {runtime::Value("tick"), listener};
        dispatcherClass->method(*dispatcher, "removeEventListener").call(removeArgs);
        EXPECT_FALSE(dispatcher->hasEventListener("tick"));
    }
    EXPECT_EQ(watch.get(), nullptr);
}

TEST_F(Dispatch, ListenerMapsAreWrittenByName) {
    dispatcher->addEventListener("tick", record("a"), false, 1);
    dispatcher->addEventListener("tock", record("b"));
    auto copy = make<EventDispatcher>();
    const runtime::Value from(dispatcher), to(copy);
    to.setField("__eventMap", from.field("__eventMap"));
    auto event = make<Event>("tick");
    copy->dispatchEvent(*event);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    EXPECT_TRUE(copy->hasEventListener("tock"));

    // Each type keeps a first iterator; written by name, the iterators are the ones given.
    const runtime::Value iterators = to.field("__iterators");
    ASSERT_EQ(iterators.field("tick").asArray()->items.size(), 1u);
    to.setField("__iterators", from.field("__iterators"));
    EXPECT_EQ(copy->__eventMap->at("tick")->iterators[0], entry("tick").iterators[0]);

    to.setField("__eventMap", runtime::Value());
    EXPECT_FALSE(copy->hasEventListener("tick"));
}

// An iterator's place written by name far below the first listener: the next dispatch starts at the
// first listener, where it stepped up one place at a time for 2^31 places.
TEST_F(Dispatch, AnIteratorWrittenBelowItsListStartsAtTheFirstListener) {
    dispatcher->addEventListener("tick", record("a"));
    const runtime::Value iterator = runtime::Value(dispatcher).field("__iterators").field("tick").asArray()->items[0];
    iterator.setField("index", runtime::Value(INT32_MIN));
    send();
    send();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));
}

// A dispatcher whose listener is its own dispatchEvent, read by name, sends each event back to
// itself without end: past the runtime's call depth that is its error, not the end of the
// process, and the dispatcher serves its listeners as before once that one is gone.
TEST_F(Dispatch, AListenerThatIsItsOwnDispatchIsTheRuntimesError) {
    const runtime::ClassInfo& info = *dispatcher->getClass();
    const runtime::Value dispatch = info.getField(*dispatcher, "dispatchEvent");
    const std::vector<runtime::Value> args{runtime::Value("tick"), dispatch};
    info.getField(*dispatcher, "addEventListener").call(args);
    try {
        send();
        FAIL() << "the event came back without end";
    } catch (const runtime::Exception& e) {
        EXPECT_STREQ(e.what(), "Stack Overflow");
    }
    EXPECT_EQ(runtime::CallDepth::current(), 0);

    info.getField(*dispatcher, "removeEventListener").call(args);
    dispatcher->addEventListener("tick", record("after"));
    send();
    EXPECT_EQ(calls, std::vector<std::string>{"after"});
}

// A listener ahead in a pass lets go of the owner of the listeners that come next: a method bound
// to an object that could not take its listener off as it went (its link to the dispatcher written
// away, say) reaches it no more; listeners on the dispatcher itself, let go of, run to the end of
// the pass on a dispatcher that is held until then.
TEST(DispatchOwnerGone, AListenerAheadReleasingTheNextListenersOwnerLeavesNoFreedMemoryReached) {
    static int heard = 0;
    struct Listening : runtime::Object {
        void hear(Event&) { ++heard; }
    };
    heard = 0;
    Ref<EventDispatcher> dispatcher = make<EventDispatcher>();
    Ref<Listening> owner = make<Listening>();
    dispatcher->addEventListener("tick", EventListener::bind(owner.get(), &Listening::hear));
    dispatcher->addEventListener("tick", [&owner](Event&) { owner = nullptr; }, false, 1);
    auto tick = make<Event>("tick");
    dispatcher->dispatchEvent(*tick);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(heard, 0) << "the gone listener's method ran";

    // A listener lets go of the dispatcher itself: the pass goes on to its end on a dispatcher
    // held until then.
    Ref<EventDispatcher> only = make<EventDispatcher>();
    EventDispatcher* alone = only.get();
    int after = 0;
    alone->addEventListener("tick", [&only](Event&) { only = nullptr; }, false, 1);
    alone->addEventListener("tick", [&after](Event&) { ++after; });
    alone->dispatchEvent(*tick);
    EXPECT_EQ(only, nullptr);
    EXPECT_EQ(after, 1);

    // A button's press puts its pressed state under it; the button goes once the pass is over.
    auto down = make<heron::display::Sprite>();
    Ref<heron::display::SimpleButton> button = make<heron::display::SimpleButton>(nullptr, nullptr, down.get(), nullptr);
    heron::display::SimpleButton* pressed = button.get();
    pressed->addEventListener("mouseDown", [&button](Event&) { button = nullptr; }, false, 1);
    bool pressedDuring = false;
    pressed->addEventListener("mouseDown", [&](Event&) { pressedDuring = down->__renderParent.get() == pressed; }, false, -1);
    auto press = make<heron::events::MouseEvent>("mouseDown");
    pressed->dispatchEvent(*press);
    EXPECT_EQ(button, nullptr);
    EXPECT_TRUE(pressedDuring);
    EXPECT_EQ(down->__renderParent.get(), nullptr) << "the button is gone";

    // A capture listener on the way down takes the target from its parent, which held it alone
    // (its removed-children list written fixed keeps none): the target's own listeners still run,
    // on a target held to the end of the dispatch.
    auto parent = make<heron::display::Sprite>();
    parent->__removedChildren->fixed = true;
    heron::display::Sprite* target = nullptr;
    {
        const auto child = make<heron::display::Sprite>();
        target = child.get();
        parent->addChild(target);
    }
    bool targetHeard = false;
    target->addEventListener("tick", [&targetHeard](Event&) { targetHeard = true; });
    parent->addEventListener("tick", [&parent, target](Event&) { parent->removeChild(target); }, true);
    auto capture = make<Event>("tick");
    target->dispatchEvent(*capture);
    EXPECT_TRUE(targetHeard);
    EXPECT_EQ(parent->get_numChildren(), 0);
}
