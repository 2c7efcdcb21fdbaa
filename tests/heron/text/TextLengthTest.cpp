// Layout work that a text's length drives grows linearly with it: a long word split over many
// lines, a long line of words and many lines are laid out, and walked by the position queries, with
// work counted where it is done (code units shaped and hashed, glyph positions copied, groups and
// lines walked), never timed. The results stay what they were: the table below was taken from the
// layout before it stopped measuring the rest of a split word again at every line.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "heron/text/TextField.h"
#include "heron/text/TextFormatAlign.h"
#include "heron/text/_internal/LayoutWork.h"
#include "runtime/Utf.h"
#include "TextFixture.h"

using heron::text::TextField;
using heron::text::TextFormat;
using heron::text::_internal::LayoutWork;
using namespace heron::text::TextFormatAlign;

namespace {

constexpr const char16_t* kKerning = u"AVTWYoaer.,-LPy";
constexpr const char16_t* kLetters = u"abcdefghijklmnopqrstuvwxyz";

// `length` letters of `letters` in an order that does not repeat a line's worth.
std::u16string word(const char16_t* letters, int32_t length) {
    const std::u16string pool(letters);
    std::u16string out;
    uint32_t state = 7;
    while (static_cast<int32_t>(out.size()) < length) {
        state = state * 1664525u + 1013904223u;
        out += pool[(state >> 24) % pool.size()];
    }
    return out;
}

std::u16string repeat(const std::u16string& part, int32_t times) {
    std::u16string out;
    for (int32_t i = 0; i < times; ++i) out += part;
    return out;
}

std::string number(double v) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return {buffer, end};
}

// Each group as start-end@line+offsetX:width, and /sum when its advances add up to another width.
std::string groupsOf(TextField& f) {
    f.__updateLayout();
    std::string out;
    for (const auto& g : f.__textEngine->layoutGroups) {
        double sum = 0;
        if (g->positions) {
            for (const auto& p : *g->positions) sum += p.advance.x;
        }
        out += std::to_string(g->startIndex) + "-" + std::to_string(g->endIndex) + "@" + std::to_string(g->lineIndex) + "+" +
               number(g->offsetX) + ":" + number(g->width);
        if (sum != g->width) out += "/" + number(sum);
        out += " ";
    }
    return out;
}

void applyBold(TextField& f, int32_t from, int32_t to, int32_t every) {
    auto bold = runtime::make<TextFormat>();
    bold->bold = true;
    if (from >= 0 && every == 0) f.setTextFormat(bold, from, to);
    for (int32_t at = from; every > 0 && at + to - from <= static_cast<int32_t>(f.get_text().size()); at += every) {
        f.setTextFormat(bold, at, at + to - from);
    }
}

}  // namespace

