// The input text manager: it listens to the window and the stage only while input texts are
// registered, turns the window's key presses and the stage's typed text into typing actions for
// the focus (the key table, both layouts), and moves the focus between texts in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FinInputTextFixture.h"
#include "finch/text/TypingAction.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::text::FinInputText;
using finch::text::FinInputTextManager;
using finch::text::IFinInputText;
using finch::text::TypingAction;
using runtime::make;
using runtime::Ref;
using runtime::Value;

// An input text that only records what the manager asks of it.
struct RecordingText : runtime::Object, IFinInputText {
    void startFocus() override { log.push_back("start"); }
    void endFocus() override { log.push_back("end"); }
    void dispatchTypingAction(const TypingAction& action) override { log.push_back(Value(action).toString()); }
    [[nodiscard]] bool get_editable() const override { return editable; }
    std::string taken() {
        std::string out;
        for (const std::string& e : log) out += (out.empty() ? "" : " ") + e;
        log.clear();
        return out;
    }
    std::vector<std::string> log;
    bool editable = true;
};

struct InputTextManager : testsupport::FinInputTextFixture {
    [[nodiscard]] bool keyListenerAttached() const {
        const auto& priorities = window->onKeyDown->__priorities;
        return std::find(priorities.begin(), priorities.end(), 1000) != priorities.end();
    }
};

TEST_F(InputTextManager, ListensExactlyWhileTextsAreRegistered) {
    ASSERT_TRUE(manager);
    EXPECT_FALSE(keyListenerAttached()) << "idle: nothing registered";
    EXPECT_FALSE(stage->hasEventListener("textInput"));

    auto a = make<RecordingText>();
    auto b = make<RecordingText>();
    manager->registerInputText(a.get());
    manager->registerInputText(a.get());
    EXPECT_EQ(manager->_registeredInputTexts.size(), 1u) << "registered once";
    EXPECT_TRUE(keyListenerAttached());
    EXPECT_TRUE(stage->hasEventListener("textInput"));
    manager->registerInputText(b.get());
    EXPECT_EQ(std::count(window->onKeyDown->__priorities.begin(), window->onKeyDown->__priorities.end(), 1000), 1)
        << "one listener for any number of texts";
    EXPECT_EQ(window->onKeyDown->__priorities.front(), 1000) << "ahead of the stage's own";

    auto stranger = make<RecordingText>();
    manager->unregisterInputText(stranger.get());
    EXPECT_EQ(manager->_registeredInputTexts.size(), 2u);
    manager->unregisterInputText(a.get());
    EXPECT_TRUE(keyListenerAttached());
    manager->unregisterInputText(b.get());
    EXPECT_FALSE(keyListenerAttached());
    EXPECT_FALSE(stage->hasEventListener("textInput"));

    // Idle again: keys and text reach nothing even with a focus set.
    manager->setFocus(a.get());
    a->log.clear();
    key(BACKSPACE);
    type("x");
    EXPECT_EQ(a->taken(), "");

    // Real input texts register themselves and leave on destroy.
    Ref<FinInputText> text = input(10, 10, 100, "abc");
    EXPECT_EQ(text->manager, manager);
    EXPECT_TRUE(keyListenerAttached());
    text->destroy();
    EXPECT_FALSE(keyListenerAttached());
    EXPECT_TRUE(manager->_registeredInputTexts.empty());
}

