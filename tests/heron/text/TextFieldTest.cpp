#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ScopedAssign.h"
#include "TextFixture.h"
#include "heron/display/Stage.h"
#include "heron/errors/RangeError.h"
#include "heron/errors/TypeError.h"
#include "heron/events/MouseEvent.h"
#include "heron/events/TextEvent.h"
#include "heron/text/TextField.h"
#include "heron/text/TextFormatAlign.h"
#include "heron/text/_internal/TextEngine.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/app/Application.h"
#include "wren/system/Clipboard.h"
#include "wren/ui/Window.h"

using heron::text::TextField;
using heron::text::TextFormat;
using runtime::Ref;

namespace {

std::vector<std::pair<int32_t, int32_t>> spans(const TextField& f) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& r : f.__textEngine->textFormatRanges) out.emplace_back(r->start, r->end);
    return out;
}

// A field whose ranges are (0, 5) bold and (5, 10) plain, or the given cut points.
Ref<TextField> ranged(const std::u16string& text, const std::vector<int32_t>& cuts) {
    auto f = testsupport::TextFixture::field();
    f->set_text(text);
    auto& ranges = f->__textEngine->textFormatRanges;
    ranges.clear();
    int32_t start = 0;
    for (const int32_t cut : cuts) {
        auto format = runtime::make<TextFormat>();
        format->bold = start == 0;
        ranges.push_back(runtime::make<heron::text::_internal::TextFormatRange>(format, start, cut));
        start = cut;
    }
    return f;
}

}  // namespace

struct TextFieldTest : testsupport::TextFixture {};

