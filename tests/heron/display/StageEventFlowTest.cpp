#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "DisplayListFixture.h"
#include "heron/Lib.h"
#include "heron/display/LoaderInfo.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/errors/ArgumentError.h"
#include "heron/events/UncaughtErrorEvent.h"

using heron::display::DisplayObject;
using heron::display::Sprite;
using heron::display::Stage;
using heron::events::Event;
using runtime::make;
using runtime::Ref;

namespace {

struct StageFlow : testsupport::DisplayListFixture {
    Ref<Stage> stage;
    Ref<Sprite> parent = make<Sprite>();
    Ref<Sprite> child = make<Sprite>();
    std::vector<DisplayObject*> path;

    void SetUp() override {
        DisplayListFixture::SetUp();
        // A root clip of the test's own, so the listeners left on it go with it.
        heron::Lib::current_ = nullptr;
        stage = make<Stage>();
        // The root clip on the stage routes every listener's errors to it.
        stage->addChild(heron::Lib::get_current());
        heron::Lib::get_current()->addChild(parent.get());
        parent->addChild(child.get());
        path = {stage.get(), heron::Lib::get_current(), parent.get(), child.get()};
    }
    void TearDown() override {
        stage->removeChild(heron::Lib::get_current());
        DisplayListFixture::TearDown();
    }
    heron::events::UncaughtErrorEvents& uncaught() {
        return *heron::Lib::get_current()->__loaderInfo->uncaughtErrorEvents;
    }
};

TEST_F(StageFlow, PathPhasesAndStops) {
    stage->addEventListener("e", record("stage"), true);
    stage->addEventListener("e", record("stage"));
    parent->addEventListener("e", record("parent"), true);
    parent->addEventListener("e", record("parent"));
    child->addEventListener("e", record("child"));

    auto bubbling = make<Event>("e", true);
    stage->__dispatchStack(*bubbling, path);
    EXPECT_EQ(log, (std::vector<std::string>{"stage:e:1", "parent:e:1", "child:e:2", "parent:e:3", "stage:e:3"}));
    EXPECT_EQ(bubbling->target, child.get());

    log.clear();
    auto flat = make<Event>("e", false);
    stage->__dispatchStack(*flat, path);
    EXPECT_EQ(log, (std::vector<std::string>{"stage:e:1", "parent:e:1", "child:e:2"}));

    log.clear();
    std::vector<DisplayObject*> onlyStage{stage.get()};
    auto alone = make<Event>("e", true);
    stage->__dispatchStack(*alone, onlyStage);
    EXPECT_EQ(log, std::vector<std::string>{"stage:e:2"});

    // A capture listener on the stage that stops: its fellow listeners still run, nobody else.
    log.clear();
    stage->addEventListener("e", [](Event& e) { e.stopPropagation(); }, true, 5);
    auto stopped = make<Event>("e", true);
    stage->__dispatchStack(*stopped, path);
    EXPECT_EQ(log, std::vector<std::string>{"stage:e:1"});
}

TEST_F(StageFlow, UnreportedErrorIsPrintedTwiceAndEndsTheFlow) {
    child->addEventListener("e", [](Event&) { throw heron::errors::ArgumentError(std::string("bro\x1b[2Jken")); });
    parent->addEventListener("e", record("parent"));
    auto event = make<Event>("e", true);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_THROW(stage->__dispatchStack(*event, path), heron::errors::ArgumentError);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Each report, on standard error and escaped as every printed line is: the call stack, then
    // the error's text; once from the listener guard, once from the flow's own.
    size_t first = err.find("\nbro\\u001B[2Jken\n");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_NE(err.find("\nbro\\u001B[2Jken\n", first + 1), std::string::npos) << err;
    EXPECT_NE(err.find("Called from"), std::string::npos);
    EXPECT_TRUE(log.empty());
}

TEST_F(StageFlow, PreventedReportLetsTheFlowGoOn) {
    std::vector<std::string> reported;
    uncaught().addEventListener("uncaughtError", [&](Event& e) {
        auto& u = static_cast<heron::events::UncaughtErrorEvent&>(e);
        auto error = u.error.as<heron::errors::Error>();
        reported.push_back(error ? error->name + ":" + error->toString() : u.error.toString());
        e.preventDefault();
    });
    child->addEventListener("e", [](Event&) { throw heron::errors::ArgumentError(std::string("broken")); });
    child->addEventListener("e", record("child-after"));
    parent->addEventListener("e", record("parent"));
    child->addEventListener("plain", [](Event&) { throw std::runtime_error("plain"); });

    auto event = make<Event>("e", true);
    testing::internal::CaptureStdout();
    stage->__dispatchStack(*event, path);
    auto other = make<Event>("plain");
    EXPECT_TRUE(stage->__dispatchTarget(*child, *other));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(log, (std::vector<std::string>{"child-after:e:2", "parent:e:3"}));
    EXPECT_EQ(reported, (std::vector<std::string>{"ArgumentError:broken", "plain"}));
}

TEST_F(StageFlow, WithoutGuardErrorsPassStraightThrough) {
    uncaught().__enabled = false;
    child->addEventListener("e", [](Event&) { throw std::runtime_error("raw"); });
    auto event = make<Event>("e");
    testing::internal::CaptureStdout();
    EXPECT_THROW(stage->__dispatchTarget(*child, *event), std::runtime_error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    uncaught().__enabled = true;
}

}  // namespace
