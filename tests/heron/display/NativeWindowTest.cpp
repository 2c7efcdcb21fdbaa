#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EndsWithin.h"
#include "StageFixture.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/display/NativeWindow.h"
#include "heron/errors/Error.h"
#include "heron/events/NativeWindowBoundsEvent.h"
#include "heron/events/NativeWindowDisplayStateEvent.h"

using heron::desktop::NativeApplication;
using heron::display::NativeWindow;
using heron::display::NativeWindowInitOptions;
using heron::events::Event;
using runtime::make;
using runtime::Ref;

namespace {

struct NativeWindows : testsupport::StageFixture {
    void SetUp() override {
        StageFixture::SetUp();
        NativeApplication::__nativeApplication = nullptr;
    }
    void TearDown() override {
        NativeApplication::__nativeApplication = nullptr;
        StageFixture::TearDown();
    }
    Ref<NativeWindow> follow(const Ref<wren::ui::Window>& on, const Ref<NativeWindow>& owner = nullptr) {
        auto options = make<NativeWindowInitOptions>();
        options->__window = on;
        options->owner = owner;
        auto made = make<NativeWindow>(options);
        if (owner) owner->__ownedWindows->push(runtime::Value(made));
        return made;
    }
    std::string rect(const heron::geom::Rectangle& r) {
        return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + "," + std::to_string(int(r.width)) + "," +
               std::to_string(int(r.height));
    }
};

TEST_F(NativeWindows, ActivationIsSentOnceToTheWindowAndTheApplication) {
    auto native = follow(window);
    auto* application = NativeApplication::get_nativeApplication();
    EXPECT_EQ(stage->nativeWindow.get(), native.get());
    EXPECT_EQ(application->__activeWindow, native);
    EXPECT_EQ(application->__openedWindows.size(), 1u);
    for (const char* type : {"activate", "deactivate"}) {
        native->addEventListener(type, record("window"));
        application->addEventListener(type, record("application"));
    }
    window->onActivate->dispatch();
    window->onFocusIn->dispatch();
    window->onFocusOut->dispatch();
    window->onDeactivate->dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"window:activate:2", "application:activate:2", "application:deactivate:2",
                                             "window:deactivate:2"}));

    // Deactivated while another window is the active one: only the window hears of it.
    log.clear();
    window->onActivate->dispatch();
    application->__activeWindow = nullptr;
    window->onDeactivate->dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"window:activate:2", "application:activate:2", "window:deactivate:2"}));
}

TEST_F(NativeWindows, BoundsAndDisplayStateEvents) {
    window->__x = 10;
    window->__y = 20;
    window->__width = 400;
    window->__height = 228;
    auto native = follow(window);
    std::vector<std::string> seen;
    for (const char* type : {"move", "resize"}) {
        native->addEventListener(type, [&](Event& e) {
            const auto& b = static_cast<heron::events::NativeWindowBoundsEvent&>(e);
            seen.push_back(e.type + " " + rect(*b.beforeBounds) + " -> " + rect(*b.afterBounds));
        });
    }
    native->addEventListener("displayStateChange", [&](Event& e) {
        const auto& d = static_cast<heron::events::NativeWindowDisplayStateEvent&>(e);
        seen.push_back("state " + std::to_string(d.beforeDisplayState.value_or(-1)) + " -> " +
                       std::to_string(d.afterDisplayState.value_or(-1)));
    });
    window->__x = 30;
    window->__y = 40;
    window->onMove->dispatch(30, 40);
    window->__width = 500;
    window->onResize->dispatch(500, 228);
    window->onMaximize->dispatch();
    window->onRestore->dispatch();
    EXPECT_EQ(seen, (std::vector<std::string>{"move 10,20,400,228 -> 30,40,400,228", "resize 30,40,400,228 -> 30,40,500,228",
                                              "state 0 -> 1", "state 1 -> 0"}));
}

TEST_F(NativeWindows, ClosingClosesOwnedWindowsLastFirstAndAClosedWindowRefusesToClose) {
    auto owner = follow(window);
    auto firstWindow = openWindow(40, 40), secondWindow = openWindow(40, 40);
    auto first = follow(firstWindow, owner), second = follow(secondWindow, owner);
    std::vector<std::string> order;
    for (auto* w : {firstWindow.get(), secondWindow.get(), window.get()}) {
        w->onClose->add([&, w] {
            order.push_back(w == window.get() ? "owner" : w == firstWindow.get() ? "first" : "second");
            w->onClose->cancel();  // the native window stays open; its close is reported below
        }, false, 10);
    }
    owner->addEventListener("close", [&](Event&) { order.push_back("owner close"); });
    // An owned window that reports its closing leaves its owner's list.
    second->window_onClose();
    EXPECT_EQ(owner->__ownedWindows->get_length(), 1);
    auto third = follow(openWindow(40, 40), owner);
    third->__window->onClose->add([&order] { order.push_back("third"); }, false, 10);
    order.clear();
    owner->window_onClose();
    EXPECT_EQ(order, (std::vector<std::string>{"third", "first", "owner close"}));
    EXPECT_TRUE(owner->__closed);
    // Only the first stays open: its close was cancelled; the third really closed.
    EXPECT_EQ(NativeApplication::get_nativeApplication()->__openedWindows.size(), 1u);

    try {
        owner->close();
        FAIL() << "a closed window closed again";
    } catch (const heron::errors::Error& e) {
        EXPECT_EQ(e.errorID, 3200);
        EXPECT_EQ(e.toString(), "Cannot perform operation on closed window.");
    }
}