TEST_F(TextFieldTest, NewFieldsAndTheSharedDefaultFormat) {
    auto a = runtime::make<TextField>();
    auto b = runtime::make<TextField>();
    EXPECT_EQ(a->get_text(), u"");
    EXPECT_EQ(a->get_caretIndex(), -1);
    EXPECT_EQ(a->get_width(), 100);
    EXPECT_EQ(a->get_height(), 100);
    ASSERT_EQ(spans(*a), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
    EXPECT_EQ(a->__textEngine->textFormatRanges[0]->format, a->__textFormat);
    EXPECT_NE(a->__textFormat, b->__textFormat);
    auto red = runtime::make<TextFormat>();
    red->color = 0xFF0000;
    a->set_defaultTextFormat(red);
    EXPECT_EQ(a->get_defaultTextFormat()->color, 0xFF0000);
    EXPECT_EQ(b->get_defaultTextFormat()->color, 0);
    EXPECT_EQ(TextField::__defaultTextFormat->font, std::string("Times New Roman"));

    // Unchanged values raise nothing; defaultTextFormat always marks.
    a->__updateLayout();
    a->__dirty = false;
    a->set_wordWrap(false);
    a->set_autoSize(2);
    a->set_sharpness(0);
    a->set_multiline(true);
    EXPECT_FALSE(a->__dirty || a->__layoutDirty);
    a->set_defaultTextFormat(runtime::make<TextFormat>());
    EXPECT_TRUE(a->__dirty && a->__layoutDirty);
}

TEST_F(TextFieldTest, TextAndFormatsKeepRangesCoveringTheText) {
    auto f = field();
    try {
        f->set_text(std::nullopt);
        FAIL();
    } catch (const heron::errors::TypeError& e) {
        EXPECT_EQ(e.errorID, 2007);
        EXPECT_STREQ(e.what(), "Error #2007: Parameter text must be non-null.");
    }
    f->set_text(std::u16string(u"abc"));
    f->__updateLayout();
    f->__dirty = false;
    f->set_text(std::u16string(u"abc"));
    EXPECT_FALSE(f->__dirty) << "the same plain text again changes nothing";

    using Spans = std::vector<std::pair<int32_t, int32_t>>;
    struct Replace {
        std::vector<int32_t> cuts;
        int32_t start, end;
        const char16_t* content;
        Spans after;
    };
    const Replace replaces[] = {
        {{5, 10}, 5, 5, u"x", {{0, 6}, {6, 11}}},
        {{5, 10}, 3, 5, u"x", {{0, 3}, {3, 9}}},
        {{5, 10}, 2, 4, u"xy", {{0, 5}, {5, 10}}},
        {{5, 10}, 5, 10, u"xy", {{0, 5}, {5, 7}}},
        {{5, 10, 15}, 5, 10, u"xy", {{0, 5}, {5, 12}}},
        {{5, 10}, 0, 10, u"", {{0, 0}}},
        // Several ranges held whole by the span leave together.
        {{2, 4, 6, 8, 10}, 1, 9, u"x", {{0, 1}, {1, 3}}},
    };
    for (const Replace& r : replaces) {
        SCOPED_TRACE(std::to_string(r.start) + "-" + std::to_string(r.end));
        auto g = ranged(r.cuts.size() == 3 ? u"aaaaabbbbbccccc" : u"aaaaabbbbb", r.cuts);
        g->__replaceText(r.start, r.end, std::u16string(r.content), false);
        EXPECT_EQ(spans(*g), r.after);
        EXPECT_EQ(g->get_caretIndex(), r.start + static_cast<int32_t>(std::u16string(r.content).size()));
        EXPECT_EQ(g->__selectionIndex, g->get_caretIndex());
    }

    struct Format {
        std::vector<int32_t> cuts;
        int32_t start, end;
        Spans after;
    };
    const Format formats[] = {
        {{5, 10, 20}, 0, 10, {{0, 10}, {10, 20}}},
        {{10, 20}, 5, 15, {{0, 5}, {5, 15}, {15, 20}}},
        {{20}, 3, -1, {{0, 3}, {3, 4}, {4, 20}}},
        {{20}, 0, 20, {{0, 20}}},
        {{2, 4, 6, 8, 10, 12, 20}, 1, 11, {{0, 1}, {1, 11}, {11, 12}, {12, 20}}},
    };
    auto italic = runtime::make<TextFormat>();
    italic->italic = true;
    for (const Format& c : formats) {
        SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end));
        auto g = ranged(u"aaaaabbbbbcccccddddd", c.cuts);
        g->setTextFormat(italic, c.start, c.end);
        EXPECT_EQ(spans(*g), c.after);
        for (const auto& r : g->__textEngine->textFormatRanges) {
            const bool inside = r->start >= c.start && r->end <= (c.end == -1 ? c.start + 1 : c.end);
            EXPECT_EQ(r->format->italic.value_or(false), inside) << r->start;
        }
    }
    auto g = ranged(u"aaaaabbbbb", {10});
    EXPECT_THROW(g->setTextFormat(italic, 0, 99), heron::errors::RangeError);
    EXPECT_NO_THROW(g->setTextFormat(italic, 2, 2));
    EXPECT_NO_THROW(field()->setTextFormat(italic));

    // maxChars: a full field takes no insertion; a paste is cut to the room left.
    auto limited = field();
    limited->set_text(std::u16string(u"abcde"));
    limited->__textEngine->maxChars = 5;
    limited->setSelection(5, 5);
    limited->__replaceSelectedText(std::u16string(u"x"));
    EXPECT_EQ(limited->get_text(), u"abcde");
    limited->setSelection(1, 3);
    limited->__replaceSelectedText(std::u16string(u"abcdef"));
    EXPECT_EQ(limited->get_text(), u"aabde");

    // A password field lays out stars and keeps its text.
    auto secret = field();
    secret->__displayAsPassword = true;
    secret->set_text(std::u16string(u"abc"));
    EXPECT_EQ(secret->get_text(), u"abc");
    EXPECT_EQ(secret->__textEngine->text, u"***");

    // condenseWhite folds white space before parsing.
    auto html = field();
    html->condenseWhite = true;
    EXPECT_EQ(html->set_htmlText(std::u16string(u"a \n\t b")), u"a b");
}

