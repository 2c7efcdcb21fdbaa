#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finch/tweens/FinTween.h"
#include "finch/tweens/FinTweenManager.h"
#include "finch/tweens/misc/VarTween.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::tweens::FinTween;
using finch::tweens::FinTweenManager;
using runtime::Ref;
using runtime::Value;

// A tween whose callbacks write "S", "U" and "C" with the scale into one log.
struct TweenFixture : ::testing::Test {
    Ref<FinTweenManager> manager = runtime::make<FinTweenManager>();
    std::string log;

    Ref<runtime::DynamicObject> options(int32_t type = 0, double startDelay = 0, double loopDelay = 0) {
        auto o = runtime::make<runtime::DynamicObject>();
        if (type) o->set("type", Value(type));
        if (startDelay) o->set("startDelay", Value(startDelay));
        if (loopDelay) o->set("loopDelay", Value(loopDelay));
        auto note = [this](const char* what) {
            return Value(runtime::toValue(FinTween::Callback([this, what](Ref<FinTween> t) {
                char text[32];
                std::snprintf(text, sizeof text, "%s%g ", what, t->scale);
                log += text;
            })));
        };
        o->set("onStart", note("S"));
        o->set("onUpdate", note("U"));
        o->set("onComplete", note("C"));
        return o;
    }
    Ref<FinTween> tween(double duration, const Ref<runtime::DynamicObject>& o) {
        auto t = runtime::make<FinTween>(o, manager);
        t->duration = duration;
        manager->add(t, true);
        return t;
    }
    // One log line per step.
    std::vector<std::string> steps(int n, double elapsed) {
        std::vector<std::string> lines;
        for (int i = 0; i < n; ++i) {
            log.clear();
            manager->update(elapsed);
            if (!log.empty()) log.pop_back();
            lines.push_back(log);
        }
        return lines;
    }
};

using Lines = std::vector<std::string>;

