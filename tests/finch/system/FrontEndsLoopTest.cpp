// The plugin list, the pause-and-step switch and the debug precision, seen through a running game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FinInputs.h"
#include "StageFixture.h"
#include "finch/text/FinInputText.h"
#include "finch/text/FinInputTextManager.h"
#include "finch/FinBasic.h"
#include "finch/FinG.h"
#include "finch/FinCamera.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/FinGame.h"
#include "finch/FinState.h"
#include "finch/input/mouse/FinMouseEventManager.h"
#include "finch/tweens/FinTween.h"
#include "finch/tweens/FinTweenManager.h"
#include "finch/util/FinStringUtil.h"
#include "finch/util/FinTimer.h"
#include "finch/util/FinTimerManager.h"
#include "finch/util/LabelValuePair.h"
#include "heron/Lib.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/display/MovieClip.h"
#include "runtime/ClassInfo.h"

using finch::FinBasic;
using finch::FinG;
using finch::FinGame;
using finch::FinState;
using finch::system::frontEnds::PluginFrontEnd;
using runtime::make;
using runtime::Ref;
using runtime::Value;

namespace {

using Log = std::vector<std::string>;

struct LoggedPlugin : FinBasic {
    LoggedPlugin(std::string name, Log* log) : name(std::move(name)), log(log) {}
    void update(double) override { log->push_back(name + " update"); }
    void draw() override { log->push_back(name + " draw"); }
    std::string name;
    Log* log;
};

struct LoggedState : FinState {
    LoggedState(std::string name, Log* log) : name(std::move(name)), log(log) {}
    void create() override { log->push_back(name + " create"); }
    void update(double elapsed) override {
        log->push_back(name + " update");
        FinState::update(elapsed);
    }
    void draw() override {
        log->push_back(name + " draw");
        FinState::draw();
    }
    void destroy() override {
        log->push_back(name + " destroy");
        FinState::destroy();
    }
    std::string name;
    Log* log;
};

template <class F>
Value maker(F make) {
    return Value(runtime::DynamicFunction([make](runtime::Args) { return Value(make()); }));
}

struct FrontEndLoop : testsupport::StageFixture {
    void SetUp() override {
        StageFixture::SetUp();
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        FinG::updateFramerate = 0;
        FinG::drawFramerate = 0;
        stage->addChild(heron::Lib::get_current());
        clock = 0;
        game = make<FinGame>(0, 0, maker([this] { return make<LoggedState>("A", &log); }), 60, 60, true);
        game->getTimer = [this] { return clock; };
        heron::Lib::get_current()->addChild(game.get());
        log.clear();
    }
    void TearDown() override {
        if (game && game->parent) game->parent->removeChild(game.get());
        game = nullptr;
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        FinG::updateFramerate = 0;
        FinG::drawFramerate = 0;
        FinG::reset();
        FinG::debugger->precision = 3;
        // The game's state switches made a default camera; the camera list outlives the test.
        while (!FinG::cameras->list.empty()) FinG::cameras->remove(FinG::cameras->list.front());
        FinG::camera = nullptr;
        testsupport::dropInputManagers();
        StageFixture::TearDown();
    }
    // One stage frame one update step after the last; answers what it logged.
    Log frameLog() {
        log.clear();
        clock += 17;
        frame(16);
        return log;
    }
    Ref<LoggedPlugin> plugin(const std::string& name) {
        return FinG::plugins->addPlugin(make<LoggedPlugin>(name, &log));
    }

    int32_t clock = 0;
    Ref<FinGame> game;
    Log log;
};

TEST_F(FrontEndLoop, TheManagersComeFirstAndAreTheGlobalOnes) {
    const auto& list = FinG::plugins->list;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->getClass(), &finch::util::FinTimerManager::classInfo());
    EXPECT_EQ(list[1]->getClass(), &finch::tweens::FinTweenManager::classInfo());
    EXPECT_EQ(list[0].get(), finch::util::FinTimer::globalManager.get());
    EXPECT_EQ(list[1].get(), finch::tweens::FinTween::globalManager.get());
    EXPECT_EQ(list[2].get(), finch::input::mouse::FinMouseEvent::globalManager.get());
    EXPECT_EQ(list[3]->getClass(), &finch::text::FinInputTextManager::classInfo());
    EXPECT_EQ(list[3].get(), finch::text::FinInputText::globalManager.get());
    EXPECT_FALSE(FinG::plugins->drawOnTop);
    EXPECT_FALSE(FinG::vcr->paused);
    EXPECT_FALSE(FinG::vcr->stepRequested);
    EXPECT_EQ(FinG::debugger->precision, 3);
}

TEST_F(FrontEndLoop, PluginsRunInListOrderBeforeTheState) {
    Ref<LoggedPlugin> p = plugin("P");
    plugin("Q");
    FinG::plugins->addPlugin(p);  // listed twice: runs twice
    EXPECT_EQ(frameLog(), (Log{"P update", "Q update", "P update", "A update", "P draw", "Q draw", "P draw", "A draw"}));
    FinG::plugins->drawOnTop = true;
    EXPECT_EQ(frameLog(), (Log{"P update", "Q update", "P update", "A update", "A draw", "P draw", "Q draw", "P draw"}));
}

TEST_F(FrontEndLoop, FlagsDecideUpdateAndDraw) {
    struct Case {
        const char* name;
        bool exists, active, visible;
        Log expected;
    };
    const Case cases[] = {
        {"all set", true, true, true, {"P update", "A update", "P draw", "A draw"}},
        {"inactive: drawn, not updated", true, false, true, {"A update", "P draw", "A draw"}},
        {"invisible: updated, not drawn", true, true, false, {"P update", "A update", "A draw"}},
        {"not existing: neither", false, true, true, {"A update", "A draw"}},
    };
    Ref<LoggedPlugin> p = plugin("P");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p->exists = c.exists;
        p->active = c.active;
        p->visible = c.visible;
        EXPECT_EQ(frameLog(), c.expected);
    }
}