TEST_F(TextFieldTest, LineAndPositionQueries) {
    auto f = field();
    f->set_multiline(true);
    f->set_text(std::u16string(u"abcd\nef"));
    EXPECT_EQ(f->getLineIndexOfChar(-1), -1);
    EXPECT_EQ(f->getLineIndexOfChar(8), -1);
    EXPECT_EQ(f->getLineIndexOfChar(4), 0) << "a position between groups belongs to the earlier";
    EXPECT_EQ(f->getLineIndexOfChar(7), 1);
    EXPECT_EQ(f->getLineOffset(1), 5);
    EXPECT_EQ(f->getLineOffset(2), -1);
    EXPECT_EQ(f->getLineLength(0), 5) << "counts the break that ends the line";
    EXPECT_EQ(f->getLineLength(1), 2);
    EXPECT_EQ(f->getLineLength(2), 0);
    EXPECT_EQ(f->getCharBoundaries(7), nullptr);
    auto box = f->getCharBoundaries(6);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->x, 12);
    EXPECT_EQ(box->y, 22);
    EXPECT_EQ(box->width, 10);
    EXPECT_EQ(box->height, 20);
    EXPECT_EQ(field()->getCharBoundaries(0), nullptr);

    struct Point {
        double x, y;
        int32_t position;
    };
    for (const Point p : {Point{2, 5, 0}, Point{6, 5, 0}, Point{8, 5, 1}, Point{90, 5, 4}, Point{15, 30, 6},
                          Point{15, 99, 6}, Point{15, -10, 1}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(f->__getPosition(p.x, p.y), p.position);
    }
    EXPECT_EQ(f->__getCharIndexOnDifferentLine(2, 1), 7);
    EXPECT_EQ(f->__getCharIndexOnDifferentLine(6, 0), 1);

    struct Margin {
        int32_t align;
        double x;
    };
    using namespace heron::text::TextFormatAlign;
    for (const Margin m : {Margin{CENTER, 30}, Margin{RIGHT, 58}, Margin{LEFT, 2}}) {
        auto g = field(100, [&](TextFormat& format) { format.align = m.align; });
        g->set_text(std::u16string(u"abcd"));
        auto metrics = g->getLineMetrics(0);
        EXPECT_EQ(metrics->width, 40);
        EXPECT_EQ(metrics->x, m.x) << m.align;
        EXPECT_EQ(metrics->height, 20);
    }
}

TEST_F(TextFieldTest, HorizontalScrollFollowsTheCaretAndPositionsStayInTextSpace) {
    auto f = field();
    f->set_text(std::u16string(u"abcdefghijklmnopqrst"));  // 200 pixels in a 100-pixel field
    f->setSelection(15, 15);
    EXPECT_EQ(f->get_scrollH(), 72) << "24-pixel steps until the caret is inside";
    EXPECT_EQ(f->__getPosition(50, 5), 12) << "visible x 50 is text x 122";
    f->setSelection(0, 0);
    EXPECT_EQ(f->get_scrollH(), 0);
    f->set_scrollH(30);
    EXPECT_EQ(f->__getPosition(8, 5), 4) << "8 pixels into the view lie 38 pixels into the text";
}

TEST_F(TextFieldTest, MouseSelectsCharactersWordsAndLines) {
    auto f = field(200);
    f->set_text(std::u16string(u"say hello world"));
    // Double press at index 6, caret there before.
    f->__caretIndex = 6;
    f->__specialSelectionInitialIndex = 0;
    heron::events::MouseEvent twice("mouseDown", true, false, 2 + 6 * 10 + 2, 5);
    twice.clickCount = 2;
    f->this_onMouseDown(twice);
    EXPECT_EQ(f->get_caretIndex(), 4);
    EXPECT_EQ(f->__selectionIndex, 9);

    heron::events::MouseEvent thrice("mouseDown", true, false, 30, 5);
    thrice.clickCount = 3;
    auto g = field(200);
    g->set_text(std::u16string(u"one\ntwo three\nfour"));
    g->__caretIndex = 6;
    heron::events::MouseEvent line("mouseDown", true, false, 30, 25);
    line.clickCount = 3;
    g->this_onMouseDown(line);
    EXPECT_EQ(std::min(g->get_caretIndex(), g->__selectionIndex), 4);
    EXPECT_EQ(std::max(g->get_caretIndex(), g->__selectionIndex), 13);

    g->setSelection(5, 2);
    EXPECT_EQ(g->__selectionIndex, 5);
    EXPECT_EQ(g->get_caretIndex(), 2);
}

struct TextInputTest : testsupport::TextFixture {
    void SetUp() override {
        TextFixture::SetUp();
        app = runtime::make<wren::app::Application>();
        savedApp = wren::app::Application::current;
        wren::app::Application::current = app.get();
        runtime::Value attributes = runtime::Value::object();
        attributes.setField("width", 64);
        attributes.setField("height", 64);
        window = runtime::make<wren::ui::Window>(app.get(), attributes);
        app->addWindow_(window);
        stage = runtime::make<heron::display::Stage>();
        window->stage = stage;
        input = field(200);
        input->set_multiline(true);
        input->set_type(1);
        stage->addChild(input.get());
        input->addEventListener("change", [this](heron::events::Event&) { ++changes; });
    }
    void TearDown() override {
        stage->set_focus(nullptr);
        stage->removeChild(input.get());
        wren::app::Application::current = savedApp;
        TextFixture::TearDown();
    }
    void type(const std::string& text) { window->onTextInput->dispatch(text); }
    void key(int32_t code, int32_t modifier = 0) { window->onKeyDown->dispatch(code, modifier); }

