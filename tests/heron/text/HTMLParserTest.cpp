#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heron/text/StyleSheet.h"
#include "heron/text/TextFormat.h"
#include "heron/text/TextFormatAlign.h"
#include "heron/text/_internal/HTMLParser.h"
#include "runtime/Utf.h"

using heron::text::StyleSheet;
using heron::text::TextFormat;
using heron::text::_internal::HTMLParser;
using heron::text::_internal::TextFormatRange;
using runtime::Ref;

namespace {

struct Parsed {
    std::u16string text;
    std::vector<Ref<TextFormatRange>> ranges;
    Ref<TextFormat> fieldFormat;
};

Parsed parse(const std::u16string& html, bool multiline = true, StyleSheet* styles = nullptr) {
    Parsed p;
    p.fieldFormat = runtime::make<TextFormat>(std::string("_serif"), 12, 0);
    p.ranges.push_back(runtime::make<TextFormatRange>(runtime::make<TextFormat>(), 0, 0));
    p.text = HTMLParser::parse(html, multiline, styles, p.fieldFormat, p.ranges);
    return p;
}

std::vector<std::pair<int32_t, int32_t>> spans(const Parsed& p) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& r : p.ranges) out.emplace_back(r->start, r->end);
    return out;
}

}  // namespace

TEST(HTMLParser, TextAndRanges) {
    struct Case {
        const char16_t* html;
        bool multiline;
        const char16_t* text;
        std::vector<std::pair<int32_t, int32_t>> ranges;
    };
    const Case cases[] = {
        {u"Hello", true, u"Hello", {{0, 5}}},
        {u"", true, u"", {{0, 0}}},
        {u"a&lt;b&gt;", true, u"a<b>", {{0, 4}}},
        {u"&#60;b&#62;x", true, u"x", {{0, 1}}},
        {u"a&nbsp;b", true, u"a b", {{0, 3}}},
        {u"&#X41;", true, u"&#X41;", {{0, 6}}},
        {u"&#x41;&#65;", true, u"AA", {{0, 2}}},
        {u"&#xD800;", true, u"\uFFFD", {{0, 1}}},
        {u"&amp;lt;", true, u"&lt;", {{0, 4}}},
        {u"&#38;lt;", true, u"<", {{0, 1}}},
        {u"a<br>b<BR/>c", true, u"a\nb\nc", {{0, 5}}},
        {u"a<br>b<BR/>c", false, u"abc", {{0, 3}}},
        {u"<p>a</p><p>b</p>", true, u"a\nb\n", {{0, 1}, {2, 3}}},
        {u"<p>a</p><p>b</p>", false, u"ab", {{0, 1}, {1, 2}}},
        {u"x<p>y", false, u"x\ny", {{0, 1}, {2, 3}}},
        {u"<li>a</li><li>b</li>", true, u"\u2022 a\n\u2022 b\n", {{0, 2}, {2, 3}, {4, 6}, {6, 7}}},
        {u"<b>bold</b> plain", true, u"bold plain", {{0, 4}, {4, 10}}},
        {u"a < b", true, u"a  b", {{0, 2}, {2, 4}}},
        // Malformed text keeps what surrounds the fault: a stray closing tag and a ">" before any tag.
        {u"x</b>y", true, u"xy", {{0, 1}, {1, 2}}},
        {u"1 > 0 <b>x</b>", true, u"1 > 0 x", {{0, 6}, {6, 7}}},
        {u"<u>open", true, u"open", {{0, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(runtime::utf::toUtf8(c.html));
        const Parsed p = parse(c.html, c.multiline);
        EXPECT_EQ(p.text, c.text);
        EXPECT_EQ(spans(p), c.ranges);
    }
    // Without tags the one range is the field's format itself; with tags formats are copies.
    const Parsed plain = parse(u"Hello");
    EXPECT_EQ(plain.ranges[0]->format, plain.fieldFormat);
    const Parsed bold = parse(u"<b>bold</b> plain");
    EXPECT_EQ(bold.ranges[0]->format->bold, true);
    EXPECT_NE(bold.ranges[1]->format, bold.fieldFormat);
    EXPECT_EQ(bold.ranges[1]->format->bold, std::nullopt);
    EXPECT_NE(bold.ranges[0]->format->__cacheKey, bold.ranges[1]->format->__cacheKey)
        << "bold runs are shaped apart from regular ones";
    const Parsed list = parse(u"<u><li>a</li></u>");
    EXPECT_EQ(list.ranges[0]->format->underline, false) << "bullets are never underlined";
}

// Tags nest as deep as the text says: the parser keeps its open tags on lists of its own, so that a
// text nested far past what a walk of the machine stack could take is read like any other.
TEST(HTMLParser, TagsNestedFarPastAnyStackAreRead) {
    constexpr int kDepth = 100000;
    std::u16string html;
    for (int i = 0; i < kDepth; ++i) html += u"<i>";
    html += u"x";
    for (int i = 0; i < kDepth; ++i) html += u"</i>";
    html += u"y";
    const Parsed p = parse(html);
    EXPECT_EQ(p.text, u"xy");
    ASSERT_EQ(spans(p), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 2}}));
    EXPECT_EQ(p.ranges[0]->format->italic, true);
    EXPECT_EQ(p.ranges[1]->format->italic, std::nullopt);
}

