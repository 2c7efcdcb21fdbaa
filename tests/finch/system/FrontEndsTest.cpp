#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "finch/FinG.h"
#include "finch/input/IFinInputManager.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/system/frontEnds/InputFrontEnd.h"
#include "finch/system/frontEnds/LogFrontEnd.h"
#include "finch/system/frontEnds/SignalFrontEnd.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace frontends_test {

using Calls = std::vector<std::string>;

// An input manager that records its calls as "name:call".
class Pad : public runtime::Object, public finch::input::IFinInputManager {
    RUNTIME_CLASS(Pad);

    Pad(std::string name = "pad", Calls* calls = nullptr) : name(std::move(name)), calls(calls) {}
    void destroy() override { note("destroy"); }
    void reset() override {
        note("reset");
        if (onReset) onReset();
    }
    void update() override { note("update"); }
    void onFocus() override { note("onFocus"); }
    void onFocusLost() override { note("onFocusLost"); }
    void note(const char* call) {
        if (calls) calls->push_back(name + ":" + call);
    }

    std::string name;
    Calls* calls;
    std::function<void()> onReset;
};

class Mouse : public Pad {
    RUNTIME_CLASS(Mouse);
    using Pad::Pad;
};

}  // namespace frontends_test

RUNTIME_REGISTER_CLASS(frontends_test::Pad, "tests.finch.system.Pad", runtime::Object) {}
RUNTIME_REGISTER_CLASS(frontends_test::Mouse, "tests.finch.system.Mouse", frontends_test::Pad) {}