    static constexpr int32_t kRight = (1 << 30) + 0x4F;
    static constexpr int32_t kLeft = (1 << 30) + 0x50;
    static constexpr int32_t kShift = 0x0001;
    static constexpr int32_t kCtrl = 0x0040;
    static constexpr int32_t kAlt = 0x0100;

    Ref<wren::app::Application> app;
    wren::app::Application* savedApp = nullptr;
    Ref<wren::ui::Window> window;
    Ref<heron::display::Stage> stage;
    Ref<TextField> input;
    int changes = 0;
};

TEST_F(TextInputTest, FocusConnectsTheWindowsTypingAndKeys) {
    EXPECT_TRUE(input->get_tabEnabled());
    type("ignored");
    EXPECT_EQ(input->get_text(), u"") << "not focused: the window's text goes elsewhere";

    stage->set_focus(input.get());
    EXPECT_TRUE(input->__inputEnabled);
    EXPECT_EQ(input->get_caretIndex(), 0);
    type("hello");
    EXPECT_EQ(input->get_text(), u"hello");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(input->get_caretIndex(), 5);

    key(0x08);  // backspace
    EXPECT_EQ(input->get_text(), u"hell");
    key(kLeft);
    key(kLeft);
    key(0x7F);  // delete
    EXPECT_EQ(input->get_text(), u"hel");
    EXPECT_EQ(changes, 3);

    // Shift extends from the anchor; without it the selection collapses at the caret.
    input->setSelection(1, 1);
    key(kRight, kShift);
    key(kRight, kShift);
    EXPECT_EQ(input->__selectionIndex, 1);
    EXPECT_EQ(input->get_caretIndex(), 3);
    key(kRight);
    EXPECT_EQ(input->get_caretIndex(), 3);
    EXPECT_EQ(input->__selectionIndex, 3);

    // Enter inserts a line feed unless a "textInput" listener prevents it.
    key(0x0D);
    EXPECT_EQ(input->get_text(), u"hel\n");
    auto block = [](heron::events::Event& e) { e.preventDefault(); };
    input->addEventListener("textInput", block);
    key(0x0D);
    EXPECT_EQ(input->get_text(), u"hel\n");
    input->removeEventListener("textInput", block);

    // Backspace at the start of an empty selection changes nothing and says nothing.
    input->setSelection(0, 0);
    const int before = changes;
    key(0x08);
    EXPECT_EQ(changes, before);

    // Focus out disconnects.
    stage->set_focus(nullptr);
    EXPECT_FALSE(input->__inputEnabled);
    type("x");
    EXPECT_EQ(input->get_text(), u"hel\n");
}

TEST_F(TextInputTest, ClipboardKeys) {
    ScopedAssign<bool> updated(wren::system::Clipboard::__updated, true);
    ScopedAssign<std::optional<std::string>> clip(wren::system::Clipboard::_text, std::optional<std::string>());
    stage->set_focus(input.get());
    type("copy me");
    key(0x61, kCtrl);  // select all
    EXPECT_EQ(input->__selectionIndex, 0);
    EXPECT_EQ(input->get_caretIndex(), 7);
    key(0x63, kCtrl);
    EXPECT_EQ(wren::system::Clipboard::_text, std::optional<std::string>("copy me"));
    key(0x78, kCtrl);
    EXPECT_EQ(input->get_text(), u"");
    key(0x76, kCtrl | kAlt);  // AltGr+V is no command
    EXPECT_EQ(input->get_text(), u"");
    key(0x76, kCtrl);
    key(0x76, kCtrl);
    EXPECT_EQ(input->get_text(), u"copy mecopy me");

    input->__displayAsPassword = true;
    wren::system::Clipboard::_text = std::string("kept");
    key(0x61, kCtrl);
    key(0x78, kCtrl);
    EXPECT_EQ(wren::system::Clipboard::_text, std::optional<std::string>("kept"));
    EXPECT_EQ(input->get_text(), u"copy mecopy me") << "a password field neither copies nor cuts";

    // A selectable dynamic field copies on the display list's Ctrl+C.
    auto shown = field();
    shown->set_text(std::u16string(u"read only"));
    shown->setSelection(0, 4);
    heron::events::KeyboardEvent copy("keyDown", true, false, 0, 67);
    copy.ctrlKey = true;
    shown->this_onKeyDown(copy);
    EXPECT_EQ(wren::system::Clipboard::_text, std::optional<std::string>("read"));
}