// A window closes what it owns however its list was written: a list made fixed by name, which will
// not shrink, is emptied all the same, each owned window closed once.
TEST_F(NativeWindows, ClosingClosesTheOwnedWindowsOfAListThatWillNotShrink) {
    auto owner = follow(window);
    auto owned = follow(openWindow(40, 40), owner);
    owner->__ownedWindows->fixed = true;
    testsupport::endsWithin(std::chrono::seconds(10), "closing the owner", [&] { owner->window_onClose(); });
    EXPECT_TRUE(owner->__closed);
    EXPECT_TRUE(owned->__closed);
    EXPECT_EQ(owner->__ownedWindows->get_length(), 0);
}

// Whatever its list was given by name, a closed window pushed back or an open one pushed twice, a
// window's close asks each owned window that is still open to close once, and then closes itself.
TEST_F(NativeWindows, ClosingClosesEachOwnedWindowStillOpenOnceWhateverItsListHolds) {
    struct Windows {
        Ref<NativeWindow> owner, first, second;
        // The closes asked of the owner, the first and the second; shared with listeners that stay
        // on windows left open.
        std::shared_ptr<std::vector<int>> asked = std::make_shared<std::vector<int>>(3);
    };
    const auto pushByName = [](NativeWindow& owner, const Ref<NativeWindow>& window) {
        runtime::Object& list = *owner.__ownedWindows;
        (void)list.getClass()->method(list, "push").call(std::vector<runtime::Value>{runtime::Value(window)});
    };
    const auto cancelCloses = [](NativeWindow& window) {
        window.__window->onClose->add([w = window.__window.get()] { w->onClose->cancel(); }, false, 5);
    };
    const struct {
        const char* name;
        std::function<void(Windows&)> write;
        bool secondStaysOpen;
    } cases[] = {
        {"the first closed and pushed back",
         [&](Windows& w) {
             w.first->close();
             pushByName(*w.owner, w.first);
         },
         false},
        {"the second pushed again", [&](Windows& w) { pushByName(*w.owner, w.second); }, false},
        {"the second, which will not close, pushed again",
         [&](Windows& w) {
             cancelCloses(*w.second);
             pushByName(*w.owner, w.second);
         },
         true},
        {"both pushed again, the first closed",
         [&](Windows& w) {
             w.first->close();
             pushByName(*w.owner, w.first);
             pushByName(*w.owner, w.second);
             pushByName(*w.owner, w.first);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Windows w;
        w.owner = follow(openWindow(40, 40));
        w.first = follow(openWindow(40, 40), w.owner);
        w.second = follow(openWindow(40, 40), w.owner);
        const NativeWindow* in[] = {w.owner.get(), w.first.get(), w.second.get()};
        for (size_t i = 0; i < 3; ++i) {
            in[i]->__window->onClose->add([asked = w.asked, i] { ++(*asked)[i]; }, false, 10);
        }
        c.write(w);
        EXPECT_NO_THROW(w.owner->close());
        EXPECT_TRUE(w.owner->__closed);
        EXPECT_TRUE(w.first->__closed);
        EXPECT_EQ(w.second->__closed, !c.secondStaysOpen);
        EXPECT_EQ(*w.asked, (std::vector<int>{1, 1, 1}));
    }
}

// A window that cannot be followed (a signal of it written away by name) is refused at the end of
// the constructor: nothing outside holds the object the failed constructor gives back.
TEST_F(NativeWindows, AWindowThatCannotBeFollowedLeavesNoHolderBehind) {
    auto first = follow(window);
    auto* application = NativeApplication::get_nativeApplication();
    auto broken = openWindow(40, 40);
    broken->onClose = nullptr;
    auto options = make<NativeWindowInitOptions>();
    options->__window = broken;
    EXPECT_THROW(make<NativeWindow>(options), runtime::Exception);
    ASSERT_EQ(application->__openedWindows.size(), 1u);
    EXPECT_EQ(application->__openedWindows[0].get(), first.get());
    EXPECT_EQ(application->__activeWindow.get(), first.get());
}

}  // namespace