namespace {

using finch::FinG;
using finch::system::debug::log::LogStyle;
using finch::system::frontEnds::InputFrontEnd;
using frontends_test::Calls;
using frontends_test::Mouse;
using frontends_test::Pad;
using runtime::make;
using runtime::Ref;
using runtime::Value;

std::vector<std::string> names(const InputFrontEnd& inputs) {
    std::vector<std::string> out;
    for (const auto& entry : inputs.list) out.push_back(static_cast<Pad*>(entry.manager)->name);
    return out;
}

TEST(InputFrontEnd, RegistersByIdentityByClassAndReplacesInPlace) {
    Calls calls;
    InputFrontEnd inputs;
    auto keys = make<Pad>("keys", &calls);
    auto mouse = make<Mouse>("mouse", &calls);
    auto pads = make<Pad>("pads", &calls);
    EXPECT_EQ(inputs.addInput(keys), keys.get());
    EXPECT_EQ(inputs.addInput(keys), keys.get());
    EXPECT_EQ(inputs.addUniqueType(mouse), mouse.get());
    EXPECT_EQ(inputs.addInput(pads), pads.get());
    EXPECT_EQ(names(inputs), (std::vector<std::string>{"keys", "mouse", "pads"}));

    // A second mouse comes back although the first one stays listed.
    auto second = make<Mouse>("second", &calls);
    EXPECT_EQ(inputs.addUniqueType(second), second.get());
    EXPECT_EQ(names(inputs), (std::vector<std::string>{"keys", "mouse", "pads"}));

    // Replacing destroys the old one first, keeps the index and the others' order.
    EXPECT_EQ(inputs.replace<Pad>(mouse.get(), second, true), second.get());
    EXPECT_EQ(names(inputs), (std::vector<std::string>{"keys", "second", "pads"}));
    EXPECT_EQ(calls, (Calls{"mouse:destroy"}));
    // Not listed: null, nothing destroyed.
    EXPECT_EQ(inputs.replace<Pad>(mouse.get(), make<Pad>("other", &calls), true), nullptr);
    EXPECT_EQ(calls, (Calls{"mouse:destroy"}));

    EXPECT_THROW(inputs.addInput(Ref<Pad>()), runtime::Exception);
    EXPECT_THROW(inputs.addUniqueType(Ref<Pad>()), runtime::Exception);
    EXPECT_THROW(inputs.replace<Pad>(keys.get(), Ref<Pad>()), runtime::Exception);
    EXPECT_EQ(inputs.list.size(), 3u);
}

TEST(InputFrontEnd, CallsReachTheManagersInListOrder) {
    Calls calls;
    InputFrontEnd inputs;
    inputs.addInput(make<Pad>("a", &calls));
    inputs.addInput(make<Pad>("b", &calls));
    inputs.update();
    inputs.onFocusLost();
    inputs.onFocus();
    inputs.onStateSwitch();
    EXPECT_EQ(calls, (Calls{"a:update", "b:update", "a:onFocusLost", "b:onFocusLost", "a:onFocus", "b:onFocus",
                            "a:reset", "b:reset"}));
    calls.clear();
    inputs.resetOnStateSwitch = false;
    inputs.onStateSwitch();
    EXPECT_TRUE(calls.empty());
    inputs.reset();
    EXPECT_EQ(calls, (Calls{"a:reset", "b:reset"}));
}

TEST(InputFrontEnd, ByNameRefusesWhatIsNotAnInputManager) {
    Value inputs(make<InputFrontEnd>());
    auto pad = make<Pad>("pad");
    EXPECT_EQ(inputs.field("addInput").call(std::vector<Value>{Value(pad)}), Value(pad));
    EXPECT_EQ(inputs.field("list").asArray()->items.size(), 1u);
    EXPECT_THROW(inputs.field("addInput").call(std::vector<Value>{Value(make<LogStyle>())}), runtime::Exception);
    EXPECT_THROW(inputs.field("addInput").call(std::vector<Value>{Value()}), runtime::Exception);
    EXPECT_TRUE(inputs.field("replace").call(std::vector<Value>{Value(make<Pad>()), Value(pad)}).isNull());
}

TEST(LogStyle, StaticStylesAndDefaults) {
    struct Row {
        Ref<LogStyle> style;
        const char* prefix;
        const char* color;
        std::optional<std::string> sound;
        bool console;
    };
    const Row rows[] = {{LogStyle::NORMAL, "", "FFFFFF", std::nullopt, false},
                        {LogStyle::WARNING, "[WARNING] ", "D9F85C", "finch/sounds/beep", true},
                        {LogStyle::ERROR, "[ERROR] ", "FF8888", "finch/sounds/beep", true},
                        {LogStyle::NOTICE, "[NOTICE] ", "5CF878", std::nullopt, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.prefix);
        EXPECT_EQ(row.style->prefix, row.prefix);
        EXPECT_EQ(row.style->color, row.color);
        EXPECT_EQ(row.style->size, 12);
        EXPECT_FALSE(row.style->bold || row.style->italic || row.style->underlined || row.style->throwException);
        EXPECT_EQ(row.style->errorSound, row.sound);
        EXPECT_EQ(row.style->openConsole, row.console);
        EXPECT_FALSE(row.style->callbackFunction);
        ASSERT_TRUE(row.style->onLog);
    }
    // By name, with nulls taking the defaults.
    const runtime::ClassInfo* styleClass = runtime::ClassInfo::forName("finch.system.debug.log.LogStyle");
    ASSERT_NE(styleClass, nullptr);
    Value made(styleClass->create(std::vector<Value>{Value(), Value(), Value()}));
    EXPECT_EQ(made.field("prefix").toString(), "");
    EXPECT_EQ(made.field("color").toString(), "FFFFFF");
    EXPECT_EQ(made.field("size").toInt32(), 12);
}

TEST(LogStyle, LogStringsEscapeMarkupAndJoinWithSpaces) {
    LogStyle x("X ");
    struct Row {
        std::vector<Value> data;
        const char* text;
    };
    const Row rows[] = {{{}, "X "},
                        {{Value(1), Value(), Value("<b>")}, "X 1 null &lt;b&gt;"},
                        {{Value("a & \"b\"")}, "X a &amp; \"b\""},
                        {{Value(0.5), Value(true), Value::array({Value(1), Value("<")})}, "X 0.5 true [1,&lt;]"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(x.toLogString(row.data), row.text);
    }
}

TEST(LogFrontEnd, EntriesReachTheStylesListenersAndThrowingStylesThrow) {
    finch::system::frontEnds::LogFrontEnd log;
    {
        testsupport::LogCapture normal(LogStyle::NORMAL);
        log.advanced(Value("<plain>"), nullptr, false, wren::utils::PosInfos("game.Ai", "think"));
        EXPECT_EQ(normal.texts, (std::vector<std::string>{"<plain>"}));
        EXPECT_EQ(normal.places, (std::vector<std::string>{"game.Ai.think"}));
    }
    {
        // Fire-once changes nothing: both reach the listeners.
        testsupport::LogCapture warnings;
        log.advanced(Value("twice"), LogStyle::WARNING.get(), true, wren::utils::PosInfos("a.B", "c"));
        log.advanced(Value("twice"), LogStyle::WARNING.get(), true, wren::utils::PosInfos("a.B", "c"));
        EXPECT_EQ(warnings.texts, (std::vector<std::string>{"twice", "twice"}));
    }
    auto throwing = make<LogStyle>("X ", std::nullopt, 12, false, false, false, std::nullopt, false, nullptr, nullptr, true);
    testsupport::LogCapture heard(throwing);
    const Value data = Value::array({Value(1), Value(), Value("<b>")});
    try {
        log.advanced(data, throwing.get(), false, wren::utils::PosInfos("a.B", "c"));
        ADD_FAILURE() << "no exception";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.message(), "X 1 null &lt;b&gt;");
    }
    // The listeners heard the data as given, before the throw.
    EXPECT_EQ(heard.texts, (std::vector<std::string>{"[1,null,<b>]"}));
}

// Warnings and errors reach standard error as well as their listeners, unescaped, with the
// caller's class; plain entries and notices stay with their listeners.
TEST(LogFrontEnd, WarningsAndErrorsReachStandardError) {
    finch::system::frontEnds::LogFrontEnd log;
    struct Case {
        Ref<LogStyle> style;
        const char* line;
    };
    const Case cases[] = {
        {LogStyle::WARNING, "[play.PlayState] WARNING: <a> 1 null\n"},
        {LogStyle::ERROR, "[play.PlayState] ERROR: <a> 1 null\n"},
        {LogStyle::NOTICE, ""},
        {LogStyle::NORMAL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style->prefix);
        testsupport::LogCapture heard(c.style);
        testing::internal::CaptureStderr();
        log.advanced(Value::array({Value("<a>"), Value(1), Value()}), c.style.get(), false,
                     wren::utils::PosInfos("play.PlayState", "create"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(heard.texts.size(), 1u);
    }
}

TEST(LogFrontEnd, PositionRecordAndByName) {
    const wren::utils::PosInfos here("finch.FinG", "reset", "finch/FinG.cpp", 42);
    const Value record = finch::system::frontEnds::LogFrontEnd::positionRecord(here);
    EXPECT_EQ(record.toString(), "{ fileName : finch/FinG.cpp, lineNumber : 42, className : finch.FinG, methodName : reset }");

    testsupport::LogCapture notices(LogStyle::NOTICE);
    Value(FinG::log).field("advanced").call(std::vector<Value>{Value("moves"), Value(LogStyle::NOTICE), Value(false), record});
    EXPECT_EQ(notices.places, (std::vector<std::string>{"finch.FinG.reset"}));
}

TEST(FinG, FrontEndsAreStaticsReachableByName) {
    const Value g(&FinG::classInfo());
    EXPECT_EQ(g.field("signals").asObject().get(), FinG::signals.get());
    EXPECT_EQ(g.field("inputs").asObject().get(), FinG::inputs.get());
    EXPECT_EQ(g.field("log").asObject().get(), FinG::log.get());
    const std::vector<std::string> expected{"preStateSwitch", "postStateSwitch", "preStateCreate", "gameResized",
                                            "preGameReset",   "postGameReset",   "preGameStart",   "postGameStart",
                                            "preUpdate",      "postUpdate",      "preDraw",        "postDraw",
                                            "focusGained",    "focusLost"};
    EXPECT_EQ(Value(FinG::signals).fieldNames(), expected);
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Value(FinG::signals).field(name).isObject());
    }
}

// A game reset empties the input managers while the ended game's timing still stands: what they
// release on reset belongs to that game. The timing defaults come after.
TEST(FinG, ResetEmptiesTheInputsBeforeItRestoresTheTiming) {
    auto pad = make<Pad>("pad");
    double scaleSeen = 0;
    double elapsedSeen = 0;
    pad->onReset = [&] {
        scaleSeen = FinG::timeScale;
        elapsedSeen = FinG::elapsed;
    };
    FinG::inputs->addInput(pad);
    FinG::timeScale = 0.25;
    FinG::elapsed = 0.5;
    FinG::reset();
    auto& list = FinG::inputs->list;
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const auto& entry) { return entry.object.get() == pad.get(); }),
        list.end());
    EXPECT_EQ(scaleSeen, 0.25);
    EXPECT_EQ(elapsedSeen, 0.5);
    EXPECT_EQ(FinG::timeScale, 1);
    EXPECT_EQ(FinG::elapsed, 0);
}

}  // namespace