TEST_F(TextInputTest, TypeChangesAndLeavingTheStageDisconnect) {
    stage->set_focus(input.get());
    ASSERT_TRUE(input->__inputEnabled);
    input->set_type(0);
    EXPECT_FALSE(input->__inputEnabled);
    EXPECT_FALSE(input->__showCursor);
    input->set_type(1);
    EXPECT_TRUE(input->__inputEnabled) << "an input field that has focus connects at once";
    stage->removeChild(input.get());
    EXPECT_FALSE(input->__inputEnabled);
    stage->addChild(input.get());
}

TEST_F(TextFieldTest, DisplayObjectBehaviour) {
    auto f = field();
    f->set_text(std::u16string(u"link here"));
    // Box hits: inside past the text yes, on the right or bottom edge no.
    EXPECT_TRUE(f->__hitTestMask(90, 10));
    EXPECT_FALSE(f->__hitTestMask(100, 10));
    EXPECT_FALSE(f->__hitTestMask(10, 100));

    f->set_x(10);
    EXPECT_EQ(f->__transform->tx, 10);
    EXPECT_EQ(f->get_x(), 10);
    f->__updateLayout();
    f->set_width(100);
    EXPECT_FALSE(f->__layoutDirty) << "the same width does nothing";
    f->set_width(200);
    EXPECT_TRUE(f->__layoutDirty);

    // Links: "event:" dispatches "link"; web and mail addresses go to the opener, nothing else does.
    auto stage = runtime::make<heron::display::Stage>();
    stage->addChild(f.get());
    f->set_x(0);
    stage->__mouseX = 15;
    stage->__mouseY = 10;
    static std::vector<std::string> opened;
    opened.clear();
    TextField::openURL_ = [](const std::string& u) { opened.push_back(u); };
    std::vector<std::string> links;
    f->addEventListener("link", [&](heron::events::Event& e) {
        links.push_back(static_cast<heron::events::TextEvent&>(e).text);
    });
    auto click = [&](const std::string& address) {
        auto url = runtime::make<TextFormat>();
        url->url = address;
        f->setTextFormat(url);
        heron::events::MouseEvent up("mouseUp", true, false);
        up.eventPhase = 2;
        f->__dispatch(up);
    };
    click("event:abc");
    EXPECT_EQ(links, std::vector<std::string>{"abc"});
    EXPECT_EQ(f->__getCursor(), std::string("button"));
    click("https://example.org/");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/"});
    click("");
    EXPECT_EQ(f->__getCursor(), std::string("ibeam"));
    stage->__mouseX = 95;
    EXPECT_EQ(f->__getCursor(), std::string("ibeam")) << "past the text: no group under the pointer";
    stage->removeChild(f.get());

    // Without a replacement opener only http, https and mailto addresses are handed on.
    TextField::openURL_ = nullptr;
    EXPECT_FALSE(TextField::isOpenableURL_("javascript:alert(1)"));
    EXPECT_FALSE(TextField::isOpenableURL_("file:///etc/passwd"));
    EXPECT_FALSE(TextField::isOpenableURL_("/usr/bin/xterm"));
    EXPECT_TRUE(TextField::isOpenableURL_("HTTPS://example.org"));
    EXPECT_TRUE(TextField::isOpenableURL_("mailto:a@b.c"));
}

TEST_F(TextFieldTest, MouseWheelScrollsWithinItsLines) {
    auto f = field();
    f->set_height(50);
    f->set_text(std::u16string(u"a\nb\nc"));
    int scrolls = 0;
    f->addEventListener("scroll", [&](heron::events::Event&) { ++scrolls; });
    heron::events::MouseEvent up("mouseWheel", true, false, 0, 0, nullptr, false, false, false, false, 3);
    f->this_onMouseWheel(up);
    EXPECT_EQ(f->get_scrollV(), 1);
    EXPECT_EQ(scrolls, 0);
    heron::events::MouseEvent down("mouseWheel", true, false, 0, 0, nullptr, false, false, false, false, -3);
    f->this_onMouseWheel(down);
    EXPECT_EQ(f->get_scrollV(), 2);
    EXPECT_EQ(scrolls, 1);
}