// In the device sans font, whose kerning, marks and ligatures make the shaper mark many cuts unsafe.
TEST(TextLengthResults, LongWordsAndLinesLayOutAsBefore) {
    wren::_internal::backend::native::NativeCFFI::__init();
    struct Case {
        const char* name;
        std::u16string text;
        double width;
        bool wordWrap;
        int32_t align;
        double letterSpacing;
        int32_t size;
        // Bold from boldFrom to boldTo, and again every `every` characters when that is not 0.
        int32_t boldFrom, boldTo, every;
        const char* groups;
    };
    const std::u16string kerned = word(kKerning, 150);
    const Case cases[] = {
        {"kerned word", kerned, 90, true, LEFT, 0, 14, -1, -1, 0,
         "0-11@0+2:80 11-21@1+2:84 21-31@2+2:84 31-41@3+2:81 41-52@4+2:86 52-62@5+2:85 62-72@6+2:86 72-82@7+2:86 "
         "82-92@8+2:79 92-104@9+2:85 104-116@10+2:84 116-125@11+2:79 125-134@12+2:79 134-142@13+2:78 "
         "142-150@14+2:69 "},
        {"kerned word, letter spacing 0.7", kerned, 90, true, LEFT, 0.7, 14, -1, -1, 0,
         "0-10@0+2:83.00000000000001 10-19@1+2:79.30000000000001 19-28@2+2:85.30000000000001 "
         "28-38@3+2:82.00000000000001 38-48@4+2:81.00000000000001 48-57@5+2:84.30000000000001 "
         "57-66@6+2:83.30000000000001 66-75@7+2:84.30000000000001 75-83@8+2:77.60000000000001 "
         "83-93@9+2:84.00000000000001 93-104@10+2:84.70000000000002 104-114@11+2:78.00000000000001 "
         "114-124@12+2:85.00000000000001 124-132@13+2:82.60000000000001 132-140@14+2:76.60000000000001 "
         "140-148@15+2:80.60000000000001 148-150@16+2:18.4 "},
        {"kerned word, justified", kerned, 90, true, JUSTIFY, 0, 14, -1, -1, 0,
         "0-11@0+2:80 11-21@1+2:84 21-31@2+2:84 31-41@3+2:81 41-52@4+2:86 52-62@5+2:85 62-72@6+2:86 72-82@7+2:86 "
         "82-92@8+2:79 92-104@9+2:85 104-116@10+2:84 116-125@11+2:79 125-134@12+2:79 134-142@13+2:78 "
         "142-150@14+2:69 "},
        {"kerned word, centred at size 8", kerned, 80, true, CENTER, 0, 8, -1, -1, 0,
         "0-17@0+4:73 17-34@1+2:76 34-51@2+2:76 51-67@3+3:75 67-82@4+3:74 82-99@5+3:74 99-117@6+3:74 "
         "117-132@7+4:72 132-146@8+3:74 146-150@9+31:18 "},
        {"marks and ligatures", repeat(u"Toffice\u0301A\u030AVfi", 20), 90, true, LEFT, 0, 14, -1, -1, 0,
         "0-11@0+2:69 11-23@1+2:68 23-34@2+2:68 34-45@3+2:69 45-56@4+2:66 56-68@5+2:73 68-80@6+2:73 80-92@7+2:69 "
         "92-103@8+2:65 103-115@9+2:73 115-127@10+2:68 127-138@11+2:68 138-149@12+2:69 149-160@13+2:66 "
         "160-172@14+2:73 172-184@15+2:73 184-196@16+2:69 196-207@17+2:65 207-219@18+2:73 219-231@19+2:68 "
         "231-242@20+2:68 242-253@21+2:69 253-260@22+2:38 "},
        {"surrogate pairs", repeat(u"ab\U0001D400T", 50), 90, true, LEFT, 0, 14, -1, -1, 0,
         "0-9@0+2:61 9-18@1+2:76 18-27@2+2:76 27-36@3+2:61 36-45@4+2:61 45-54@5+2:61 54-63@6+2:76 63-72@7+2:76 "
         "72-81@8+2:61 81-90@9+2:61 90-99@10+2:61 99-108@11+2:76 108-117@12+2:76 117-126@13+2:61 126-135@14+2:61 "
         "135-144@15+2:61 144-153@16+2:76 153-162@17+2:76 162-171@18+2:61 171-180@19+2:61 180-189@20+2:61 "
         "189-198@21+2:76 198-207@22+2:76 207-216@23+2:61 216-225@24+2:61 225-234@25+2:61 234-243@26+2:76 "
         "243-250@27+2:58 "},
        {"bold span inside", kerned, 90, true, LEFT, 0, 14, 30, 100, 0,
         "0-11@0+2:80 11-21@1+2:84 21-30@2+2:79 30-31@2+81:6 31-40@3+2:79 40-49@4+2:77 49-58@5+2:85 58-67@6+2:86 "
         "67-75@7+2:77 75-83@8+2:81 83-92@9+2:79 92-100@10+2:67 100-103@10+69:18 103-114@11+2:79 114-124@12+2:78 "
         "124-132@13+2:77 132-141@14+2:80 141-150@15+2:83 "},
        {"bold span to the end", kerned, 90, true, LEFT, 0, 14, 100, 150, 0,
         "0-11@0+2:80 11-21@1+2:84 21-31@2+2:84 31-41@3+2:81 41-52@4+2:86 52-62@5+2:85 62-72@6+2:86 72-82@7+2:86 "
         "82-92@8+2:79 92-100@9+2:59 100-103@9+61:21 103-113@10+2:83 113-123@11+2:85 123-131@12+2:79 "
         "131-139@13+2:82 139-147@14+2:84 147-150@15+2:28 "},
        {"bold every 7 characters", kerned, 90, true, LEFT, 0, 14, 0, 3, 7,
         "0-3@0+2:27 3-7@0+29:29 7-10@0+58:26 10-11@0+84:4 11-14@1+2:23 14-17@1+25:30 17-20@1+55:25 20-21@2+2:9 "
         "21-24@2+11:28 24-28@2+39:39 28-31@3+2:23 31-35@3+25:29 35-38@3+54:28 38-39@3+82:6 39-42@4+2:29 "
         "42-45@4+31:26 45-49@4+57:25 49-52@5+2:32 52-56@5+34:32 56-58@5+66:18 58-59@6+2:11 59-63@6+13:35 "
         "63-66@6+48:26 66-67@6+74:9 67-70@7+2:25 70-73@7+27:31 73-76@7+58:25 76-77@8+2:6 77-80@8+8:35 "
         "80-84@8+43:34 84-85@8+77:9 85-87@9+2:12 87-91@9+14:32 91-94@9+46:29 94-95@9+75:6 95-98@10+2:23 "
         "98-101@10+25:20 101-105@10+45:26 105-106@10+71:15 106-108@11+2:14 108-112@11+16:31 112-115@11+47:21 "
         "115-117@11+68:14 117-119@12+2:14 119-122@12+16:29 122-126@12+45:39 126-129@13+2:28 129-133@13+30:39 "
         "133-135@13+69:17 135-136@14+2:10 136-140@14+12:37 140-143@14+49:35 143-147@15+2:35 147-150@15+37:28 "},
        {"justified, bold every 40 characters", kerned, 90, true, JUSTIFY, 0, 14, 5, 25, 40,
         "0-5@0+2:41 5-10@0+43:41 10-19@1+2:82 19-25@2+2:60 25-28@2+62:25 28-39@3+2:81 39-45@4+2:52 "
         "45-49@4+54:30 49-58@5+2:85 58-65@6+2:65 65-67@6+67:19 67-77@7+2:85 77-85@8+2:74 85-87@8+76:12 "
         "87-96@9+2:82 96-105@10+2:67 105-106@10+69:14 106-118@11+2:83 118-125@12+2:62 125-127@12+64:21 "
         "127-135@13+2:77 135-143@14+2:85 143-145@15+2:24 145-150@15+26:38 "},
        {"one character a line", word(kKerning, 60), 5, true, LEFT, 0, 14, -1, -1, 0,
         "0-1@0+2:10 1-2@1+2:6 2-3@2+2:9 3-4@3+2:8 4-5@4+2:8 5-6@5+2:4 6-7@6+2:9 7-8@7+2:8 8-9@8+2:9 9-10@9+2:5 "
         "10-11@10+2:4 11-12@11+2:10 12-13@12+2:4 13-14@13+2:9 14-15@14+2:9 15-16@15+2:9 16-17@16+2:9 "
         "17-18@17+2:9 18-19@18+2:10 19-20@19+2:6 20-21@20+2:9 21-22@21+2:14 22-23@22+2:6 23-24@23+2:5 "
         "24-25@24+2:14 25-26@25+2:10 26-27@26+2:10 27-28@27+2:5 28-29@28+2:10 29-30@29+2:5 30-31@30+2:5 "
         "31-32@31+2:8 32-33@32+2:8 33-34@33+2:4 34-35@34+2:9 35-36@35+2:9 36-37@36+2:9 37-38@37+2:8 "
         "38-39@38+2:6 39-40@39+2:10 40-41@40+2:10 41-42@41+2:9 42-43@42+2:5 43-44@43+2:9 44-45@44+2:9 "
         "45-46@45+2:4 46-47@46+2:8 47-48@47+2:4 48-49@48+2:9 49-50@49+2:10 50-51@50+2:9 51-52@51+2:10 "
         "52-53@52+2:9 53-54@53+2:4 54-55@54+2:10 55-56@55+2:9 56-57@56+2:8 57-58@57+2:9 58-59@58+2:10 "
         "59-60@59+2:10 60-60@60+2:0 "},
        {"negative spacing", word(kKerning, 100), 90, true, LEFT, -5, 14, -1, -1, 0,
         "0-24@0+2:69 24-48@1+2:68 48-71@2+2:80 71-96@3+2:85 96-100@4+2:8 "},
        {"line of words", repeat(u"AV To, rye. ", 20), 100, false, LEFT, 0, 14, -1, -1, 0,
         "0-240@0+2:1620 "},
        {"wrapped words", repeat(u"AV To, rye. ", 20), 120, true, LEFT, 0, 14, -1, -1, 0,
         "0-14@0+2:101/105 15-30@1+2:103/107 31-47@2+2:108/112 48-62@3+2:101/105 63-78@4+2:103/107 "
         "79-95@5+2:108/112 96-110@6+2:101/105 111-126@7+2:103/107 127-143@8+2:108/112 144-158@9+2:101/105 "
         "159-174@10+2:103/107 175-191@11+2:108/112 192-206@12+2:101/105 207-222@13+2:103/107 223-240@14+2:112 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = runtime::make<TextField>();
        auto format = runtime::make<TextFormat>(std::string("_sans"), c.size);
        format->align = c.align;
        format->letterSpacing = c.letterSpacing;
        f->set_defaultTextFormat(format);
        f->set_width(c.width);
        f->set_height(400);
        f->set_multiline(true);
        f->set_wordWrap(c.wordWrap);
        f->set_text(c.text);
        applyBold(*f, c.boldFrom, c.boldTo, c.every);
        EXPECT_EQ(groupsOf(*f), c.groups);
    }
}

// A shaper with context, whose marks say where a cut may shape otherwise: "A" before "V" is 7 wide,
// "f" before "i" is 12 and the "i" joins it, and a "T" that starts the text is 4 (every "T" is a
// cut that shapes otherwise). Other characters are 10 wide, spaces 5.
struct ContextShaper : testsupport::TextFixture {
    void SetUp() override {
        TextFixture::SetUp();
        using heron::text::_internal::TextLayout;
        TextLayout::shapeOverride_ = [](TextLayout& layout, heron::text::_internal::GlyphPositions& out) {
            ++shapings;
            const std::u16string& t = *layout.text;
            for (size_t i = 0; i < t.size(); ++i) {
                const char16_t c = t[i];
                const char16_t next = i + 1 < t.size() ? t[i + 1] : 0;
                const char16_t previous = i > 0 ? t[i - 1] : 0;
                if (c == u'i' && previous == u'f') {
                    out.push_back({{0, 0}, 0, true, {0, 0}});
                    continue;
                }
                double advance = c == u' ' ? 5 : 10;
                if (c == u'A' && next == u'V') advance = 7;
                if (c == u'f' && next == u'i') advance = 12;
                if (c == u'T' && i == 0) advance = 4;
                const bool unsafe = (c == u'A' && next == u'V') || (c == u'V' && previous == u'A') ||
                                    (c == u'f' && next == u'i') || c == u'T';
                out.push_back({{advance + layout.letterSpacing, 0}, static_cast<int32_t>(c), unsafe, {0, 0}});
            }
        };
    }
};

// Where the shaper marks a cut unsafe, the rest of the word is shaped again from the cut, and the
// lines are what measuring the whole rest again gave.
TEST_F(ContextShaper, CutsMarkedUnsafeLayOutAsBefore) {
    struct Case {
        const char* name;
        std::u16string text;
        double width;
        int32_t align;
        double letterSpacing;
        // Bold from boldFrom to boldTo, and again every `every` characters when that is not 0.
        int32_t boldFrom, boldTo, every;
        const char* groups;
    };
    const std::u16string kerned = word(u"AVTfixy", 120);
    const Case cases[] = {
        {"kerned word", kerned, 50, LEFT, 0, -1, -1, 0,
         "0-4@0+2:40 4-8@1+2:40 8-12@2+2:40 12-16@3+2:40 16-20@4+2:40 20-24@5+2:40 24-28@6+2:40 28-32@7+2:32 "
         "32-36@8+2:40 36-40@9+2:40 40-44@10+2:40 44-49@11+2:44 49-53@12+2:40 53-57@13+2:40 57-61@14+2:40 "
         "61-65@15+2:40 65-70@16+2:44 70-75@17+2:44 75-80@18+2:44 80-84@19+2:40 84-88@20+2:40 88-92@21+2:40 "
         "92-96@22+2:40 96-100@23+2:40 100-104@24+2:40 104-108@25+2:40 108-113@26+2:44 113-117@27+2:40 "
         "117-120@28+2:24 "},
        {"kerned word, letter spacing 0.3", kerned, 50, LEFT, 0.3, -1, -1, 0,
         "0-4@0+2:41.2 4-8@1+2:41.2 8-12@2+2:41.2 12-16@3+2:41.2 16-20@4+2:41.2 20-24@5+2:41.2 24-28@6+2:41.2 "
         "28-32@7+2:32.900000000000006 32-36@8+2:41.2 36-40@9+2:41.2 40-44@10+2:41.2 44-49@11+2:45.5 "
         "49-53@12+2:41.2 53-57@13+2:41.2 57-61@14+2:41.2 61-65@15+2:41.2 65-70@16+2:45.5 70-75@17+2:45.5 "
         "75-80@18+2:45.5 80-84@19+2:41.2 84-88@20+2:41.2 88-92@21+2:41.2 92-96@22+2:41.2 96-100@23+2:41.2 "
         "100-104@24+2:41.2 104-108@25+2:41.2 108-113@26+2:45.5 113-117@27+2:41.2 "
         "117-120@28+2:24.900000000000002 "},
        {"kerned word, justified", kerned, 50, JUSTIFY, 0, -1, -1, 0,
         "0-4@0+2:40 4-8@1+2:40 8-12@2+2:40 12-16@3+2:40 16-20@4+2:40 20-24@5+2:40 24-28@6+2:40 28-32@7+2:32 "
         "32-36@8+2:40 36-40@9+2:40 40-44@10+2:40 44-49@11+2:44 49-53@12+2:40 53-57@13+2:40 57-61@14+2:40 "
         "61-65@15+2:40 65-70@16+2:44 70-75@17+2:44 75-80@18+2:44 80-84@19+2:40 84-88@20+2:40 88-92@21+2:40 "
         "92-96@22+2:40 96-100@23+2:40 100-104@24+2:40 104-108@25+2:40 108-113@26+2:44 113-117@27+2:40 "
         "117-120@28+2:24 "},
        {"kerned word, one character a line", kerned.substr(0, 40), 5, LEFT, 0, -1, -1, 0,
         "0-1@0+2:10 1-2@1+2:4 2-3@2+2:4 3-4@3+2:10 4-5@4+2:10 5-6@5+2:4 6-7@6+2:10 7-8@7+2:10 8-9@8+2:10 "
         "9-10@9+2:10 10-11@10+2:10 11-12@11+2:10 12-13@12+2:10 13-14@13+2:10 14-15@14+2:10 15-16@15+2:10 "
         "16-17@16+2:10 17-18@17+2:4 18-19@18+2:4 19-20@19+2:10 20-21@20+2:10 21-22@21+2:10 22-23@22+2:4 "
         "23-24@23+2:4 24-25@24+2:10 25-26@25+2:10 26-27@26+2:10 27-28@27+2:10 28-29@28+2:10 29-30@29+2:10 "
         "30-31@30+2:10 31-32@31+2:10 32-33@32+2:10 33-34@33+2:10 34-35@34+2:10 35-36@35+2:10 36-37@36+2:10 "
         "37-38@37+2:10 38-39@38+2:10 39-40@39+2:10 40-40@40+2:0 "},
        {"kerned word, bold span", kerned, 50, LEFT, 0, 20, 70, 0,
         "0-4@0+2:40 4-8@1+2:40 8-12@2+2:40 12-16@3+2:40 16-20@4+2:40 20-24@5+2:40 24-28@6+2:40 28-32@7+2:32 "
         "32-36@8+2:40 36-40@9+2:40 40-44@10+2:40 44-49@11+2:44 49-53@12+2:40 53-57@13+2:40 57-61@14+2:40 "
         "61-65@15+2:40 65-70@16+2:44 70-75@17+2:44 75-80@18+2:44 80-84@19+2:40 84-88@20+2:40 88-92@21+2:40 "
         "92-96@22+2:40 96-100@23+2:40 100-104@24+2:40 104-108@25+2:40 108-113@26+2:44 113-117@27+2:40 "
         "117-120@28+2:24 "},
        {"kerned word, bold every 9 characters", kerned, 50, LEFT, 0, 2, 6, 9,
         "0-2@0+2:20 2-5@0+22:24 5-6@1+2:4 6-10@1+6:40 10-11@2+2:10 11-14@2+12:30 14-15@3+2:10 15-18@3+12:30 "
         "18-20@4+2:14 20-23@4+16:30 23-24@5+2:4 24-28@5+6:40 28-29@6+2:10 29-32@6+12:30 32-33@7+2:10 "
         "33-36@7+12:30 36-38@8+2:20 38-40@8+22:20 40-42@9+2:20 42-44@9+22:20 44-47@10+2:24 47-49@10+26:20 "
         "49-51@11+2:20 51-53@11+22:20 53-56@12+2:30 56-58@12+32:14 58-60@13+2:20 60-63@13+22:24 63-65@14+2:20 "
         "65-68@14+22:24 68-69@15+2:4 69-73@15+6:34 73-74@16+2:10 74-77@16+12:30 77-78@17+2:10 78-81@17+12:30 "
         "81-83@18+2:20 83-85@18+22:20 85-87@19+2:20 87-89@19+22:20 89-92@20+2:30 92-93@20+32:10 93-96@21+2:30 "
         "96-97@21+32:10 97-101@22+2:40 101-105@23+2:40 105-106@23+42:4 106-110@24+2:40 110-114@25+2:40 "
         "114-118@26+2:40 118-120@27+2:14 "},
        {"every cut unsafe", std::u16string(60, u'T'), 50, LEFT, 0, -1, -1, 0,
         "0-5@0+2:44 5-10@1+2:44 10-15@2+2:44 15-20@3+2:44 20-25@4+2:44 25-30@5+2:44 30-35@6+2:44 35-40@7+2:44 "
         "40-45@8+2:44 45-50@9+2:44 50-55@10+2:44 55-60@11+2:44 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = field(c.width, [&](TextFormat& format) {
            format.align = c.align;
            format.letterSpacing = c.letterSpacing;
        });
        f->set_multiline(true);
        f->set_wordWrap(true);
        f->set_text(c.text);
        applyBold(*f, c.boldFrom, c.boldTo, c.every);
        EXPECT_EQ(groupsOf(*f), c.groups);
    }
}