TEST_F(TweenFixture, RunTables) {
    struct Case {
        const char* name;
        int32_t type;
        double startDelay, loopDelay, duration, step;
        int n;
        Lines expected;
    };
    const Case cases[] = {
        {"1 s in quarter seconds", 0, 0, 0, 1, 0.25, 5, {"S0.25 U0.25", "U0.5", "U0.75", "C1", ""}},
        {"start delay 0.5: onStart only once the delay is exceeded", 0, 0.5, 0, 1, 0.25, 7,
         {"", "U0", "S0.25 U0.25", "U0.5", "U0.75", "C1", ""}},
        {"type 16 keeps and runs backwards", 16, 0, 0, 1, 0.5, 3, {"S0.5 U0.5", "C0", ""}},
        {"alternate flips at every end", FinTween::TYPE_ALTERNATE, 0, 0, 1, 0.5, 5,
         {"S0.5 U0.5", "C1", "S0.5 U0.5", "C0", "S0.5 U0.5"}},
        {"repeat waits its loop delay before each later run", FinTween::TYPE_REPEAT, 0, 1, 1, 0.5, 7,
         {"S0.5 U0.5", "C1", "", "U0", "S0.5 U0.5", "C1", ""}},
        {"a step past the end does not shorten the next run", FinTween::TYPE_REPEAT, 0, 0, 1, 1.5, 3, {"S1.5 C1", "S1.5 C1", "S1.5 C1"}},
        {"a base other than 1, 2, 4, 8 finishes again at every update", 3, 0, 0, 1, 1, 3, {"S1 C1", "C1", "C1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->clear();
        auto t = tween(c.duration, options(c.type, c.startDelay, c.loopDelay));
        EXPECT_EQ(steps(c.n, c.step), c.expected);
    }
}

TEST_F(TweenFixture, DiscardKeepAndAlternateBookkeeping) {
    auto discard = tween(1, options());
    steps(1, 1);
    EXPECT_TRUE(manager->_tweens.empty());
    EXPECT_TRUE(discard->onComplete.isNull());
    EXPECT_EQ(discard->manager, nullptr);

    auto keep = tween(1, options(FinTween::TYPE_KEEP));
    steps(2, 1);
    EXPECT_EQ(manager->_tweens.size(), 1u);
    EXPECT_FALSE(keep->active);
    EXPECT_TRUE(keep->finished);
    manager->clear();

    auto alternate = tween(1, options(FinTween::TYPE_ALTERNATE));
    std::vector<bool> backward;
    for (int i = 0; i < 4; ++i) {
        steps(1, 1);
        backward.push_back(alternate->backward);
    }
    EXPECT_EQ(backward, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(alternate->executions, 4);
}

TEST_F(TweenFixture, OptionsAndDelays) {
    auto o = runtime::make<runtime::DynamicObject>();
    auto t = runtime::make<FinTween>(o, manager);
    EXPECT_EQ(o->get("type"), Value(8)) << "written back into the caller's record";
    EXPECT_EQ(t->type, 8);
    auto reversed = runtime::make<FinTween>(options(16), manager);
    EXPECT_EQ(reversed->type, 17);
    EXPECT_TRUE(reversed->backward);
    auto delays = runtime::make<FinTween>(options(0, -2, -3), manager);
    EXPECT_EQ(delays->startDelay, 2);
    EXPECT_EQ(delays->loopDelay, 3);
    EXPECT_EQ(delays->_delayToUse, 2);

    // A longer loop delay set during a later run keeps what already ran and adds the difference.
    auto repeat = tween(1, options(FinTween::TYPE_REPEAT, 0, 1));
    steps(1, 1);
    steps(1, 1.25);  // 0.25 s into the second run
    repeat->set_loopDelay(3);
    EXPECT_EQ(repeat->_delayToUse, 3);
    EXPECT_DOUBLE_EQ(repeat->_secondsSinceStart, 0.25 + 2);
}

TEST_F(TweenFixture, RestartWhileInactiveWaitsForActivation) {
    auto t = tween(1, options(FinTween::TYPE_KEEP));
    steps(1, 0.5);
    t->set_active(false);
    t->restart();
    EXPECT_TRUE(t->_waitingForRestart);
    EXPECT_EQ(t->_secondsSinceStart, 0.5);
    t->set_active(true);
    EXPECT_FALSE(t->_waitingForRestart);
    EXPECT_EQ(t->_secondsSinceStart, 0);
    auto zero = tween(0, options());
    EXPECT_FALSE(zero->active) << "a duration of 0 never runs";
}

TEST_F(TweenFixture, ManagerListRules) {
    auto a = tween(5, options()), b = tween(5, options()), c = tween(5, options());
    manager->remove(b);
    EXPECT_EQ(manager->_tweens, (std::vector<Ref<FinTween>>{a, c}));
    EXPECT_FALSE(b->active);
    EXPECT_TRUE(b->onStart.isNull());
    manager->remove(a, false);
    EXPECT_EQ(manager->_tweens, (std::vector<Ref<FinTween>>{c}));
    EXPECT_FALSE(a->onStart.isNull());
    manager->add(c);
    steps(1, 1);
    EXPECT_EQ(c->_secondsSinceStart, 2) << "listed twice, advanced twice";
    EXPECT_EQ(manager->add(Ref<FinTween>()), nullptr);
    EXPECT_EQ(manager->remove(Ref<FinTween>()), nullptr);

    manager->clear();
    EXPECT_TRUE(manager->_tweens.empty());
    EXPECT_EQ(steps(1, 10), (Lines{""})) << "no cleared tween calls back";
    EXPECT_TRUE(c->onComplete.isNull());
}

// The manager takes a discarded property tween again only once nothing else holds it, and the
// tween then runs as a new one of its new options would: no delay, callback or count of the old.
TEST_F(TweenFixture, ADiscardedPropertyTweenComesBackAsNewOnlyWhenNothingHoldsIt) {
    auto record = runtime::make<runtime::DynamicObject>();
    record->set("x", Value(0));
    const auto to = [](double x) {
        auto values = runtime::make<runtime::DynamicObject>();
        values->set("x", Value(x));
        return Value(values);
    };
    Ref<finch::tweens::misc::VarTween> first = manager->tween(Value(record), to(10), 1, options(0, 0.5, 0.25));
    steps(3, 1);
    ASSERT_TRUE(manager->_tweens.empty()) << "discarded";
    const FinTween* spent = first.get();
    auto held = manager->tween(Value(record), to(4), 1);
    EXPECT_NE(held.get(), spent) << "still held by the caller";
    manager->remove(held);

    first = nullptr;
    auto again = manager->tween(Value(record), to(20), 2);
    EXPECT_EQ(again.get(), spent);
    EXPECT_EQ(again->type, FinTween::TYPE_DISCARD);
    EXPECT_EQ(again->startDelay, 0);
    EXPECT_EQ(again->loopDelay, 0);
    EXPECT_EQ(again->executions, 0);
    EXPECT_TRUE(again->onStart.isNull() && again->onUpdate.isNull() && again->onComplete.isNull());
    EXPECT_TRUE(again->active);
    EXPECT_EQ(manager->_tweens, (std::vector<Ref<FinTween>>{again}));
    ASSERT_TRUE(again->_propertyInfos);
    EXPECT_EQ(again->_propertyInfos->size(), 1u);
    EXPECT_EQ(steps(1, 1), (Lines{""}));
    EXPECT_DOUBLE_EQ(record->get("x").toFloat(), 15) << "half way from where the first left it to 20";
}

TEST_F(TweenFixture, CallbacksMayDestroyTheirTween) {
    auto o = options();
    o->set("onUpdate", runtime::toValue(FinTween::Callback([](Ref<FinTween> t) { t->destroy(); })));
    auto destroyed = tween(1, o);
    auto p = options();
    p->set("onComplete", runtime::toValue(FinTween::Callback([this](Ref<FinTween> t) { manager->remove(t); })));
    auto removed = tween(0.5, p);
    steps(1, 0.5);
    EXPECT_TRUE(destroyed->onUpdate.isNull());
    EXPECT_EQ(manager->_tweens, (std::vector<Ref<FinTween>>{destroyed}));
    EXPECT_TRUE(removed->onComplete.isNull());
}

TEST_F(TweenFixture, AChainRunsOneTweenAfterAnother) {
    auto first = tween(1, options());
    auto second = runtime::make<FinTween>(options(), manager);
    second->duration = 1;
    auto third = runtime::make<FinTween>(options(), manager);
    third->duration = 1;
    first->setChain(std::vector<Ref<FinTween>>{second});
    first->setChain(std::vector<Ref<FinTween>>{third});
    ASSERT_EQ(first->_chainedTweens->size(), 2u);
    steps(1, 1);
    EXPECT_EQ(manager->_tweens, (std::vector<Ref<FinTween>>{second}));
    EXPECT_TRUE(second->active);
    EXPECT_EQ(second->_chainedTweens, (std::optional<std::vector<Ref<FinTween>>>{{third}}));
    steps(1, 1);
    EXPECT_EQ(manager->_tweens, (std::vector<Ref<FinTween>>{third}));
    steps(1, 1);
    EXPECT_TRUE(manager->_tweens.empty());
    EXPECT_EQ(third->executions, 1);
}

TEST_F(TweenFixture, ByNameThroughTheRegistry) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.tweens.FinTween");
    ASSERT_NE(info, nullptr);
    Value o = Value::object();
    const Value args[] = {o, Value(manager)};
    Value t(info->create(args));
    EXPECT_EQ(o.field("type"), Value(8));
    t.setProperty("type", Value(16));
    EXPECT_EQ(t.field("type"), Value(17));
    EXPECT_TRUE(t.field("backward").toBool());
    t.setProperty("startDelay", Value(-1.5));
    EXPECT_EQ(t.field("startDelay"), Value(1.5));
    const runtime::ClassInfo* ease = runtime::ClassInfo::forName("finch.tweens.FinEase");
    t.setField("ease", ease->getStatic("quadIn"));
    t.setField("duration", Value(1.0));
    t.setProperty("startDelay", Value(0));
    t.field("start").call();
    const Value half[] = {Value(0.5)};
    t.field("update").call(half);
    EXPECT_EQ(t.field("scale"), Value(0.75)) << "eased, then reversed";
}

}  // namespace
