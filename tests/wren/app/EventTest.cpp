#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "wren/app/Event.h"
#include "wren/utils/Preloader.h"

#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exception.h"
#include "wren/ui/MouseWheelMode.h"

using runtime::Function;
using wren::app::Event;

namespace {

using Ev = Event<int32_t>;
using L = Ev::Listener;

// Listeners that write their name into a shared log, optionally doing something to the list.
struct Recorder {
    std::vector<std::string> calls;
    // Stable homes for listeners that must refer to themselves.
    std::deque<L> selves;
    L named(std::string name, std::function<void()> also = nullptr) {
        return L([this, name, also](int32_t) {
            calls.push_back(name);
            if (also) also();
        });
    }
};

struct Handler : runtime::Object {
    int hits = 0;
    void onValue(int32_t v) { hits += v; }
};

}  // namespace

TEST(Event, PriorityOrder) {
    struct Case {
        std::vector<int32_t> priorities;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {{0, 5, 0, -1, 5}, {"1", "4", "0", "2", "3"}},
        {{-1000, 0, 1000}, {"2", "1", "0"}},
        {{0, 0, 0}, {"0", "1", "2"}},
        {{INT32_MIN, INT32_MAX, -1}, {"1", "2", "0"}},
    };
    for (const auto& c : cases) {
        Recorder r;
        Ev e;
        for (size_t i = 0; i < c.priorities.size(); ++i) e.add(r.named(std::to_string(i)), false, c.priorities[i]);
        e.dispatch(0);
        EXPECT_EQ(r.calls, c.order);
    }
}

TEST(Event, ArgumentsReachEveryListener) {
    Event<const std::string&, int32_t, int32_t> e;
    std::vector<std::string> seen;
    for (int i = 0; i < 2; ++i) {
        e.add([&](const std::string& s, int32_t a, int32_t b) { seen.push_back(s + std::to_string(a + b)); });
    }
    e.dispatch("x", 2, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"x5", "x5"}));

    Event<> none;
    int count = 0;
    none.add([&] { ++count; });
    none.dispatch();
    EXPECT_EQ(count, 1);
}

TEST(Event, DuplicatesHasAndRemove) {
    Recorder r;
    Ev e;
    L a = r.named("a");
    e.add(a);
    e.add(a);
    e.dispatch(0);
    EXPECT_EQ(r.calls.size(), 2u);
    EXPECT_TRUE(e.has(a));
    e.remove(a);
    EXPECT_FALSE(e.has(a));
    EXPECT_TRUE(e.__listeners.empty());
    e.remove(a);  // not registered: nothing changes

    // Bound methods compare by object and method; a new closure of the same body is another listener.
    Handler h;
    e.add(L::bind(&h, &Handler::onValue));
    L closure = [](int32_t) {};
    e.add(closure);
    e.remove(L([](int32_t) {}));
    EXPECT_EQ(e.__listeners.size(), 2u);
    e.remove(L::bind(&h, &Handler::onValue));
    EXPECT_EQ(e.__listeners.size(), 1u);
    EXPECT_TRUE(e.has(closure));
}

TEST(Event, OneShotAndCancel) {
    Recorder r;
    Ev e;
    e.add(r.named("once"), true);
    e.add(r.named("next"));
    e.dispatch(0);
    e.dispatch(0);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"once", "next", "next"}));

    // A cancelling listener is the last called; the flag holds until the next dispatch starts.
    Recorder c;
    Ev f;
    f.add(c.named("first"));
    f.add(c.named("cancels", [&] { f.cancel(); }), true);
    f.add(c.named("never"));
    f.dispatch(0);
    EXPECT_TRUE(f.canceled);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"first", "cancels"}));
    EXPECT_EQ(f.__listeners.size(), 2u);  // the cancelling one-shot went all the same
    f.dispatch(0);
    EXPECT_FALSE(f.canceled);
    EXPECT_EQ(c.calls.back(), "never");

    // A cancel outside a dispatch does not carry into the next one; an empty dispatch only clears.
    Ev g;
    g.cancel();
    g.dispatch(0);
    EXPECT_FALSE(g.canceled);
}

TEST(Event, OneShotRemovesOnlyItsOwnRegistration) {
    struct Case {
        bool repeatingFirst;
        std::vector<std::string> firstDispatch, secondDispatch;
    };
    const Case cases[] = {
        {false, {"a", "a", "b"}, {"a", "b"}},
        {true, {"a", "a", "b"}, {"a", "b"}},
    };
    for (const auto& c : cases) {
        Recorder r;
        Ev e;
        L a = r.named("a");
        e.add(a, !c.repeatingFirst);
        e.add(a, c.repeatingFirst);
        e.add(r.named("b"));
        e.dispatch(0);
        EXPECT_EQ(r.calls, c.firstDispatch);
        EXPECT_TRUE(e.has(a));
        r.calls.clear();
        e.dispatch(0);
        EXPECT_EQ(r.calls, c.secondDispatch);
    }
}