TEST_F(ContextShaper, AWordWithManyUnsafeCutsIsShapedAFewTimesOver) {
    for (const int32_t length : {2048, 32768}) {
        SCOPED_TRACE(length);
        auto f = field(50);
        f->set_wordWrap(true);
        f->set_text(word(u"AVTfixy", length));
        LayoutWork::clear();
        EXPECT_GT(f->get_numLines(), length / 5);
        EXPECT_LE(LayoutWork::shaped, 8 * length);
        EXPECT_LE(LayoutWork::hashed, 2 * length);
        EXPECT_LE(LayoutWork::copied, length);
    }
}

struct TextLengthWork : testsupport::TextFixture {};

// Characters are 10 wide and spaces 5, so a field 100 wide holds 9 characters a line.
TEST_F(TextLengthWork, LayoutWorkGrowsLinearlyWithTheText) {
    struct Case {
        const char* name;
        std::u16string (*text)(int32_t length);
        double width;
        bool wordWrap;
        void (*style)(TextField& f);
    };
    const auto word = [](int32_t n) { return ::word(kLetters, n); };
    const Case cases[] = {
        {"one word in a narrow wrapped field", word, 100, true, nullptr},
        {"one word, its first half bold", word, 100, true,
         [](TextField& f) { applyBold(f, 0, static_cast<int32_t>(f.get_text().size()) / 2, 0); }},
        {"one word, bold every 100 characters", word, 100, true, [](TextField& f) { applyBold(f, 0, 50, 100); }},
        {"a line of words", [](int32_t n) { return repeat(u"ab cd ", n / 6); }, 100, false, nullptr},
        {"a line of words wrapped in a field wider than it", [](int32_t n) { return repeat(u"ab cd ", n / 6); }, 1e300, true,
         nullptr},
        {"wrapped words", [](int32_t n) { return repeat(u"abc de ", n / 7); }, 100, true, nullptr},
        {"many lines", [](int32_t n) { return repeat(u"ab\n", n / 3); }, 100, false, nullptr},
    };
    for (const Case& c : cases) {
        for (const int32_t length : {2048, 32768}) {
            SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(length));
            auto f = field(c.width);
            f->set_multiline(true);
            f->set_wordWrap(c.wordWrap);
            f->set_text(c.text(length));
            if (c.style) c.style(*f);
            LayoutWork::clear();
            f->__updateLayout();
            EXPECT_LE(LayoutWork::shaped, 3 * length);
            EXPECT_LE(LayoutWork::hashed, 2 * length);
            EXPECT_LE(LayoutWork::copied, 2 * length);
        }
    }
}

