#include <gtest/gtest.h>

#include "runtime/Utf.h"

namespace utf = runtime::utf;

TEST(Utf, RoundTripsValidText) {
    const std::string texts[] = {"", "plain", "h\xC3\xA9llo", "\xE2\x82\xAC 5", "\xF0\x9F\x98\x80!", std::string("a\0b", 3)};
    for (const auto& t : texts) {
        std::u16string wide = utf::toUtf16(t);
        EXPECT_EQ(utf::toUtf8(wide), t);
        EXPECT_EQ(utf::utf16Length(t), wide.size());
        EXPECT_TRUE(utf::isValidUtf8(t));
    }
    EXPECT_EQ(utf::toUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
}

TEST(Utf, InvalidInputBecomesReplacementCharacters) {
    const std::string R = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"a\x80z", "a" + R + "z"},                  // stray continuation byte
        {"\xC0\xAF", R + R},                        // overlong form
        {"\xED\xA0\x80", R + R + R},                // encoded surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},        // above U+10FFFF
        {"ok\xE2\x82", "ok" + R},                   // truncated at the end
        {"\xE2\x82x", R + "x"},                     // truncated in the middle
        {"\xFF", R},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(out);
        EXPECT_FALSE(utf::isValidUtf8(in));
        EXPECT_EQ(utf::sanitizeUtf8(in), out);
        EXPECT_EQ(utf::toUtf8(utf::toUtf16(in)), out);
        EXPECT_EQ(utf::utf16Length(in), utf::toUtf16(out).size());
    }
    // Lone surrogates in UTF-16 become U+FFFD in UTF-8.
    EXPECT_EQ(utf::toUtf8(std::u16string{u'a', 0xD800, u'b', 0xDC00}), "a" + R + "b" + R);
}

// What may reach a terminal: control characters, invalid bytes and backslashes come out as
// escapes; printable text of any script as it is.
TEST(Utf, PrintableTextEscapesWhatCouldSteerATerminal) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain h\xC3\xA9llo \xF0\x9F\x98\x80", "plain h\xC3\xA9llo \xF0\x9F\x98\x80"},
        {"\x1B[2J\x1B]0;title\x07", "\\u001B[2J\\u001B]0;title\\u0007"},
        {std::string("a\0b\r\n\t", 6), "a\\u0000b\\u000D\\u000A\\u0009"},
        {"\x7F", "\\u007F"},
        {"\xC2\x9B" "31m", "\\u009B31m"},  // the one-character CSI
        {"\xC2\xA0", "\xC2\xA0"},          // the first character past the C1 controls
        {"\xFF\xC0\xAF", "\\xFF\\xC0\\xAF"},
        {"ok\xE2\x82", "ok\\xE2\\x82"},
        {"back\\slash \\u001B", "back\\\\slash \\\\u001B"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(out);
        EXPECT_EQ(utf::printable(in), out);
    }
}

// A log message keeps its own layout (line breaks, tabs, backslashes) and loses the rest.
TEST(Utf, MessagesLoseControlsButKeepTheirLayout) {
    const std::pair<std::string, std::string> cases[] = {
        {"two\nlines\tand a \\ path", "two\nlines\tand a \\ path"},
        {"save \x1B[2J\r\x07 here", "save \\u001B[2J\\u000D\\u0007 here"},
        {"\xC2\x9B" "31m h\xC3\xA9", "\\u009B31m h\xC3\xA9"},
        {"bad \xFF", "bad \\xFF"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(out);
        EXPECT_EQ(utf::withoutControls(in), out);
    }
}

TEST(Utf, OffsetsBetweenEncodings) {
    const std::string t = "a\xC3\xA9\xF0\x9F\x98\x80z";  // a é 😀 z: bytes 0,1,3,7; units 0,1,2,4
    const std::pair<size_t, size_t> unitToByte[] = {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 7}, {5, 8}, {99, 8}};
    for (const auto& [unit, byte] : unitToByte) EXPECT_EQ(utf::utf8OffsetOfUtf16Index(t, unit), byte) << unit;
    const std::pair<size_t, size_t> byteToUnit[] = {{0, 0}, {1, 1}, {3, 2}, {7, 4}, {8, 5}, {99, 5}};
    for (const auto& [byte, unit] : byteToUnit) EXPECT_EQ(utf::utf16IndexOfUtf8Offset(t, byte), unit) << byte;
}

TEST(Utf, CodeUnitHelpers) {
    const std::u16string s = u"hello world";
    EXPECT_EQ(utf::charCodeAt(s, 0), 'h');
    EXPECT_EQ(utf::charCodeAt(s, -1), -1);
    EXPECT_EQ(utf::charCodeAt(s, 11), -1);
    EXPECT_EQ(utf::charAt(s, 4), u"o");
    EXPECT_EQ(utf::charAt(s, 40), u"");
    const std::u16string pair{0xD83D, 0xDE00};
    EXPECT_EQ(utf::codePointAt(pair, 0), 0x1F600);
    EXPECT_EQ(utf::codePointAt(pair, 1), 0xDE00);
    EXPECT_EQ(utf::fromCharCode(0x1F600), pair);
    EXPECT_EQ(utf::fromCharCode(65), u"A");
    EXPECT_EQ(utf::fromCharCode(-5), u"\uFFFD");

    struct Sub {
        int32_t a, b;
        std::u16string substr, substring;
    } subs[] = {
        {0, 5, u"hello", u"hello"},   {6, 100, u"world", u"world"}, {-5, 3, u"wor", u"hel"},
        {3, -1, u"", u"hel"},         {8, 2, u"rl", u"llo wo"},     {20, 1, u"", u"ello world"},
        {-40, 2, u"he", u"he"},
    };
    for (const auto& c : subs) {
        SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b));
        EXPECT_EQ(utf::substr(s, c.a, c.b), c.substr);
        EXPECT_EQ(utf::substring(s, c.a, c.b), c.substring);
    }
    EXPECT_EQ(utf::substr(s, 6), u"world");
    EXPECT_EQ(utf::substring(s, 6), u"world");

    EXPECT_EQ(utf::indexOf(s, u"o"), 4);
    EXPECT_EQ(utf::indexOf(s, u"o", 5), 7);
    EXPECT_EQ(utf::indexOf(s, u"o", -4), 7);
    EXPECT_EQ(utf::indexOf(s, u"zz"), -1);
    EXPECT_EQ(utf::indexOf(s, u"", 3), 3);
    EXPECT_EQ(utf::indexOf(s, u"o", 99), -1);
    EXPECT_EQ(utf::lastIndexOf(s, u"o"), 7);
    EXPECT_EQ(utf::lastIndexOf(s, u"o", 6), 4);
    EXPECT_EQ(utf::lastIndexOf(s, u"o", -1), -1);
    EXPECT_EQ(utf::lastIndexOf(s, u"h", 0), 0);
}