TEST_F(TextInputTest, CaretBlinksWhileConnected) {
    stage->set_focus(input.get());
    ASSERT_TRUE(input->__cursorTimer);
    EXPECT_TRUE(input->__showCursor) << "a new caret shows at once";
    input->__cursorTimer->run();  // the 600-millisecond blink fires
    EXPECT_FALSE(input->__showCursor);
    ASSERT_TRUE(input->__cursorTimer) << "re-armed for the next phase";
    EXPECT_TRUE(input->__cursorTimer->running);
    input->__cursorTimer->run();
    EXPECT_TRUE(input->__showCursor);
    stage->set_focus(nullptr);
    EXPECT_FALSE(input->__cursorTimer);
    EXPECT_FALSE(input->__showCursor);
}

TEST_F(TextFieldTest, DraggingPastTheEdgeScrollsAndExtendsTheSelection) {
    auto stage = runtime::make<heron::display::Stage>();
    auto f = field();
    f->set_text(std::u16string(u"abcdefghijklmnopqrst"));  // 200 pixels in a 100-pixel field
    stage->addChild(f.get());
    stage->__mouseX = 12;
    stage->__mouseY = 5;
    heron::events::MouseEvent press("mouseDown", true, false, 12, 5);
    press.clickCount = 1;
    f->this_onMouseDown(press);
    EXPECT_EQ(f->get_caretIndex(), 1);
    EXPECT_TRUE(stage->hasEventListener("mouseUp"));

    stage->__mouseX = 130;  // 30 pixels right of the field: 3 pixels a frame
    heron::events::Event frame("enterFrame");
    f->this_onEnterFrame(frame);
    EXPECT_EQ(f->get_scrollH(), 3);
    EXPECT_GT(f->get_caretIndex(), 10) << "the selection follows the pointer";
    EXPECT_EQ(f->__selectionIndex, 1);

    heron::events::MouseEvent release("mouseUp", true, false);
    release.currentTarget = stage.get();
    f->stage_onMouseUp(release);
    EXPECT_FALSE(stage->hasEventListener("mouseUp"));
    EXPECT_FALSE(stage->hasEventListener("enterFrame"));
    stage->removeChild(f.get());
}

// The engine's line count and scroll positions written by name: below what layout and the
// accessors keep they are refused, and a drag past each edge steps the scroll, and its frame
// counter, from the far ends of the int range without overflowing.
TEST_F(TextFieldTest, ScrollsWrittenByNameStepWithinTheIntRange) {
    auto stage = runtime::make<heron::display::Stage>();
    auto f = field();
    f->set_height(50);
    f->set_text(std::u16string(u"abcdefghijklmnopqrst\nb\nc\nd\ne"));
    stage->addChild(f.get());
    heron::text::_internal::TextEngine& engine = *f->__textEngine;
    const runtime::ClassInfo& info = *engine.getClass();
    const struct {
        const char* field;
        std::vector<runtime::Value> refused;
    } cases[] = {
        {"numLines", {runtime::Value(0), runtime::Value(INT32_MIN)}},
        {"scrollV", {runtime::Value(0), runtime::Value(INT32_MIN)}},
        {"scrollH", {runtime::Value(-1), runtime::Value(INT32_MIN)}},
    };
    for (const auto& c : cases) {
        for (const runtime::Value& v : c.refused) {
            SCOPED_TRACE(std::string(c.field) + " = " + v.toString());
            const runtime::Value before = info.getField(engine, c.field);
            EXPECT_THROW(info.setField(engine, c.field, v), runtime::Exception);
            EXPECT_EQ(info.getField(engine, c.field), before);
        }
    }
    const struct {
        const char* edge;
        double x, y;
        bool across;  // the horizontal scroll steps
    } drags[] = {{"right", 130, 5, true}, {"left", -30, 5, true}, {"below", 5, 200, false}, {"above", 5, -30, false}};
    (void)f->get_maxScrollH();  // laid out now: the frames below find nothing to lay out, which would clamp the scroll
    for (const auto& d : drags) {
        SCOPED_TRACE(d.edge);
        for (const char* top : {"scrollH", "scrollV", "numLines"}) info.setField(engine, top, runtime::Value(INT32_MAX));
        f->getClass()->setField(*f, "__mouseScrollVCounter", runtime::Value(INT32_MAX));
        stage->__mouseX = d.x;
        stage->__mouseY = d.y;
        heron::events::Event frame("enterFrame");
        f->this_onEnterFrame(frame);
        EXPECT_GE(f->get_scrollV(), 1);
        EXPECT_LE(f->get_scrollV(), f->get_maxScrollV());
        if (d.across) {
            EXPECT_LE(f->get_scrollH(), f->get_maxScrollH());
        }
    }
    stage->removeChild(f.get());
}