TEST_F(InputTextManager, KeyTableForBothLayouts) {
    auto text = make<RecordingText>();
    manager->registerInputText(text.get());
    key(BACKSPACE);
    EXPECT_EQ(text->taken(), "") << "no focus: keys are ignored";
    manager->setFocus(text.get());
    EXPECT_EQ(text->taken(), "start");

    const struct {
        bool mac;
        int32_t code, modifiers;
        const char* sent;
    } cases[] = {
        {false, BACKSPACE, 0, "COMMAND(DELETE_LEFT)"},
        {false, RETURN, 0, "COMMAND(NEW_LINE)"},
        {false, KP_ENTER, 0, "COMMAND(NEW_LINE)"},
        {false, DELETE, SHIFT, "COMMAND(DELETE_RIGHT)"},
        {false, 'a', CTRL, "COMMAND(SELECT_ALL)"},
        {false, 'a', CTRL | SHIFT, "COMMAND(SELECT_ALL)"},
        {false, 'c', 0x80, "COMMAND(COPY)"},
        {false, 'v', CTRL, "COMMAND(PASTE)"},
        {false, 'x', CTRL, "COMMAND(CUT)"},
        {false, 'a', 0, ""},
        {false, 'a', META, ""},
        {false, 'b', CTRL, ""},
        {false, 'z', CTRL, ""},
        {false, TAB, 0, ""},
        {false, ESCAPE, 0, ""},
        {false, HOME, 0, "MOVE_CURSOR(LINE_LEFT,false)"},
        {false, HOME, SHIFT, "MOVE_CURSOR(LINE_LEFT,true)"},
        {false, HOME, CTRL, "MOVE_CURSOR(TOP,false)"},
        {false, END, 0, "MOVE_CURSOR(LINE_RIGHT,false)"},
        {false, END, CTRL | 0x2, "MOVE_CURSOR(BOTTOM,true)"},
        {false, RIGHT, 0, "MOVE_CURSOR(RIGHT,false)"},
        {false, RIGHT, CTRL, "MOVE_CURSOR(LINE_RIGHT,false)"},
        {false, RIGHT, 0x200, "MOVE_CURSOR(WORD_RIGHT,false)"},
        {false, RIGHT, CTRL | ALT, "MOVE_CURSOR(LINE_RIGHT,false)"},
        {false, LEFT, SHIFT, "MOVE_CURSOR(LEFT,true)"},
        {false, LEFT, CTRL | SHIFT, "MOVE_CURSOR(LINE_LEFT,true)"},
        {false, LEFT, ALT, "MOVE_CURSOR(WORD_LEFT,false)"},
        {false, UP, CTRL, "MOVE_CURSOR(UP,false)"},
        {false, DOWN, CTRL, "MOVE_CURSOR(DOWN,false)"},
        {true, 'a', META, "COMMAND(SELECT_ALL)"},
        {true, 'v', 0x800, "COMMAND(PASTE)"},
        {true, 'a', CTRL, ""},
        {true, HOME, META, "MOVE_CURSOR(LINE_LEFT,false)"},
        {true, END, META, "MOVE_CURSOR(LINE_RIGHT,false)"},
        {true, RIGHT, META, "MOVE_CURSOR(LINE_RIGHT,false)"},
        {true, LEFT, CTRL, "MOVE_CURSOR(LEFT,false)"},
        {true, UP, META, "MOVE_CURSOR(TOP,false)"},
        {true, DOWN, META | SHIFT, "MOVE_CURSOR(BOTTOM,true)"},
        {true, DOWN, 0, "MOVE_CURSOR(DOWN,false)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " mods " + std::to_string(c.modifiers) + (c.mac ? " mac" : ""));
        manager->_mac = c.mac;
        key(c.code, c.modifiers);
        EXPECT_EQ(text->taken(), c.sent);
    }
    manager->_mac = false;

    // Typed text, through the stage; a lone carriage return is the Enter key's, not text.
    std::vector<std::string> announced;
    manager->onTypingAction->add(runtime::Function<void(Value)>([&](Value action) {
        announced.push_back(action.toString() + " after " + std::to_string(text->log.size()));
    }));
    type("x");
    type("\r");
    type("\r\n");
    EXPECT_EQ(text->taken(), "ADD_TEXT(x) ADD_TEXT(\r\n)");
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0], "ADD_TEXT(x) after 1") << "announced once the focus has handled it";

    text->editable = false;
    type("y");
    EXPECT_EQ(text->taken(), "ADD_TEXT(y)") << "sent even when the text cannot take it";
    manager->unregisterInputText(text.get());
    manager->setFocus(nullptr);
}

TEST_F(InputTextManager, FocusMovesInOrderAndIsTypingFollowsIt) {
    Ref<FinInputText> a = input(10, 10, 100, "first");
    Ref<FinInputText> b = input(10, 40, 100, "second");
    std::vector<std::string> log;
    for (const auto& [t, name] : {std::pair{a, std::string("A")}, std::pair{b, std::string("B")}}) {
        t->onFocusChange->add(runtime::Function<void(Value)>([&log, label = name](Value v) { log.push_back(label + ":" + v.toString()); }));
    }
    EXPECT_FALSE(manager->get_isTyping());
    a->startFocus();
    EXPECT_EQ(manager->focus, a);
    EXPECT_TRUE(manager->get_isTyping());
    EXPECT_EQ(a->_caretIndex, 5) << "the first focus puts the caret at the end";
    EXPECT_EQ(a->_selectionIndex, 5);

    manager->setFocus(a.get());
    EXPECT_EQ(log.size(), 1u) << "the same focus again calls nothing";

    b->startFocus();
    EXPECT_EQ(manager->focus, b);
    EXPECT_FALSE(a->hasFocus);
    EXPECT_TRUE(b->hasFocus);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "A:false");
    EXPECT_EQ(log[2], "B:true");

    b->editable = false;
    EXPECT_FALSE(manager->get_isTyping());
    const runtime::ClassInfo* info = manager->getClass();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name(), "finch.text.FinInputTextManager");
    EXPECT_EQ(info->getProperty(*manager, "isTyping").toBool(), false);
    b->editable = true;
    EXPECT_TRUE(info->getProperty(*manager, "isTyping").toBool());

    b->endFocus();
    EXPECT_FALSE(manager->focus);
    EXPECT_FALSE(manager->get_isTyping());
    EXPECT_EQ(log.back(), "B:false");
}

}  // namespace