TEST(HTMLParser, Attributes) {
    const Parsed font = parse(u"<FONT COLOR='#ff0000' SIZE='+2' face=\"Mono\">r</FONT>");
    EXPECT_EQ(font.ranges[0]->format->color, 0xFF0000);
    EXPECT_EQ(font.ranges[0]->format->size, 14);
    EXPECT_EQ(font.ranges[0]->format->font, std::string("Mono"));
    EXPECT_EQ(parse(u"<font size='20'><font size='+2'>x</font></font>").ranges[0]->format->size, 14)
        << "a relative size is taken from below the top of the stack";
    EXPECT_EQ(parse(u"<font>s size='30'</font>").ranges[0]->format->size, 30);
    EXPECT_EQ(parse(u"<font color='#zz'>c</font>").ranges[0]->format->color, 0);
    EXPECT_EQ(parse(u"<p align='CENTER'>t</p>").ranges[0]->format->align, heron::text::TextFormatAlign::CENTER);
    EXPECT_EQ(parse(u"<p align='middle'>t</p>").ranges[0]->format->align, std::nullopt);
    const Parsed tf = parse(u"<textformat tabstops='10 20  30' blockindent='5' indent='7' leading='big'>t</textformat>");
    EXPECT_EQ(*tf.ranges[0]->format->tabStops, (std::vector<int32_t>{10, 20, 0, 30}));
    EXPECT_EQ(tf.ranges[0]->format->blockIndent, 5);
    EXPECT_EQ(tf.ranges[0]->format->indent, 7);
    EXPECT_EQ(tf.ranges[0]->format->leading, std::nullopt);
    EXPECT_EQ(parse(u"<a href='x?a=1&amp;b=2'>l</a>").ranges[0]->format->url, std::string("x?a=1&amp;b=2"));
    EXPECT_EQ(parse(u"<i>i</i><em>e</em>").ranges[1]->format->italic, true);
}

TEST(HTMLParser, StyleSheets) {
    auto styles = runtime::make<StyleSheet>();
    runtime::Value red = runtime::Value::object();
    red.setField("color", runtime::Value("#ff0000"));
    styles->__styles[".red"] = red;
    runtime::Value paragraph = runtime::Value::object();
    paragraph.setField("textIndent", runtime::Value("12px"));
    paragraph.setField("color", runtime::Value(255));
    paragraph.setField("fontFamily", runtime::Value("Verdana, sans-serif"));
    paragraph.setField("fontWeight", runtime::Value("bold"));
    paragraph.setField("textAlign", runtime::Value("start"));
    styles->__styles["p"] = paragraph;

    const Parsed span = parse(u"<span class='red'>x</span>", true, styles.get());
    EXPECT_EQ(span.text, u"x");
    EXPECT_EQ(span.ranges[0]->format->color, 0xFF0000);
    const Parsed p = parse(u"<P>t</P>", true, styles.get());
    const TextFormat& f = *p.ranges[0]->format;
    EXPECT_EQ(f.blockIndent, 12);
    EXPECT_EQ(f.color, 0x255) << "decimal digits read as hexadecimal";
    EXPECT_EQ(f.font, std::string("Verdana"));
    EXPECT_EQ(f.bold, true);
    EXPECT_EQ(f.align, std::nullopt) << "start is not a style alignment";

    EXPECT_EQ(StyleSheet::__parseFont(std::string("sans-serif")), std::string("_sans"));
    EXPECT_EQ(StyleSheet::__parseFont(std::string("Serif")), std::string("Serif"));
    EXPECT_EQ(StyleSheet::__parseFont(std::string("mono")), std::string("_typewriter"));
    styles->clear();
    EXPECT_TRUE(styles->__styles.empty());
}

TEST(HTMLParser, IntegerAttributes) {
    struct Case {
        const char16_t* text;
        std::optional<int32_t> value;
    };
    const Case cases[] = {{u"12px", 12}, {u"+2", 2}, {u"-3", -3}, {u"big", std::nullopt}, {u"  0x1F", 31},
                          {u"-0x10", -16}, {u"0xzz", 0}, {u"", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(runtime::utf::toUtf8(c.text));
        EXPECT_EQ(HTMLParser::parseInt_(c.text), c.value);
    }
}

// A letter spacing is read as a floating-point number; one too large for it counts as no number,
// so the format keeps the spacing it had, and nothing but text and ranges leave the parser.
TEST(HTMLParser, LetterSpacingBeyondTheFloatRangeIsLeftAlone) {
    struct Case {
        std::string value;
        std::optional<double> spacing;
    };
    const Case cases[] = {{"3px", 3},
                          {"-2.5", 2},
                          {"1" + std::string(300, '0'), 1e300},
                          {std::string(400, '9'), std::nullopt},
                          {"x" + std::string(400, '1') + "y", std::nullopt},
                          {"none", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.substr(0, 12));
        auto styles = runtime::make<StyleSheet>();
        runtime::Value p = runtime::Value::object();
        p.setField("letterSpacing", runtime::Value(c.value));
        styles->__styles["p"] = p;
        Parsed parsed;
        ASSERT_NO_THROW(parsed = parse(u"<p>t</p>", true, styles.get()));
        EXPECT_EQ(parsed.ranges[0]->format->letterSpacing, c.spacing);
    }
}
