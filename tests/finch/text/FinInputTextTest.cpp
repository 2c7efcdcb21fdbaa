// The framework input text: what a new one looks like, typing and deleting through the window's
// key and text events (filters, forced case, the length limit, the clipboard, Enter), caret moves
// by keys, the caret's blink, and the mouse through the window, the stage and the framework mouse
// (a press placing the caret, double clicks, a drag out of the text, the wheel, focus by pointer).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FinInputTextFixture.h"
#include "finch/group/FinTypedSpriteGroup.h"
#include "finch/text/FinInputTextFilterMode.h"
#include "finch/text/TypingAction.h"
#include "heron/geom/Rectangle.h"
#include "heron/text/TextField.h"
#include "heron/text/_internal/TextEngine.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "wren/system/Clipboard.h"

namespace {

using finch::text::FinInputText;
using finch::text::FinInputTextFilterMode;
using FM = finch::text::FinInputTextFilterModeIndex;
using runtime::make;
using runtime::Ref;
using runtime::Value;

struct InputTexts : testsupport::FinInputTextFixture {
    // Records every change signal of the text as "name:args".
    void record(FinInputText& t) {
        t.onTextChange->add(runtime::Function<void(Value, Value)>(
            [this](Value text, Value action) { log.push_back(action.toString() + ":" + text.toString()); }));
        t.onEnter->add(runtime::Function<void(Value)>([this](Value text) { log.push_back("enter:" + text.toString()); }));
        t.onScrollChange->add(runtime::Function<void(Value, Value)>(
            [this](Value h, Value v) { log.push_back("scroll:" + h.toString() + "," + v.toString()); }));
    }
    std::string events() {
        std::string out;
        for (const std::string& e : log) out += (out.empty() ? "" : " ") + e;
        log.clear();
        return out;
    }
    // The screen x of the boundary before character i of the text.
    static double edgeX(FinInputText& t, int32_t i) {
        const Ref<heron::geom::Rectangle> box = t.getCharBoundaries(i);
        return t.x + box->x;
    }
    std::vector<std::string> log;
};

// The field draws its border, background, selection boxes and caret after itself: none of them
// written by name as the field, or as a sprite group that holds it, is kept, and the field draws.
TEST_F(InputTexts, NoSpriteTheFieldDrawsIsTheFieldOrHoldsIt) {
    Ref<FinInputText> t = input(20, 30, 100, "ab");
    auto holder = make<finch::group::FinTypedSpriteGroup>();
    holder->group->add(t);
    const auto drawn = [&] {
        std::vector<const void*> out{t->_fieldBorderSprite.get(), t->_backgroundSprite.get(), t->_caret.get()};
        if (t->_selectionBoxes) {
            for (const auto& box : *t->_selectionBoxes) out.push_back(box.get());
        }
        return out;
    };
    const std::vector<const void*> before = drawn();
    for (const char* name : {"_fieldBorderSprite", "_backgroundSprite", "_caret", "_selectionBoxes"}) {
        for (const Value& value : {Value(t), Value(holder)}) {
            SCOPED_TRACE(std::string(name) + " " + value.toString());
            const Value written = std::string(name) == "_selectionBoxes" ? Value::array({value}) : value;
            EXPECT_THROW(Value(t).setField(name, written), runtime::Exception);
            EXPECT_EQ(drawn(), before);
            t->draw();
            holder->draw();
        }
    }
}

TEST_F(InputTexts, ANewInputTextAndItsBackground) {
    Ref<FinInputText> t = input(20, 30, 100, "");
    EXPECT_TRUE(t->background);
    ASSERT_TRUE(t->_backgroundSprite);
    ASSERT_TRUE(t->_fieldBorderSprite);
    EXPECT_EQ(t->textField->get_text(), u"") << "no space stands in for the empty text";
    EXPECT_EQ(t->textField->get_type(), 1);
    EXPECT_FALSE(t->textField->get_multiline());
    EXPECT_FALSE(t->textField->get_wordWrap());
    EXPECT_EQ(t->_caretIndex, -1);
    EXPECT_EQ(t->caretColor, 0xFF000000u);
    EXPECT_EQ(t->_caret->color, 0xFF000000u) << "a black caret";
    EXPECT_FALSE(t->_caret->visible);
    EXPECT_EQ(t->_defaultFormat->color, 0);
    EXPECT_TRUE(t->filterMode == finch::text::filterMode(FM::NONE));
    EXPECT_TRUE(t->_regenBackground);

    t->draw();
    EXPECT_FALSE(t->_regenBackground);
    const double fieldWidth = t->get_fieldWidth();
    const double fieldHeight = t->get_fieldHeight();
    EXPECT_EQ(t->_backgroundSprite->width, std::floor(fieldWidth));
    EXPECT_EQ(t->_backgroundSprite->x, 20);
    EXPECT_EQ(t->_fieldBorderSprite->width, std::floor(fieldWidth) + 2) << "one pixel of border each side";
    EXPECT_EQ(t->_fieldBorderSprite->height, std::floor(fieldHeight) + 2);
    EXPECT_EQ(t->_fieldBorderSprite->x, 19);
    EXPECT_EQ(t->_fieldBorderSprite->y, 29);
    EXPECT_GT(t->_caret->height, 1) << "the empty text's caret is a line high";

    // Moving the text moves its sprites at once.
    t->set_x(50);
    EXPECT_EQ(t->_backgroundSprite->x, 50);
    EXPECT_EQ(t->_fieldBorderSprite->x, 49);
    EXPECT_EQ(t->_caret->x, 50 + 2);

    Ref<FinInputText> bare = make<FinInputText>(0, 0, 50, std::string("x"), 8, 0xFF000000u, 0u);
    texts.push_back(bare);
    EXPECT_FALSE(bare->background);
    EXPECT_FALSE(bare->_backgroundSprite);
    bare->set_background(true);
    EXPECT_TRUE(bare->_backgroundSprite && bare->_fieldBorderSprite);
    EXPECT_TRUE(bare->_regenBackground);

    // By name, with its defaults.
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.text.FinInputText");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->base(), &finch::text::FinText::classInfo());
    const Value args[] = {Value(1), Value(2), Value(60), Value("named")};
    Ref<FinInputText> named = Value(info->create(args)).as<FinInputText>();
    ASSERT_TRUE(named);
    texts.push_back(named);
    EXPECT_EQ(named->text, "named");
    EXPECT_EQ(named->manager, manager);
    info->setStatic("globalManager", Value(make<finch::FinObject>()));
    EXPECT_FALSE(FinInputText::globalManager) << "only a manager is taken";
}

TEST_F(InputTexts, TypingAndDeletingThroughTheWindow) {
    struct Case {
        const char* name;
        const char* start;
        int32_t anchor, caret;
        std::optional<FinInputTextFilterMode> filter;
        int32_t forceCase;
        int32_t maxChars;
        std::vector<std::pair<int32_t, std::string>> input;  // a key code with its modifiers, or typed text (code 0)
        const char* text;
        int32_t caretAfter;
        const char* signals;
    };
    const auto typed = [](const char* s) { return std::pair<int32_t, std::string>{0, s}; };
    const auto keyed = [](int32_t code, int32_t mods = 0) { return std::pair<int32_t, std::string>{code, std::to_string(mods)}; };
    const Case cases[] = {
        {"insert", "abc", 1, 1, {}, 0, 0, {typed("x")}, "axbc", 2, "input:axbc"},
        {"replace selection", "abcd", 1, 3, {}, 0, 0, {typed("xy")}, "axyd", 3, "input:axyd"},
        {"backspace", "abcd", 2, 2, {}, 0, 0, {keyed(BACKSPACE)}, "acd", 1, "backspace:acd"},
        {"backspace selection", "abcd", 1, 3, {}, 0, 0, {keyed(BACKSPACE)}, "ad", 1, "backspace:ad"},
        {"backspace at start", "abcd", 0, 0, {}, 0, 0, {keyed(BACKSPACE)}, "abcd", 0, ""},
        {"delete", "abcd", 1, 1, {}, 0, 0, {keyed(DELETE)}, "acd", 1, "delete:acd"},
        {"delete selection backwards", "abcd", 3, 1, {}, 0, 0, {keyed(DELETE)}, "ad", 1, "delete:ad"},
        {"delete at end", "abcd", 4, 4, {}, 0, 0, {keyed(DELETE)}, "abcd", 4, ""},
        {"numeric refuses a letter", "12", 2, 2, finch::text::filterMode(FM::NUMERIC), 0, 0, {typed("a")}, "12", 2, ""},
        {"numeric takes a digit", "12", 2, 2, finch::text::filterMode(FM::NUMERIC), 0, 0, {typed("7")}, "127", 3, "input:127"},
        {"chars keep the hyphen", "", 0, 0, finch::text::filterModeCHARS("a-c"), 0, 0, {typed("abc-")}, "ac-", 3, "input:ac-"},
        {"chars of a number", "", 0, 0, finch::text::filterModeCHARS("0123456789.-"), 0, 0, {typed("a1.5-b")}, "1.5-", 4,
         "input:1.5-"},
        {"alphanumeric", "", 0, 0, finch::text::filterMode(FM::ALPHANUMERIC), 0, 0, {typed("a b_9!")}, "ab9", 3, "input:ab9"},
        {"lower case", "", 0, 0, {}, 2, 0, {typed("MiXeD")}, "mixed", 5, "input:mixed"},
        {"a full text refuses", "abc", 3, 3, {}, 0, 3, {typed("d")}, "abc", 3, ""},
        {"a selection is replaced past the limit", "abc", 1, 2, {}, 0, 3, {typed("xyz")}, "axyzc", 4, "input:axyzc"},
        {"keys that send nothing", "abc", 1, 1, {}, 0, 0, {keyed('b', CTRL), keyed('z', CTRL), keyed(TAB), keyed(ESCAPE)}, "abc", 1,
         ""},
        {"enter on one line", "abc", 1, 1, {}, 0, 0, {keyed(RETURN)}, "abc", 1, "enter:abc"},
        {"select all, then type", "abc", 1, 1, {}, 0, 0, {keyed('a', CTRL), typed("z")}, "z", 1, "input:z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<FinInputText> t = input(10, 10, 150, c.start);
        if (c.filter) t->filterMode = *c.filter;
        t->forceCase = c.forceCase;
        t->textField->__textEngine->maxChars = c.maxChars;
        t->startFocus();
        t->setSelection(c.anchor, c.caret);
        record(*t);
        t->_caretTimer = 0.5;
        for (const auto& [code, what] : c.input) {
            if (code == 0) type(what);
            else key(code, std::stoi(what));
        }
        EXPECT_EQ(t->text, c.text);
        EXPECT_EQ(t->textField->get_text(), runtime::utf::toUtf16(c.text));
        EXPECT_EQ(t->_caretIndex, c.caretAfter);
        EXPECT_EQ(t->_selectionIndex, c.caretAfter);
        EXPECT_EQ(events(), c.signals);
        if (std::string(c.name) == "backspace at start" || std::string(c.name) == "delete at end") {
            EXPECT_EQ(t->_caretTimer, 0) << "the caret shows again";
        }
        t->destroy();
    }
}

TEST_F(InputTexts, ClipboardCommands) {
    Ref<FinInputText> t = input(10, 10, 150, "ab-1c");
    t->startFocus();
    record(*t);

    // Pasted text is filtered like typed text.
    t->forceCase = 1;
    t->filterMode = finch::text::filterMode(FM::ALPHABET);
    t->setSelection(0, 5);
    wren::system::Clipboard::set_text(std::string("ab-1c"));
    key('v', CTRL);
    EXPECT_EQ(t->text, "ABC");
    EXPECT_EQ(events(), "input:ABC");

    t->setSelection(1, 3);
    key('c', CTRL);
    EXPECT_EQ(wren::system::Clipboard::get_text(), "BC");
    key('x', CTRL);
    EXPECT_EQ(t->text, "A");
    EXPECT_EQ(events(), "") << "a cut announces nothing";

    // A password is neither copied nor cut.
    t->filterMode = finch::text::filterMode(FM::NONE);
    t->set_text(std::string("secret"));
    t->textField->__displayAsPassword = true;
    wren::system::Clipboard::set_text(std::string("kept"));
    t->setSelection(0, 6);
    key('x', CTRL);
    key('c', CTRL);
    EXPECT_EQ(t->text, "secret") << "forced case applies to added text only";
    EXPECT_EQ(wren::system::Clipboard::get_text(), "kept");

    // Read-only: copying works, nothing else changes the text.
    t->textField->__displayAsPassword = false;
    t->editable = false;
    key('c', CTRL);
    EXPECT_EQ(wren::system::Clipboard::get_text(), "secret");
    key('v', CTRL);
    key(BACKSPACE);
    type("x");
    EXPECT_EQ(t->text, "secret");
    EXPECT_EQ(events(), "");

    // A mode that is none of the filter modes fails loudly; no mode keeps everything.
    t->editable = true;
    t->filterMode = finch::text::typingCommand(finch::text::TypingCommandIndex::COPY);
    EXPECT_THROW(
        {
            try {
                (void)t->filterText("a");
            } catch (const runtime::Exception& e) {
                EXPECT_STREQ(e.what(), "Unknown filterMode (COPY)");
                throw;
            }
        },
        runtime::Exception);
    t->filterMode = nullptr;
    EXPECT_EQ(t->filterText("a-1"), "A-1");
}

TEST_F(InputTexts, CaretMovesByKeys) {
    Ref<FinInputText> t = input(10, 10, 150, "one two");
    t->startFocus();
    const struct {
        int32_t anchor, caret, code, modifiers;
        int32_t anchorAfter, caretAfter;
    } moves[] = {
        {7, 7, LEFT, ALT, 4, 4},     {0, 0, RIGHT, ALT, 4, 4},    {4, 4, RIGHT, ALT, 7, 7},
        {5, 5, LEFT, ALT, 4, 4},     {3, 3, LEFT, ALT, 0, 0},     {2, 2, RIGHT, SHIFT, 2, 3},
        {2, 3, LEFT, 0, 2, 2},       {2, 5, LEFT, 0, 4, 4},       {0, 0, LEFT, 0, 0, 0},
        {7, 7, RIGHT, 0, 7, 7},      {3, 3, HOME, 0, 0, 0},       {3, 3, END, SHIFT, 3, 7},
        {3, 3, HOME, CTRL, 0, 0},    {3, 3, END, CTRL, 7, 7},     {3, 3, LEFT, CTRL, 0, 0},
        {3, 3, RIGHT, CTRL, 7, 7},   {3, 3, UP, 0, 3, 3},         {3, 3, DOWN, 0, 3, 3},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(std::to_string(m.code) + " from " + std::to_string(m.anchor) + "-" + std::to_string(m.caret));
        t->setSelection(m.anchor, m.caret);
        t->_caretTimer = 1;
        key(m.code, m.modifiers);
        EXPECT_EQ(t->_selectionIndex, m.anchorAfter);
        EXPECT_EQ(t->_caretIndex, m.caretAfter);
        EXPECT_EQ(t->_caretTimer, 0);
        EXPECT_EQ(t->textField->__caretIndex, m.caretAfter) << "the field follows";
    }
}

TEST_F(InputTexts, CaretBlinksWhileFocusedAndEditable) {
    Ref<FinInputText> t = input(10, 10, 150, "abc");
    t->draw();
    step(100);
    EXPECT_FALSE(t->_caret->visible) << "no focus";
    t->startFocus();
    EXPECT_EQ(t->_caretIndex, 3);
    // 100 ms steps: shown for 0.6 s, hidden for 0.6 s, shown again.
    std::string seen;
    for (int i = 0; i < 18; ++i) {
        step(100);
        seen += t->_caret->visible ? '#' : '.';
    }
    EXPECT_EQ(seen, "#####......######.");
    key(LEFT);
    step(100);
    EXPECT_TRUE(t->_caret->visible) << "a caret move shows it again";
    key(LEFT, SHIFT);
    step(100);
    EXPECT_FALSE(t->_caret->visible) << "never with a selection";
    key(RIGHT);
    t->editable = false;
    step(100);
    EXPECT_FALSE(t->_caret->visible) << "never when read-only";

    // The caret sits right of the character before it.
    t->editable = true;
    t->setSelection(1, 1);
    t->draw();
    EXPECT_EQ(t->_caret->x, edgeX(*t, 1));
    t->endFocus();
    step(100);
    EXPECT_FALSE(t->_caret->visible);
}

TEST_F(InputTexts, PointerPlacesTheCaretAndEndsTheFocus) {
    Ref<FinInputText> t = input(50, 40, 200, "hello world");
    Ref<FinInputText> other = input(50, 100, 200, "other");
    t->draw();
    record(*t);
    step();

    // A press on the text focuses it and puts the caret at the nearest boundary.
    const double between = (edgeX(*t, 2) + edgeX(*t, 3)) / 2;
    moveTo(between - 1, 45);
    press();
    step();
    EXPECT_TRUE(t->hasFocus);
    EXPECT_EQ(manager->focus, t);
    EXPECT_EQ(t->_caretIndex, 2);
    EXPECT_EQ(t->_selectionIndex, 2);
    release();
    step();
    EXPECT_FALSE(t->_mouseDown);

    // Dragging selects from the press to the pointer.
    game->ticks += 1000;
    moveTo(edgeX(*t, 1) + 1, 45);
    press();
    step();
    moveTo(edgeX(*t, 5), 45);
    step();
    EXPECT_EQ(t->_selectionIndex, 1);
    EXPECT_EQ(t->_caretIndex, 5);
    release();
    step();
    EXPECT_EQ(t->get_selectionBeginIndex(), 1);
    EXPECT_EQ(t->get_selectionEndIndex(), 5);

    // A press elsewhere ends the focus and collapses the selection to the caret.
    moveTo(10, 200);
    press();
    step();
    EXPECT_FALSE(t->hasFocus);
    EXPECT_FALSE(manager->focus);
    EXPECT_EQ(t->_selectionIndex, 5);
    release();
    step();

    // Not selectable: a press neither focuses nor moves the caret.
    t->selectable = false;
    moveTo(edgeX(*t, 1), 45);
    press();
    step();
    release();
    step();
    EXPECT_FALSE(t->hasFocus);
    EXPECT_EQ(t->_caretIndex, 5);
    t->selectable = true;

    // Focus moves from text to text by pointer.
    press();
    step();
    release();
    step();
    ASSERT_TRUE(t->hasFocus);
    moveTo(60, 105);
    game->ticks += 1000;
    press();
    step();
    EXPECT_TRUE(other->hasFocus);
    EXPECT_FALSE(t->hasFocus);
    release();
    step();
}

TEST_F(InputTexts, DoubleClicksSelectWords) {
    Ref<FinInputText> t = input(50, 40, 200, "hello world");
    t->draw();
    step();
    // A click whose release is counted `wait` ms after the step of the previous one.
    const auto click = [&](double atX, int32_t wait) {
        if (wait > 32) step(wait - 32);
        moveTo(atX, 45);
        press();
        step();
        release();
        step();
    };
    // The second release 499 ms after the first: a double click on "world".
    const double inWorld = edgeX(*t, 8) + 1;
    click(inWorld, 0);
    click(inWorld, 499);
    EXPECT_EQ(t->_selectionIndex, 6);
    EXPECT_EQ(t->_caretIndex, 11);
    EXPECT_EQ(t->_lastPressTime, 0);

    // 500 ms apart: two single clicks.
    game->ticks += 1000;
    click(inWorld, 0);
    click(inWorld, 500);
    EXPECT_EQ(t->_selectionIndex, t->_caretIndex);

    // Inside the first word the anchor goes before the text; it shows and copies as "hello".
    game->ticks += 1000;
    const double inHello = edgeX(*t, 2) + 1;
    click(inHello, 0);
    click(inHello, 0);
    EXPECT_EQ(t->_selectionIndex, -1);
    EXPECT_EQ(t->_caretIndex, 5);
    EXPECT_EQ(t->get_selectionBeginIndex(), -1);
    key('c', CTRL);
    EXPECT_EQ(wren::system::Clipboard::get_text(), "hello");
    t->draw();
    ASSERT_TRUE(t->_selectionBoxes && !t->_selectionBoxes->empty() && (*t->_selectionBoxes)[0]);
    EXPECT_TRUE((*t->_selectionBoxes)[0]->visible);
    EXPECT_EQ((*t->_selectionBoxes)[0]->x, edgeX(*t, 0));
    type("J");
    EXPECT_EQ(t->text, "J world") << "typing replaces the word from the start";

    // A release that follows no press on the text breaks a pair.
    game->ticks += 1000;
    click(inWorld, 0);
    moveTo(10, 200);
    press();
    step();
    release();
    step();
    EXPECT_EQ(t->_lastPressTime, 0);
}

// A line's offset by name counts the lines laid out above it and no more: a line past the last
// lies below all of them, however far past it is.
// The border is sized from the field's ints, which a caller by name can set to any int: sizes
// past what a picture takes are refused with the runtime's error, and the field draws again once
// they are sound.
TEST_F(InputTexts, ABorderAroundAFieldAtTheIntLimitsIsRefusedNotOverflowed) {
    Ref<FinInputText> t = input(20, 30, 100, "ab");
    const struct {
        double fieldWidth;
        int32_t thickness;
    } cases[] = {{INT32_MAX, 1}, {100, INT32_MAX}, {100, INT32_MIN}, {INT32_MAX, INT32_MAX}, {-2147483649.0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fieldWidth << " wide, border " << c.thickness);
        t->set_fieldWidth(c.fieldWidth);
        t->fieldBorderThickness = c.thickness;
        t->_regenBackground = true;
        try {
            t->draw();
        } catch (const runtime::Exception&) {
        }
        t->set_fieldWidth(100);
        t->fieldBorderThickness = 1;
        t->_regenBackground = true;
        t->draw();
        EXPECT_EQ(t->_fieldBorderSprite->width, std::floor(t->get_fieldWidth()) + 2);
    }
}

TEST_F(InputTexts, ALineOffsetByNameCountsOnlyTheLinesThereAre) {
    Ref<FinInputText> t = input(50, 120, 100, "1\n2\n3");
    t->textField->set_multiline(true);
    const double all = t->getLineY(3);
    ASSERT_GT(all, 0);
    const struct {
        int32_t line;
        double y;
    } cases[] = {{INT32_MIN, 0}, {-1, 0}, {0, 0}, {4, all}, {INT32_MAX, all}};
    const runtime::ClassInfo* info = t->getClass();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Value args[] = {Value(c.line)};
        EXPECT_EQ((*info->method(*t, "getLineY").asFunction())(args).toFloat(), c.y);
    }
}

TEST_F(InputTexts, DraggingOutScrollsAndTheWheelScrollsLines) {
    std::string line;
    for (int i = 0; i < 20; ++i) line += "word" + std::to_string(i) + " ";
    Ref<FinInputText> t = input(50, 40, 100, line);
    t->draw();
    record(*t);
    step();
    ASSERT_GT(t->textField->get_maxScrollH(), 100);

    moveTo(60, 45);
    press();
    step();
    events();
    const double right = 50 + t->get_width();
    const struct {
        double beyond;
        int32_t perFrame;
    } drags[] = {{40, 4}, {0, 1}, {200, 10}, {400, 10}, {15, 1}};
    for (const auto& d : drags) {
        SCOPED_TRACE(d.beyond);
        moveTo(right + d.beyond, 45);
        step();
        const int32_t before = t->textField->get_scrollH();
        moveTo(right + d.beyond, 46);
        step();
        EXPECT_EQ(t->textField->get_scrollH() - before, d.perFrame);
    }
    EXPECT_NE(events().find("scroll:"), std::string::npos) << "each scroll is announced";
    release();
    step();

    // The wheel scrolls lines of a multiline field, up to the last scroll.
    Ref<FinInputText> lines = input(50, 120, 100, "1\n2\n3\n4\n5\n6\n7\n8");
    lines->textField->set_multiline(true);
    lines->textField->set_height(30);
    lines->_autoHeight = false;
    lines->_regen = true;
    lines->draw();
    record(*lines);
    ASSERT_GT(lines->textField->get_maxScrollV(), 3);
    lines->set_scrollV(3);
    moveTo(60, 125);
    step();
    events();
    wheel(1);
    step();
    EXPECT_EQ(lines->textField->get_scrollV(), 2);
    EXPECT_EQ(events(), "scroll:0,2");
    lines->set_scrollV(1);
    wheel(1);
    step();
    EXPECT_EQ(lines->textField->get_scrollV(), 1);
    EXPECT_EQ(events(), "") << "at the first line the wheel announces nothing";
}

}  // namespace