TEST_F(FrontEndLoop, APluginAddedDuringTheLoopRunsInTheSameFrame) {
    struct Adding : LoggedPlugin {
        using LoggedPlugin::LoggedPlugin;
        void update(double elapsed) override {
            LoggedPlugin::update(elapsed);
            if (!added) added = FinG::plugins->addPlugin(make<LoggedPlugin>("late", log));
        }
        Ref<LoggedPlugin> added;
    };
    FinG::plugins->addPlugin(make<Adding>("P", &log));
    EXPECT_EQ(frameLog(), (Log{"P update", "late update", "A update", "P draw", "late draw", "A draw"}));
}

TEST_F(FrontEndLoop, NullIsNotListed) {
    const size_t before = FinG::plugins->list.size();
    EXPECT_EQ(FinG::plugins->addPlugin(Ref<FinBasic>()), nullptr);
    const std::vector<Value> nothing{Value()};
    EXPECT_EQ(Value(FinG::plugins).field("addPlugin").call(nothing), Value());
    EXPECT_EQ(FinG::plugins->list.size(), before);
    EXPECT_EQ(frameLog(), (Log{"A update", "A draw"}));
}

TEST_F(FrontEndLoop, RemoveAllByTypeTakesEveryInstanceAndSubclasses) {
    auto& list = FinG::plugins->list;
    const Ref<FinBasic> tweens = list[1];
    plugin("a");
    FinG::plugins->addPlugin(make<finch::util::FinTimerManager>());
    plugin("b");

    EXPECT_FALSE(FinG::plugins->removeAllByType(&finch::FinState::classInfo()));
    EXPECT_FALSE(FinG::plugins->removeAllByType(nullptr));
    EXPECT_EQ(list.size(), 7u) << "nothing of that class: nothing changes";

    EXPECT_TRUE(FinG::plugins->removeAllByType(&finch::util::FinTimerManager::classInfo()));
    ASSERT_EQ(list.size(), 5u) << "both timer managers went";
    EXPECT_EQ(list[0], tweens);
    EXPECT_EQ(frameLog(), (Log{"a update", "b update", "A update", "a draw", "b draw", "A draw"}));

    // By name, with the base class: the managers and the unregistered test plugins all are FinBasic.
    const std::vector<Value> basic{Value(&FinBasic::classInfo())};
    EXPECT_TRUE(Value(FinG::plugins).field("removeAllByType").call(basic).toBool());
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(frameLog(), (Log{"A update", "A draw"}));
}

TEST_F(FrontEndLoop, APausedLoopRunsOnAStepOrAPendingSwitch) {
    FinG::vcr->paused = true;
    EXPECT_EQ(frameLog(), Log{}) << "paused: no step, no draw";
    const double accumulator = game->_accumulator;
    EXPECT_EQ(frameLog(), Log{});
    EXPECT_EQ(game->_accumulator, accumulator) << "skipped frames owe nothing";

    FinG::vcr->stepRequested = true;
    EXPECT_EQ(frameLog(), (Log{"A update", "A draw"}));
    EXPECT_FALSE(FinG::vcr->stepRequested);
    EXPECT_EQ(frameLog(), Log{}) << "one step only";

    FinG::switchState(maker([this] { return make<LoggedState>("B", &log); }));
    EXPECT_EQ(frameLog(), (Log{"A destroy", "B create", "B update", "B draw"}));
    EXPECT_EQ(frameLog(), Log{});

    FinG::vcr->paused = false;
    EXPECT_EQ(frameLog(), (Log{"B update", "B draw"}));
}

TEST_F(FrontEndLoop, PluginsSurviveAStateSwitch) {
    plugin("P");
    FinG::switchState(maker([this] { return make<LoggedState>("B", &log); }));
    EXPECT_EQ(frameLog(), (Log{"A destroy", "B create", "P update", "B update", "P draw", "B draw"}));
}

TEST_F(FrontEndLoop, DebugStringsUseTheDebuggerPrecision) {
    auto pair = [](double v) {
        Ref<finch::util::LabelValuePair> p = finch::util::LabelValuePair::_pool->get();
        p->label = "x";
        p->value = Value(v);
        return p;
    };
    struct Case {
        int32_t precision;
        const char* expected;
    };
    for (const Case& c : {Case{3, "(x: 1.235)"}, Case{1, "(x: 1.2)"}, Case{0, "(x: 1)"}}) {
        SCOPED_TRACE(c.precision);
        Value(FinG::debugger).setField("precision", Value(c.precision));
        EXPECT_EQ(finch::util::FinStringUtil::getDebugString({pair(1.23456)}), c.expected);
    }
}

TEST(FrontEndClasses, MadeAndReadByName) {
    struct Case {
        const char* name;
        const char* field;
        Value initial;
    };
    const Case cases[] = {
        {"finch.system.frontEnds.VCRFrontEnd", "paused", Value(false)},
        {"finch.system.frontEnds.VCRFrontEnd", "stepRequested", Value(false)},
        {"finch.system.frontEnds.DebuggerFrontEnd", "precision", Value(3)},
        {"finch.system.frontEnds.PluginFrontEnd", "drawOnTop", Value(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const runtime::ClassInfo* info = runtime::ClassInfo::forName(c.name);
        ASSERT_NE(info, nullptr);
        Value made(info->create());
        EXPECT_EQ(made.field(c.field), c.initial);
    }
    EXPECT_NE(runtime::ClassInfo::forName("finch.FinG")->getStatic("debugger").asObject(), nullptr);
}

}  // namespace
