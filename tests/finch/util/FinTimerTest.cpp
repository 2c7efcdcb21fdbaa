#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "EndsWithin.h"
#include "finch/FinG.h"
#include "finch/tweens/FinTween.h"
#include "finch/tweens/FinTweenManager.h"
#include "finch/util/FinTimer.h"
#include "finch/util/FinTimerManager.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::util::FinTimer;
using finch::util::FinTimerManager;
using runtime::Ref;

struct TimerFixture : ::testing::Test {
    Ref<FinTimerManager> manager = runtime::make<FinTimerManager>();
    std::vector<std::string> log;

    Ref<FinTimer> timer() { return runtime::make<FinTimer>(manager); }
    FinTimer::Callback logger(std::string name) {
        return [this, name](Ref<FinTimer> t) {
            log.push_back(name + "@" + std::to_string(t->_loopsCounter) + (t->finished ? "f" : "") + (t->_inManager ? "" : "-"));
        };
    }
};

TEST_F(TimerFixture, LoopsAtTheStepsThatGatherTheirTime) {
    struct Case {
        const char* name;
        double time;
        int32_t loops;
        std::vector<double> steps;
        std::vector<std::string> expected;  // per step: the callbacks of that step
    };
    const Case cases[] = {
        {"start(0.5, f, 3) in quarter seconds", 0.5, 3, {0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25},
         {"", "f@1", "", "f@2", "", "f@3f-", ""}},
        {"negative values count as their absolute values", -0.5, -2, {0.5, 0.5, 0.5}, {"f@1", "f@2f-", ""}},
        {"0.35 s at 0.1 without end: 3 loops, one call", 0.1, 0, {0.35, 0.06}, {"f@3", "f@4"}},
        {"length 0 with 2 loops completes both in one update", 0, 2, {0.01, 0.01}, {"f@2f-", ""}},
        {"length 0 without end runs one loop per update", 0, 0, {0.01, 0.01}, {"f@1", "f@2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->clear();
        auto t = timer();
        t->start(c.time, logger("f"), c.loops);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            log.clear();
            testsupport::endsWithin(std::chrono::seconds(10), "the update", [&] { manager->update(c.steps[i]); });
            std::string joined;
            for (const std::string& entry : log) joined += entry;
            EXPECT_EQ(joined, c.expected[i]) << "step " << i;
        }
    }
}

TEST_F(TimerFixture, DefaultsAndLeftoverTime) {
    auto t = timer();
    t->start();
    EXPECT_EQ(t->time, 1.0);
    EXPECT_EQ(t->loops, 1);
    auto endless = timer();
    endless->start(0.1, nullptr, 0);
    manager->update(0.35);
    EXPECT_EQ(endless->_loopsCounter, 3);
    EXPECT_NEAR(endless->_timeCounter, 0.05, 1e-12);
}

TEST_F(TimerFixture, CallbacksRunAfterEveryTimerAdvancedInListOrder) {
    auto a = timer();
    auto b = timer();
    a->start(0.1, [&](Ref<FinTimer>) { log.push_back("a sees b at " + std::to_string(b->_loopsCounter)); });
    b->start(0.1, logger("b"));
    manager->update(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a sees b at 1", "b@1f-"}));
}

TEST_F(TimerFixture, ACallbackMayStartItsTimerAgain) {
    auto t = timer();
    int calls = 0;
    // A closure too large to sit inside the function object, so that replacing it while it runs
    // would free it.
    std::array<double, 8> ballast{};
    t->start(0.5, [&calls, ballast](Ref<FinTimer> self) {
        if (++calls == 1) self->start(0.25, [&calls, ballast](Ref<FinTimer>) { calls += 10 + static_cast<int>(ballast[0]); }, 1);
        EXPECT_EQ(ballast[7], 0.0);
    });
    manager->update(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(t->_inManager);
    ASSERT_EQ(manager->_timers.size(), 1u);
    manager->update(0.25);
    EXPECT_EQ(calls, 11);
    EXPECT_TRUE(manager->_timers.empty());
}

TEST_F(TimerFixture, RemovalMovesTheLastIntoTheGap) {
    auto a = timer(), b = timer(), c = timer();
    for (auto& t : {a, b, c}) t->start(10);
    a->cancel();
    EXPECT_EQ(manager->_timers, (std::vector<Ref<FinTimer>>{c, b}));
    EXPECT_TRUE(a->finished);
    EXPECT_FALSE(a->active);
    manager->remove(a.get());  // no longer listed: nothing happens
    EXPECT_EQ(manager->_timers.size(), 2u);
}

TEST_F(TimerFixture, ClearTakesTheTimersOutSoThatARestartRunsAgain) {
    auto t = timer();
    t->start(0.5, logger("f"));
    manager->clear();
    EXPECT_TRUE(manager->_timers.empty());
    EXPECT_FALSE(t->_inManager);
    manager->update(1);
    EXPECT_TRUE(log.empty()) << "a cleared timer calls nothing";
    t->start(0.5, logger("f"));
    manager->update(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"f@1f-"}));
}

TEST_F(TimerFixture, EveryLiveManagerEmptiesOnTheStateSwitch) {
    using finch::tweens::FinTween;
    using finch::tweens::FinTweenManager;
    auto tweens = runtime::make<FinTweenManager>();
    auto listed = tweens->add(runtime::make<FinTween>(nullptr, tweens), true);
    auto destroyed = runtime::make<FinTimerManager>();
    destroyed->destroy();
    (void)runtime::make<FinTimerManager>();  // dropped without destroy: must not be reached
    timer()->start(0.5);
    runtime::make<FinTimer>(destroyed)->start(0.5);

    finch::FinG::signals->preStateSwitch->dispatch0();
    EXPECT_TRUE(manager->_timers.empty());
    EXPECT_TRUE(tweens->_tweens.empty());
    EXPECT_FALSE(listed->active);
    EXPECT_EQ(destroyed->_timers.size(), 1u) << "a destroyed manager no longer listens";
    tweens->destroy();
}

TEST_F(TimerFixture, IdleAndPausedTimersDoNotCount) {
    auto idle = timer();
    manager->update(5);
    EXPECT_EQ(idle->_timeCounter, 0);
    auto t = timer();
    t->start(1, logger("f"));
    t->active = false;
    manager->update(2);
    EXPECT_EQ(t->_timeCounter, 0);
    t->active = true;
    manager->update(1);
    EXPECT_EQ(log, (std::vector<std::string>{"f@1f-"}));
    auto noManager = runtime::make<FinTimer>();
    noManager->start(0.1);
    EXPECT_FALSE(noManager->_inManager) << "without a global manager nothing advances it";
}

TEST_F(TimerFixture, ByNameThroughTheRegistry) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.util.FinTimer");
    ASSERT_NE(info, nullptr);
    const runtime::Value made[] = {runtime::Value(manager)};
    runtime::Value t(info->create(made));
    int calls = 0;
    runtime::Value callback(runtime::DynamicFunction([&calls](runtime::Args a) {
        EXPECT_TRUE(a[0].field("finished").toBool());
        ++calls;
        return runtime::Value();
    }));
    const runtime::Value args[] = {runtime::Value(0.5), callback};
    EXPECT_EQ(t.field("start").call(args), t);
    EXPECT_EQ(t.field("loops"), runtime::Value(1));
    EXPECT_EQ(runtime::Value(manager).field("_timers").asArray()->items.size(), 1u);
    manager->update(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.fieldNames().front(), "manager");
}

}  // namespace