TEST(Event, ChangesDuringDispatch) {
    struct Case {
        const char* name;
        // Builds the list; the returned listeners are registered in order at priority 0.
        std::function<void(Ev&, Recorder&)> build;
        std::vector<std::string> calls;
        size_t remaining;
    };
    const Case cases[] = {
        {"removes itself",
         [](Ev& e, Recorder& r) {
             L* self = &r.selves.emplace_back();
             *self = r.named("self", [&e, self] { e.remove(*self); });
             e.add(*self);
             e.add(r.named("next"));
         },
         {"self", "next"}, 1},
        {"removes an earlier registration",
         [](Ev& e, Recorder& r) {
             L first = r.named("first");
             e.add(first);
             e.add(r.named("remover", [&e, first] { e.remove(first); }));
             e.add(r.named("next"));
         },
         {"first", "remover", "next"}, 2},
        {"removes a later registration",
         [](Ev& e, Recorder& r) {
             L later = r.named("later");
             e.add(r.named("remover", [&e, later] { e.remove(later); }));
             e.add(later);
             e.add(r.named("last"));
         },
         {"remover", "last"}, 2},
        {"adds behind itself",
         [](Ev& e, Recorder& r) {
             L added = r.named("added");
             e.add(r.named("adder", [&e, added] {
                 if (!e.has(added)) e.add(added);
             }));
         },
         {"adder", "added"}, 2},
        {"adds ahead of itself",
         [](Ev& e, Recorder& r) {
             L high = r.named("high");
             e.add(r.named("adder", [&e, high] {
                 if (!e.has(high)) e.add(high, true, 10);
             }));
             e.add(r.named("next"));
         },
         {"adder", "next"}, 3},
        {"one-shot removes itself while running",
         [](Ev& e, Recorder& r) {
             L* self = &r.selves.emplace_back();
             *self = r.named("self", [&e, self] { e.remove(*self); });
             e.add(*self, true);
             e.add(r.named("next"));
         },
         {"self", "next"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        Ev e;
        c.build(e, r);
        e.dispatch(0);
        EXPECT_EQ(r.calls, c.calls);
        EXPECT_EQ(e.__listeners.size(), c.remaining);
        EXPECT_EQ(e.__priorities.size(), c.remaining);
        EXPECT_EQ(e.__repeat.size(), c.remaining);
    }
}

TEST(Event, NestedDispatch) {
    Recorder r;
    Ev e;
    int depth = 0;
    e.add(r.named("outer", [&] {
        if (depth++ == 0) e.dispatch(0);
    }));
    e.add(r.named("once"), true);
    e.add(r.named("tail"));
    e.dispatch(0);
    // The nested dispatch runs the whole list and takes the one-shot; the outer one goes on after it.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"outer", "outer", "once", "tail", "tail"}));
    EXPECT_EQ(e.__listeners.size(), 2u);

    // A cancel inside the nested dispatch that is still set when it returns ends the outer one.
    Recorder c;
    Ev f;
    bool nested = false;
    f.add(c.named("outer", [&] {
        if (!nested) {
            nested = true;
            f.dispatch(0);
        }
    }));
    f.add(c.named("canceller", [&] { f.cancel(); }));
    f.add(c.named("never"));
    f.dispatch(0);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"outer", "outer", "canceller"}));
}

TEST(Event, FailuresLeaveTheDispatch) {
    Recorder r;
    Ev e;
    e.add(r.named("first"));
    e.add(nullptr);
    e.add(r.named("after"));
    try {
        e.dispatch(0);
        ADD_FAILURE() << "null listener did not throw";
    } catch (const runtime::Exception& ex) {
        EXPECT_STREQ(ex.what(), "Null Function Pointer");
    }
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(e.__listeners.size(), 3u);

    Ev f;
    f.add(L([](int32_t) { throw runtime::Exception("boom"); }), true);
    EXPECT_THROW(f.dispatch(0), runtime::Exception);
    EXPECT_EQ(f.__listeners.size(), 1u);  // the throwing one-shot keeps its registration
    // The list is usable again after a failed dispatch.
    f.remove(f.__listeners[0]->listener);
    f.dispatch(0);
}