// The device font marks cuts unsafe where kerning or a mark reaches across: the rest of the word is
// shaped again near such a cut only, never to its end.
TEST(TextLengthWorkInAFont, ALongKernedWordIsShapedAboutOnce) {
    wren::_internal::backend::native::NativeCFFI::__init();
    for (const int32_t length : {2048, 32768}) {
        SCOPED_TRACE(length);
        auto f = runtime::make<TextField>();
        f->set_defaultTextFormat(runtime::make<TextFormat>(std::string("_sans"), 14));
        f->set_width(90);
        f->set_wordWrap(true);
        f->set_text(word(kKerning, length));
        LayoutWork::clear();
        EXPECT_GT(f->get_numLines(), length / 20);
        EXPECT_LE(LayoutWork::shaped, 4 * length);
        EXPECT_LE(LayoutWork::hashed, 2 * length);
        EXPECT_LE(LayoutWork::copied, length);
    }
}

// What a caret, a selection or a click does over a text of many lines: every line's offset and
// length, every character's line and box, and the group under a point with the text scrolled to
// its end.
TEST_F(TextLengthWork, QueriesOverEveryLineAndCharacterGrowLinearly) {
    for (const int32_t length : {2048, 32768}) {
        SCOPED_TRACE(length);
        auto f = field(100);
        f->set_multiline(true);
        f->set_wordWrap(true);
        f->set_text(word(kLetters, length));
        f->__updateLayout();
        LayoutWork::clear();
        const int32_t lines = f->get_numLines();
        int32_t covered = 0;
        for (int32_t line = 0; line < lines; ++line) {
            EXPECT_EQ(f->getLineOffset(line), covered);
            covered += f->getLineLength(line);
        }
        EXPECT_EQ(covered, length);
        for (int32_t i = 0; i < length; ++i) {
            // A character where a line's group ends and the next line's begins lies on the first.
            ASSERT_EQ(f->getLineIndexOfChar(i), i == 0 ? 0 : (i - 1) / 9);
            const auto box = f->getCharBoundaries(i);
            ASSERT_TRUE(box);
            ASSERT_EQ(box->x, 2 + 10 * (i % 9));
        }
        f->set_scrollV(f->get_maxScrollV());
        ASSERT_GT(f->get_scrollV(), lines - 10);
        EXPECT_EQ(f->__getPosition(25, 10), 9 * (f->get_scrollV() - 1) + 2);
        EXPECT_LE(LayoutWork::walked, 4 * length);
    }
}
