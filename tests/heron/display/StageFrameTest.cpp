#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "heron/display/LoaderInfo.h"
#include "heron/display/Sprite.h"
#include "heron/events/UncaughtErrorEvent.h"
#include "native/events/EventManagers.h"
#include "wren/_internal/backend/native/NativeApplication.h"

using heron::display::Sprite;
using heron::display::Stage;
using heron::events::Event;
using runtime::make;
using runtime::Ref;

namespace {

// A sprite whose per-frame hook writes into the shared log.
struct HookedSprite : Sprite {
    explicit HookedSprite(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void __enterFrame(int32_t deltaTime) override {
        log.push_back(name + ":hook:" + std::to_string(deltaTime));
        Sprite::__enterFrame(deltaTime);
    }
    std::vector<std::string>& log;
    std::string name;
};

struct StageFrame : testsupport::StageFixture {};

TEST_F(StageFrame, FrameEventsReachListenersOnAndOffTheStageBeforeTheHooks) {
    auto on = make<HookedSprite>(log, "on");
    stage->addChild(on.get());
    auto off = make<Sprite>();
    Ref<Stage> otherStage = attachStage(openWindow(50, 50));
    auto elsewhere = make<Sprite>();
    otherStage->addChild(elsewhere.get());
    for (const char* type : {"exitFrame", "enterFrame", "frameConstructed"}) {
        on->addEventListener(type, record("on"));
        off->addEventListener(type, record("off"));
        elsewhere->addEventListener(type, record("elsewhere"));
    }
    app->onUpdate->dispatch(10);
    app->onUpdate->dispatch(25);  // replaces the first: updates do not add up
    window->onRender->dispatch(window->context);
    EXPECT_EQ(log, (std::vector<std::string>{"on:enterFrame:2", "off:enterFrame:2", "on:frameConstructed:2",
                                             "off:frameConstructed:2", "on:exitFrame:2", "off:exitFrame:2",
                                             "on:hook:25"}));

    log.clear();
    window->onRender->dispatch(window->context);  // no update since the last render
    EXPECT_EQ(log.back(), "on:hook:0");
    otherStage->removeChild(elsewhere.get());
    app->removeModule(otherStage.get());
}

TEST_F(StageFrame, AnObjectRegisteredDuringTheBroadcastHearsTheSameEventAndNestedRendersAreIgnored) {
    auto first = make<Sprite>();
    auto late = make<Sprite>();
    stage->addChild(first.get());
    int nestedFrames = 0;
    first->addEventListener("enterFrame", [&](Event& e) {
        log.push_back("first");
        if (!late->hasEventListener("enterFrame")) {
            late->addEventListener("enterFrame", [&, seen = &e](Event& e2) {
                log.push_back(&e2 == seen ? "late:same" : "late:other");
            });
        }
        window->onRender->dispatch(window->context);  // a render inside a render does nothing
        ++nestedFrames;
    });
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late:same"}));
    EXPECT_EQ(nestedFrames, 1);
    EXPECT_FALSE(stage->__rendering);
}

// A listener that throws during a frame: the report reaches "uncaughtError" once (the broadcast
// does not report what the dispatcher already reported), the error leaves the frame, and the
// next frame runs.
TEST_F(StageFrame, AListenerErrorInAFrameIsReportedOnceAndTheNextFrameRuns) {
    auto thrower = make<Sprite>();
    stage->addChild(thrower.get());
    int throws = 1;
    thrower->addEventListener("enterFrame", [&](Event&) {
        log.push_back("enterFrame");
        if (throws-- > 0) throw std::runtime_error("frame broke");
    });
    int reports = 0;
    auto& uncaught = *heron::Lib::get_current()->__loaderInfo->uncaughtErrorEvents;
    uncaught.addEventListener("uncaughtError", [&](Event&) { ++reports; });

    testing::internal::CaptureStderr();
    EXPECT_THROW(frame(), std::runtime_error);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reports, 1);
    EXPECT_NE(printed.find("frame broke"), std::string::npos);
    EXPECT_FALSE(stage->__rendering);

    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"enterFrame", "enterFrame"}));
    EXPECT_EQ(reports, 1);
}

TEST_F(StageFrame, AHandledListenerErrorLetsTheRestOfTheFrameRun) {
    auto thrower = make<Sprite>();
    auto after = make<Sprite>();
    thrower->addEventListener("enterFrame", [](Event&) { throw std::runtime_error("ignored"); });
    after->addEventListener("enterFrame", record("after"));
    after->addEventListener("exitFrame", record("after"));
    auto& uncaught = *heron::Lib::get_current()->__loaderInfo->uncaughtErrorEvents;
    uncaught.addEventListener("uncaughtError", [](Event& e) { e.preventDefault(); });
    EXPECT_NO_THROW(frame());
    EXPECT_EQ(log, (std::vector<std::string>{"after:enterFrame:2", "after:exitFrame:2"}));
}

TEST_F(StageFrame, ExitAndFocusChangesBroadcastActivation) {
    auto listener = make<Sprite>();
    listener->addEventListener("activate", record("s"));
    listener->addEventListener("deactivate", record("s"));
    auto focused = make<Sprite>();
    stage->addChild(focused.get());
    stage->set_focus(focused.get());
    window->onFocusOut->dispatch();
    EXPECT_EQ(stage->get_focus(), nullptr);
    EXPECT_EQ(stage->__cacheFocus, focused);
    window->onFocusIn->dispatch();
    EXPECT_EQ(stage->get_focus(), nullptr);
    app->onExit->add([this](int32_t) { app->onExit->cancel(); }, false, -500);  // the test goes on
    app->onExit->dispatch(0);
    EXPECT_EQ(log, (std::vector<std::string>{"s:deactivate:2", "s:activate:2", "s:deactivate:2"}));
}

TEST_F(StageFrame, ACloseCancelledBeforeTheStageKeepsItsWindow) {
    auto listener = make<Sprite>();
    listener->addEventListener("deactivate", record("s"));
    window->onClose->add([this] { window->onClose->cancel(); });
    window->onClose->dispatch();
    EXPECT_EQ(stage->get_window(), window.get());
    EXPECT_TRUE(log.empty());
}

// The real native loop over an offscreen window: several update and render events arrive, and
// the stage's frame events come in order every frame. The loop ends the process when the window
// closes, so it runs in a child.
TEST_F(StageFrame, ARealWindowRunsFramesInOrder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [this] {
        auto listener = make<Sprite>();
        std::string seen;
        int frames = 0;
        for (const char* type : {"enterFrame", "frameConstructed", "exitFrame"}) {
            listener->addEventListener(type, [&](Event& e) {
                seen += e.type.substr(0, 2);
                if (e.type == "exitFrame" && ++frames == 5) {
                    native::events::deliver(native::events::EventKind::Window, {{"type", 1}, {"windowID", window->id}});
                }
            });
        }
        app->onExit->add([&](int32_t) { std::fprintf(stderr, "frames=%d seen=%s\n", frames, seen.c_str()); });
        app->exec();
        std::_Exit(4);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "frames=5 seen=(enfrex){5}\n");
}

}  // namespace