TEST(Event, ReachedByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("wren.app._Event_Int_Int_Void");
    ASSERT_TRUE(info);
    auto list = info->create();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getClass(), info);

    int32_t sum = 0;
    runtime::Value listener(runtime::DynamicFunction([&](runtime::Args a) {
        sum += a[0].toInt32() * 10 + a[1].toInt32();
        return runtime::Value();
    }));
    const runtime::Value addArgs[] = {listener, runtime::Value(), 5};
    info->method(*list, "add").call(addArgs);
    const runtime::Value dispatchArgs[] = {runtime::Value(3)};  // the missing number becomes 0
    info->method(*list, "dispatch").call(dispatchArgs);
    EXPECT_EQ(sum, 30);
    EXPECT_EQ(info->getField(*list, "__priorities").asArray()->items.at(0).toInt32(), 5);
    EXPECT_TRUE(info->getField(*list, "__repeat").asArray()->items.at(0).toBool());

    // A function read back by name is the same listener, so remove finds it.
    const runtime::Value readBack = info->getField(*list, "__listeners").asArray()->items.at(0);
    const runtime::Value hasArgs[] = {readBack};
    EXPECT_TRUE(info->method(*list, "has").call(hasArgs).toBool());
    info->method(*list, "remove").call(hasArgs);
    EXPECT_FALSE(info->method(*list, "has").call(hasArgs).toBool());

    // A function value given to the typed list twice is one listener both times.
    wren::app::_Event_Int_Int_Void typedList;
    using TL = wren::app::_Event_Int_Int_Void::Listener;
    typedList.add(runtime::fromValue<TL>(listener));
    EXPECT_TRUE(typedList.has(runtime::fromValue<TL>(listener)));
    typedList.remove(runtime::fromValue<TL>(listener));
    EXPECT_TRUE(typedList.__listeners.empty());
}

// An enumeration argument given by name must be one of that enumeration's values or a whole index
// of it: anything else is the caller's "Invalid Cast" (an index past the end its own error), and
// no listener hears a mode the caller never gave.
TEST(Event, EnumerationArgumentsByNameTakeOnlyTheirOwnValues) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("wren.app._Event_Float_Float_wren_ui_MouseWheelMode_Void");
    ASSERT_TRUE(info);
    auto list = info->create();
    std::vector<wren::ui::MouseWheelMode> heard;
    runtime::Value listener(runtime::DynamicFunction([&](runtime::Args a) {
        heard.push_back(runtime::fromValue<wren::ui::MouseWheelMode>(a[2]));
        return runtime::Value();
    }));
    const runtime::Value addArgs[] = {listener, runtime::Value(false), runtime::Value(0)};
    info->method(*list, "add").call(addArgs);

    const runtime::EnumInfo& modes = *runtime::EnumInfo::forName("wren.ui.MouseWheelMode");
    const runtime::EnumInfo& cursors = *runtime::EnumInfo::forName("wren.ui.MouseCursor");
    const struct {
        const char* what;
        runtime::Value mode;
        const char* error;  // null: heard as `expected`
        wren::ui::MouseWheelMode expected;
    } cases[] = {
        {"its own value", modes.create("LINES"), nullptr, wren::ui::MouseWheelMode::LINES},
        {"a whole index", runtime::Value(2), nullptr, wren::ui::MouseWheelMode::PAGES},
        {"null", runtime::Value(), "Invalid Cast", {}},
        {"another enumeration's value", cursors.createByIndex(1), "Invalid Cast", {}},
        {"text", runtime::Value("LINES"), "Invalid Cast", {}},
        {"a fraction", runtime::Value(1.5), "Invalid Cast", {}},
        {"an index past the end", runtime::Value(4), "Enum index 4 is out of range for wren.ui.MouseWheelMode", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        const runtime::Value args[] = {runtime::Value(1.0), runtime::Value(2.0), c.mode};
        if (!c.error) {
            info->method(*list, "dispatch").call(args);
            EXPECT_EQ(heard, std::vector<wren::ui::MouseWheelMode>{c.expected});
            continue;
        }
        try {
            info->method(*list, "dispatch").call(args);
            ADD_FAILURE() << "taken";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), c.error);
        }
        EXPECT_TRUE(heard.empty());
    }
}

