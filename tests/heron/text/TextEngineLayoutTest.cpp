#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "heron/text/TextField.h"
#include "heron/text/TextFormatAlign.h"
#include "runtime/Utf.h"
#include "TextFixture.h"

using heron::text::TextField;
using heron::text::TextFormat;
using namespace heron::text::TextFormatAlign;

namespace {

struct Group {
    int32_t start, end, line;
    double offsetX, offsetY, width;
    bool operator==(const Group&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Group& g) {
    return os << "(" << g.start << "-" << g.end << " line " << g.line << " at " << g.offsetX << "," << g.offsetY
              << " w " << g.width << ")";
}

std::vector<Group> groupsOf(TextField& f) {
    f.__updateLayout();
    std::vector<Group> out;
    for (const auto& g : f.__textEngine->layoutGroups) {
        out.push_back({g->startIndex, g->endIndex, g->lineIndex, g->offsetX, g->offsetY, g->width});
    }
    return out;
}

}  // namespace

struct TextLayoutTest : testsupport::TextFixture {};

// Characters are 10 wide, spaces 5, "@" 60; every line is 20 high.
TEST_F(TextLayoutTest, LineBreaksWrapPointsAndOverlongWords) {
    struct Case {
        const char16_t* text;
        double width;
        bool wordWrap;
        std::optional<int32_t> align;
        std::vector<Group> groups;
    };
    const Case cases[] = {
        {u"abc", 100, false, {}, {{0, 3, 0, 2, 2, 30}}},
        {u"a b", 100, false, {}, {{0, 3, 0, 2, 2, 25}}},
        {u"ab\n", 100, false, {}, {{0, 2, 0, 2, 2, 20}, {3, 3, 1, 2, 22, 0}}},
        {u"a\n\nb", 100, false, {}, {{0, 1, 0, 2, 2, 10}, {2, 2, 1, 2, 22, 0}, {3, 4, 2, 2, 42, 10}}},
        {u"a\r\nb", 100, false, {}, {{0, 1, 0, 2, 2, 10}, {2, 2, 1, 2, 22, 0}, {3, 4, 2, 2, 42, 10}}},
        {u"x y\n", 100, false, {}, {{0, 3, 0, 2, 2, 25}, {4, 4, 1, 2, 22, 0}}},
        {u"abcdefghijkl", 50, false, {}, {{0, 12, 0, 2, 2, 120}}},
        {u"abcdefghij", 50, true, {}, {{0, 4, 0, 2, 2, 40}, {4, 8, 1, 2, 22, 40}, {8, 10, 2, 2, 42, 20}}},
        // A line of one space that a wrap trims keeps its empty group.
        {u" abcdefgh", 50, true, {}, {{0, 0, 0, 2, 2, 0}, {1, 5, 1, 2, 22, 40}, {5, 9, 2, 2, 42, 40}}},
        {u"aaa bbbb", 50, true, {}, {{0, 3, 0, 2, 2, 30}, {4, 8, 1, 2, 22, 40}}},
        {u"abc", 4, true, {}, {{0, 1, 0, 2, 2, 10}, {1, 2, 1, 2, 22, 10}, {2, 3, 2, 2, 42, 10}, {3, 3, 3, 2, 62, 0}}},
        {u"abcdefghij", 3, true, {}, {{0, 10, 0, 2, 2, 100}}},
        {u"@@", 50, true, {}, {{0, 1, 0, 2, 2, 60}, {1, 2, 1, 2, 22, 60}, {2, 2, 2, 2, 42, 0}}},
        // Trailing blanks do not count when a run is split: the word, tab and space stay whole.
        {u"abcd\t ", 50, true, {}, {{0, 6, 0, 2, 2, 55}}},
        {u"a b", 100, false, JUSTIFY, {{0, 1, 0, 2, 2, 10}, {2, 3, 0, 17, 2, 10}}},
        {u"ab a", 100, false, CENTER, {{0, 4, 0, 33, 2, 35}}},
        {u"ab a", 100, false, RIGHT, {{0, 4, 0, 63, 2, 35}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(runtime::utf::toUtf8(c.text));
        auto f = field(c.width, [&](TextFormat& format) { format.align = c.align ? c.align : LEFT; });
        f->set_wordWrap(c.wordWrap);
        f->set_text(std::u16string(c.text));
        EXPECT_EQ(groupsOf(*f), c.groups);
    }
}

TEST_F(TextLayoutTest, JustifiedParagraphSpreadsAllButItsLastLine) {
    auto f = field(70, [](TextFormat& format) { format.align = JUSTIFY; });
    f->set_wordWrap(true);
    f->set_text(std::u16string(u"aa bb cc dd ee ff"));
    ASSERT_GE(f->get_numLines(), 2);
    const auto& e = *f->__textEngine;
    const int32_t last = e.numLines - 1;
    for (int32_t line = 0; line < e.numLines; ++line) {
        SCOPED_TRACE(line);
        const auto& groups = e.layoutGroups;
        double right = 0;
        for (const auto& g : groups) {
            if (g->lineIndex == line) right = g->offsetX + g->width;
        }
        if (line < last) {
            EXPECT_DOUBLE_EQ(right, 68) << "spread to the available width";
        } else {
            EXPECT_LT(right, 68);
        }
    }
}

TEST_F(TextLayoutTest, MeasurementScrollingAndBounds) {
    auto f = field();
    f->set_text(std::u16string(u"a\r\nb"));
    f->__updateLayout();
    EXPECT_EQ(f->__textEngine->lineBreaks, (std::vector<int32_t>{1, 2}));

    // 150 pixels of text in a 100-pixel field scrolls 54 at most.
    f->set_text(std::u16string(u"abcdefghijklmno"));
    EXPECT_EQ(f->get_textWidth(), 150);
    EXPECT_EQ(f->get_maxScrollH(), 54);
    EXPECT_EQ(f->set_scrollH(80), 54);
    EXPECT_EQ(f->set_scrollH(-5), 0);

    // Three 20-pixel lines in a 50-pixel field.
    f->set_height(50);
    f->set_text(std::u16string(u"a\nb\nc"));
    EXPECT_EQ(f->get_numLines(), 3);
    EXPECT_EQ(f->get_maxScrollV(), 2);
    EXPECT_EQ(f->get_bottomScrollV(), 2);
    EXPECT_EQ(f->set_scrollV(0), 1);
    EXPECT_EQ(f->set_scrollV(1000), 2);

    // Leading counts in the height of a single line only.
    auto led = field(100, [](TextFormat& format) { format.leading = 3; });
    led->set_text(std::u16string(u"abc"));
    EXPECT_EQ(led->get_textHeight(), 23);
    led->set_text(std::u16string(u"abc\ndef"));
    EXPECT_EQ(led->get_textHeight(), 43);

    // An empty input field measures one line of its default format.
    auto input = field();
    input->set_type(1);
    EXPECT_EQ(input->get_textHeight(), 20);
    EXPECT_EQ(input->get_numLines(), 1);

    // Auto-size keeps the text's size (width only without word wrap); a border adds a pixel.
    auto sized = field();
    sized->set_autoSize(1);
    sized->set_text(std::u16string(u"abc"));
    EXPECT_EQ(sized->get_width(), 34);
    EXPECT_EQ(sized->get_height(), 24);
    sized->__textEngine->border = true;
    sized->markLayout_();
    sized->__updateLayout();
    EXPECT_EQ(sized->__textEngine->bounds->width, 35);
}

TEST_F(TextLayoutTest, AutoSizeKeepsTheAnchoredEdge) {
    struct Case {
        int32_t autoSize;
        double x;
    };
    for (const Case c : {Case{1, 10}, Case{0, 10 + (100 - 34) * 0.5}, Case{3, 10 + 100 - 34}, Case{2, 10}}) {
        SCOPED_TRACE(c.autoSize);
        auto f = field();
        f->set_x(10);
        f->set_autoSize(c.autoSize);
        f->set_text(std::u16string(u"abc"));
        f->__updateLayout();
        EXPECT_DOUBLE_EQ(f->get_x(), c.x);
    }
}

TEST_F(TextLayoutTest, RangesEndingBeforeTheTextAreReportedAndLayoutFinishes) {
    wren::utils::Log::level = 0;  // the warning itself is not under test here
    auto f = field();
    f->set_text(std::u16string(u"abcdefghijklmno"));
    f->__textEngine->textFormatRanges[0]->end = 10;
    f->markLayout_();
    EXPECT_EQ(f->get_numLines(), 1);
    EXPECT_FALSE(f->__textEngine->layoutGroups.empty());
}

TEST_F(TextLayoutTest, SpansAcrossRangesTakeEachRangesMetrics) {
    auto f = field();
    f->set_text(std::u16string(u"abc defghijk lmnopqrst"));
    auto big = runtime::make<TextFormat>();
    big->size = 40;
    f->setTextFormat(big, 5, 20);
    f->__updateLayout();
    const auto& groups = f->__textEngine->layoutGroups;
    ASSERT_GE(groups.size(), 2u);
    bool sawBig = false;
    for (const auto& g : groups) {
        if (g->startIndex >= 5 && g->endIndex <= 20) {
            sawBig = true;
            EXPECT_EQ(g->height, 40) << "the line takes the largest height";
        }
    }
    EXPECT_TRUE(sawBig);
    EXPECT_EQ(f->__textEngine->lineHeights.at(0), 40);
}

// The line feed that ends an HTML paragraph lies outside every format range: the line it ends is
// as high as its own text, and the larger paragraph after it counts only for its own lines.
TEST_F(TextLayoutTest, ALineBeforeALargerParagraphKeepsItsOwnHeight) {
    struct Case {
        const char16_t* html;
        std::vector<double> heights;
    };
    const Case cases[] = {
        {u"<p>ab</p><p><font size='40'>cd</font></p>", {20, 40}},
        {u"<p>a b</p><p><font size='40'>c</font></p>", {20, 40}},
        {u"<p>a</p><p><font size='40'>b c</font></p>", {20, 40}},
        {u"<p>a b</p><p><font size='40'>c d</font></p><p>e</p>", {20, 40, 20}},
        {u"<p><font size='40'>a</font></p><p>b c</p>", {40, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(runtime::utf::toUtf8(c.html));
        auto f = field(200);
        f->set_multiline(true);
        (void)f->set_htmlText(std::u16string(c.html));
        f->__updateLayout();
        EXPECT_EQ(f->__textEngine->lineHeights, c.heights);
    }
}

// The ranges end before the text: the line feeds after the last range lie outside every range.
TEST_F(TextLayoutTest, TextPastTheLastRangeNeverGivesAGroupEndingBeforeItsStart) {
    wren::utils::Log::level = 0;  // the warning itself is not under test here
    auto f = field(100);
    f->set_text(std::u16string(u"ab\ncd\n\n"));
    f->__textEngine->textFormatRanges[0]->end = 5;
    f->markLayout_();
    for (const Group& g : groupsOf(*f)) {
        SCOPED_TRACE(::testing::PrintToString(g));
        EXPECT_LE(g.start, g.end);
    }
}

// A paragraph's line feed lies outside every range, a break tag's inside: both end the same lines,
// and every position of the text, its end included, lies on a line that the field counts.
TEST_F(TextLayoutTest, ParagraphEndsAndLineBreaksMakeTheSameLines) {
    wren::utils::Log::level = 0;  // text past the last range is reported; not under test here
    const struct {
        const char16_t* paragraphs;
        const char16_t* breaks;
        int32_t lines;
    } cases[] = {
        {u"<p>a</p><p></p>", u"a<br><br>", 2},
        {u"<p>a</p>", u"a<br>", 1},
        {u"<p>ab</p><p></p><p></p>", u"ab<br><br><br>", 3},
        {u"<p>a b</p><p></p>", u"a b<br><br>", 2},
        {u"<p>a</p><p></p><p>b</p>", u"a<br><br>b<br>", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(runtime::utf::toUtf8(c.paragraphs));
        std::vector<std::vector<int32_t>> linesOfChars;
        std::vector<std::vector<double>> heights;
        for (const char16_t* html : {c.paragraphs, c.breaks}) {
            auto f = field(200);
            f->set_multiline(true);
            (void)f->set_htmlText(std::u16string(html));
            EXPECT_EQ(f->get_numLines(), c.lines) << runtime::utf::toUtf8(html);
            std::vector<int32_t> lines;
            for (int32_t i = 0; i <= static_cast<int32_t>(f->get_text().size()); ++i) {
                lines.push_back(f->getLineIndexOfChar(i));
                EXPECT_GE(lines.back(), 0) << runtime::utf::toUtf8(html) << " at " << i;
                EXPECT_LT(lines.back(), c.lines) << runtime::utf::toUtf8(html) << " at " << i;
            }
            linesOfChars.push_back(lines);
            heights.push_back(f->__textEngine->lineHeights);
        }
        EXPECT_EQ(linesOfChars[0], linesOfChars[1]);
        EXPECT_EQ(heights[0], heights[1]);
    }
}

// A text that starts with a space: a wrap trims the space off its line but leaves that line its
// empty group, and a justified paragraph skips the space. Every position lies on a counted line.
TEST_F(TextLayoutTest, ALeadingSpaceLiesOnTheFirstLine) {
    wren::utils::Log::level = 0;  // a paragraph's line feed past the last range is reported; not under test here
    const struct {
        const char16_t* text;
        bool html;
        double width;
        int32_t align;
    } cases[] = {
        {u" ab", false, 0, LEFT},
        {u" abcdefgh", false, 50, LEFT},
        {u"<p> ab</p>", true, 0, LEFT},
        {u" ab", false, 100, JUSTIFY},
        {u" abcdefgh", false, 50, JUSTIFY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(runtime::utf::toUtf8(c.text));
        auto f = field(c.width, [&](TextFormat& format) { format.align = c.align; });
        f->set_multiline(true);
        f->set_wordWrap(true);
        if (c.html) {
            (void)f->set_htmlText(std::u16string(c.text));
        } else {
            f->set_text(std::u16string(c.text));
        }
        EXPECT_EQ(f->getLineIndexOfChar(0), 0);
        for (int32_t i = 1; i <= static_cast<int32_t>(f->get_text().size()); ++i) {
            const int32_t line = f->getLineIndexOfChar(i);
            EXPECT_TRUE(line >= 0 && line < f->get_numLines()) << "position " << i << " on line " << line;
        }
    }
}

// In fields down to no room at all, a wrap never leaves a line without a group, and every character
// lies on the same line whatever the alignment. A justified paragraph skips its spaces,
// which may wrap on their own: the word after such a space starts the line they opened instead of
// closing it and leaving it empty.
TEST_F(TextLayoutTest, NoWrapLeavesAnEmptyLineInAnyAlignment) {
    const char16_t* texts[] = {u" b",  u"a b",   u"  b",    u" \tb",           u"\t b",   u"a  b",
                               u"ab cd", u"abc d", u"b c d", u"aaaa bbbbbbbbbb", u"a\n b", u"ab\n\ncd ef"};
    const double widths[] = {0, 1, 2, 3, 4, 5, 30, 48};
    const int32_t aligns[] = {LEFT, CENTER, RIGHT, JUSTIFY};
    for (const char16_t* text : texts) {
        for (const double width : widths) {
            std::vector<int32_t> leftLines;
            for (const int32_t align : aligns) {
                SCOPED_TRACE(runtime::utf::toUtf8(text) + " at width " + std::to_string(width) + " aligned " +
                             std::to_string(align));
                auto f = field(width, [&](TextFormat& format) { format.align = align; });
                f->set_multiline(true);
                f->set_wordWrap(true);
                f->set_text(std::u16string(text));
                // The empty group after a split run's last cut is no line the field counts.
                std::vector<bool> held(static_cast<size_t>(f->get_numLines()), false);
                for (const Group& g : groupsOf(*f)) {
                    ASSERT_GE(g.line, 0);
                    if (g.line < f->get_numLines()) held[static_cast<size_t>(g.line)] = true;
                    else EXPECT_EQ(g.start, g.end) << ::testing::PrintToString(g);
                }
                EXPECT_EQ(held, std::vector<bool>(held.size(), true)) << ::testing::PrintToString(groupsOf(*f));
                // The line of each character but spaces (a justified paragraph places its spaces in
                // no group) and line breaks (never placed).
                std::vector<int32_t> lines;
                const std::u16string placed = f->get_text();
                for (size_t i = 0; i < placed.size(); ++i) {
                    if (placed[i] == u' ' || placed[i] == u'\n' || placed[i] == u'\r') continue;
                    int32_t line = -1;
                    for (const Group& g : groupsOf(*f)) {
                        if (g.start <= static_cast<int32_t>(i) && static_cast<int32_t>(i) < g.end) line = g.line;
                    }
                    lines.push_back(line);
                }
                if (align == LEFT) leftLines = lines;
                EXPECT_EQ(lines, leftLines);
                EXPECT_EQ(std::count(lines.begin(), lines.end(), -1), 0);
            }
        }
    }
    // The text that showed it: a space then a letter, justified, with no room or 4 pixels.
    for (const double width : {0.0, 4.0}) {
        auto f = field(width, [](TextFormat& format) { format.align = JUSTIFY; });
        f->set_wordWrap(true);
        f->set_text(std::u16string(u" b"));
        EXPECT_EQ(f->getLineIndexOfChar(0), 0) << width;
        EXPECT_EQ(f->getLineIndexOfChar(1), 1) << width;
        EXPECT_EQ(groupsOf(*f).at(1).line, 1) << width;
    }
}