// The three arrays written by name one at a time, to lengths that no longer match: the list keeps
// working on each as far as it reaches, a flag missing from `__repeat` reading as one-shot.
TEST(Event, ArraysWrittenByNameApartStillDispatch) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("wren.app._Event_Int_Void");
    ASSERT_TRUE(info);
    auto list = runtime::cast<Ev>(info->create());
    ASSERT_TRUE(list);
    std::vector<std::string> calls;
    auto listener = [&calls](const char* name) {
        return runtime::Value(runtime::DynamicFunction([&calls, name](runtime::Args) {
            calls.emplace_back(name);
            return runtime::Value();
        }));
    };
    info->setField(*list, "__listeners", runtime::Value::array({listener("a"), listener("b"), listener("c")}));
    info->setField(*list, "__repeat", runtime::Value::array({runtime::Value(true)}));
    info->setField(*list, "__priorities", runtime::Value::array({}));
    EXPECT_EQ(info->getField(*list, "__listeners").asArray()->items.size(), 3u);

    list->dispatch(1);  // a repeats; b and c have no flag, run once and go
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list->__listeners.size(), 1u);
    list->add(L([&calls](int32_t) { calls.emplace_back("d"); }), true, 7);  // placed past the short arrays' ends
    list->dispatch(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d", "a"}));

    // Emptied by name while a listener runs: the dispatch ends after it.
    calls.clear();
    info->setField(*list, "__listeners", runtime::Value::array({runtime::Value(runtime::DynamicFunction([&](runtime::Args) {
                                            calls.emplace_back("clear");
                                            info->setField(*list, "__listeners", runtime::Value());
                                            return runtime::Value();
                                        })),
                                                                 listener("never")}));
    info->setField(*list, "__repeat", runtime::Value::array({runtime::Value(true), runtime::Value(true)}));
    list->dispatch(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"clear"}));
    EXPECT_TRUE(list->__listeners.empty());
}

TEST(Event, EverySignatureIsRegistered) {
    const char* names[] = {
        "wren.app._Event_Void_Void", "wren.app._Event_Int_Void", "wren.app._Event_String_Void",
        "wren.app._Event_Dynamic_Void", "wren.app._Event_wren_system_State_Void",
        "wren.app._Event_wren_graphics_RenderContext_Void", "wren.app._Event_wren_ui_Window_Void",
        "wren.app._Event_wren_ui_Gamepad_Void", "wren.app._Event_wren_ui_Joystick_Void",
        "wren.app._Event_wren_ui_Touch_Void", "wren.app._Event_wren_ui_GamepadButton_Void",
        "wren.app._Event_Int_Int_Void", "wren.app._Event_Int_Float_Void", "wren.app._Event_Float_Float_Void",
        "wren.app._Event_wren_ui_GamepadAxis_Float_Void", "wren.app._Event_Int_wren_ui_JoystickHatPosition_Void",
        "wren.app._Event_wren_ui_KeyCode_wren_ui_KeyModifier_Void", "wren.app._Event_String_Int_Int_Void",
        "wren.app._Event_Float_Float_Int_Void", "wren.app._Event_Float_Float_wren_ui_MouseButton_Void",
        "wren.app._Event_Float_Float_wren_ui_MouseWheelMode_Void",
    };
    for (const char* name : names) {
        const runtime::ClassInfo* info = runtime::ClassInfo::forName(name);
        ASSERT_TRUE(info) << name;
        EXPECT_TRUE(info->create()) << name;
    }
}

namespace {

int progressReached = 0;

// An application that counts what its preloader's progress list brings it.
struct ProgressWatcher : wren::app::Application {
    void onPreloadProgress(int32_t, int32_t) override { ++progressReached; }
};

}  // namespace

// A listener ahead in a pass lets go of the application whose bound method comes next on its
// preloader's list: that method reaches it no more, whether the list outlives the application (held
// here) or goes with it, the pass then ending on a list held until its end.
TEST_F(ShellTest, AListenerAheadReleasingTheNextListenersOwnerLeavesItUncalled) {
    for (const bool listHeldApart : {true, false}) {
        SCOPED_TRACE(listHeldApart ? "the list held apart from its owner" : "the list held by its owner alone");
        progressReached = 0;
        runtime::Ref<ProgressWatcher> owner = runtime::make<ProgressWatcher>();
        runtime::Ref<wren::app::_Event_Int_Int_Void> progress = owner->__preloader->onProgress;
        progress->dispatch(1, 2);
        ASSERT_EQ(progressReached, 1);
        progress->add([&owner](int32_t, int32_t) { owner = nullptr; }, false, 1);
        wren::app::_Event_Int_Int_Void* list = progress.get();
        if (!listHeldApart) progress = nullptr;
        list->dispatch(1, 2);
        EXPECT_EQ(owner, nullptr);
        EXPECT_EQ(progressReached, 1) << "the gone application's method ran";
        if (progress) progress->dispatch(1, 2);
        EXPECT_EQ(progressReached, 1);
    }
}
