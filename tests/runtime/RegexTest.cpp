#include <gtest/gtest.h>

#include <chrono>

#include "EndsWithin.h"
#include "runtime/Exception.h"
#include "runtime/Regex.h"
#include "runtime/Utf.h"

using runtime::Regex;
using runtime::Regex16;

TEST(Regex, MatchGroupsAndPositions) {
    Regex r(R"re(([a-z]+)=("([^"]+)"|'([^']+)'))re", "i");
    ASSERT_TRUE(r.match("<font Face='Sans' size=\"3\">"));
    EXPECT_EQ(r.matched(0), "Face='Sans'");
    EXPECT_EQ(r.matched(1), "Face");
    EXPECT_EQ(r.matched(3), std::nullopt);  // the double-quoted branch took no part
    EXPECT_EQ(r.matched(4), "Sans");
    EXPECT_EQ(r.matchedLeft(), "<font ");
    EXPECT_EQ(r.matchedRight(), " size=\"3\">");
    EXPECT_EQ(r.matchedPos().pos, 6);
    EXPECT_EQ(r.matchedPos().len, 11);
    EXPECT_EQ(r.matchedGroupPos(3).pos, -1);
    EXPECT_EQ(r.groupCount(), 4);
    EXPECT_THROW((void)r.matched(5), runtime::Exception);

    EXPECT_FALSE(r.match("nothing here"));
    EXPECT_THROW((void)r.matched(0), runtime::Exception);

    Regex quotes(R"(^['"](.*)['"]$)");
    ASSERT_TRUE(quotes.match("'mixed\""));
    EXPECT_EQ(quotes.matched(1), "mixed");

    Regex version("[0-9]+[.]?[0-9]?", "i");
    ASSERT_TRUE(version.match("OpenGL ES 3.2 Mesa 23.1"));
    EXPECT_EQ(version.matched(0), "3.2");
}

TEST(Regex, OptionsChangeMatching) {
    struct Case {
        const char* pattern;
        const char* options;
        const char* text;
        bool matches;
    } cases[] = {
        {"abc", "", "xABCx", false},          {"abc", "i", "xABCx", true},
        {"^b$", "", "a\nb\nc", false},        {"^b$", "m", "a\nb\nc", true},
        {"a.c", "", "a\nc", false},           {"a.c", "s", "a\nc", true},
        {"\xC3\xA9", "iu", "\xC3\x89", true}, {"^.$", "", "\xE2\x82\xAC", true},  // one character, three bytes
    };
    for (const auto& c : cases) {
        Regex r(c.pattern, c.options);
        EXPECT_EQ(r.match(c.text), c.matches) << c.pattern << " /" << c.options;
    }
    EXPECT_THROW(Regex("a", "x"), runtime::Exception);
    try {
        Regex bad("a(b");
        FAIL();
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.message().rfind("Invalid regular expression /a(b/: ", 0), 0u) << e.message();
    }
}

TEST(Regex, MatchSubSearchesPartOfTheText) {
    Regex r("[0-9]+");
    ASSERT_TRUE(r.matchSub("a12b345c", 3));
    EXPECT_EQ(r.matched(0), "345");
    EXPECT_EQ(r.matchedPos().pos, 4);
    EXPECT_EQ(r.matchedLeft(), "a12b");
    ASSERT_TRUE(r.matchSub("a12b345c", 4, 2));
    EXPECT_EQ(r.matched(0), "34");
    EXPECT_FALSE(r.matchSub("a12b345c", 7));
    EXPECT_FALSE(r.matchSub("a12b345c", 40));
    EXPECT_FALSE(r.matchSub("a12b345c", -1));
}

TEST(Regex, ReplaceMapAndSplit) {
    struct Case {
        const char* pattern;
        const char* options;
        const char* text;
        const char* by;
        const char* replaced;
    } cases[] = {
        {"o", "", "foo boo", "0", "f0o boo"},
        {"o", "g", "foo boo", "0", "f00 b00"},
        {"(\\w+)@(\\w+)", "g", "a@b c@d", "$2@$1", "b@a d@c"},
        {"x", "g", "axbx", "$$", "a$b$"},
        {"(a)|(b)", "g", "ab", "[$2]", "[][b]"},
        {"x*", "g", "axb", "-", "-a--b-"},
        {"", "g", "\xC3\xA9" "a", "|", "|\xC3\xA9|a|"},  // empty matches never split a character
        {"[ ~%&\\\\;:\"',<>?#]+", "g", "my save: slot?", "-", "my-save-slot-"},
        {"%(.+?)%", "", "%HOME%/x/%Y%", "<$1>", "<HOME>/x/%Y%"},
    };
    for (const auto& c : cases) {
        Regex r(c.pattern, c.options);
        EXPECT_EQ(r.replace(c.text, c.by), c.replaced) << c.pattern;
    }

    Regex entity("&#(?:([0-9]+)|(x[0-9a-fA-F]+));", "g");
    std::string decoded = entity.map("A&#66;&#x43;D", [](Regex& m) {
        auto dec = m.matched(1);
        return dec ? "<" + *dec + ">" : "{" + *m.matched(2) + "}";
    });
    EXPECT_EQ(decoded, "A<66>{x43}D");

    struct Split {
        const char* pattern;
        const char* options;
        const char* text;
        std::vector<std::string> pieces;
    } splits[] = {
        {",", "g", "a,b,,c,", {"a", "b", "", "c", ""}},
        {",", "", "a,b,c", {"a", "b,c"}},
        {"x*", "g", "abc", {"a", "b", "c"}},
        {"[0-9]", "g", "", {""}},
        {"[^a-z]", "g", "ab1cd2", {"ab", "cd", ""}},
    };
    for (const auto& s : splits) {
        Regex r(s.pattern, s.options);
        EXPECT_EQ(r.split(s.text), s.pieces) << s.pattern << " on " << s.text;
    }
}

TEST(Regex, Utf16TextUsesCodeUnitPositions) {
    Regex16 r("(b+)", "g");
    const std::u16string text = u"\U0001F600abbc";  // a surrogate pair first
    ASSERT_TRUE(r.match(text));
    EXPECT_EQ(r.matchedPos().pos, 3);
    EXPECT_EQ(r.matched(1), u"bb");
    EXPECT_EQ(r.matchedLeft(), u"\U0001F600a");
    EXPECT_EQ(r.replace(text, u"[$1]"), u"\U0001F600a[bb]c");
    EXPECT_EQ(Regex16("", "g").replace(u"\U0001F600", u"|"), u"|\U0001F600|");
    EXPECT_EQ(Regex16("[^a-z]", "g").split(u"a1b"), (std::vector<std::u16string>{u"a", u"b"}));
    // A lone surrogate is matched around, never a fault.
    const std::u16string broken{u'x', 0xD800, u'y'};
    EXPECT_TRUE(Regex16("y").match(broken));
    EXPECT_TRUE(Regex("y").match("x\xFFy"));
}

TEST(Regex, RunawayBacktrackingEndsInAnError) {
    const std::string text = std::string(40, 'a') + "!";
    testsupport::endsWithin(std::chrono::seconds(10), "the searches", [&] {
        for (const char* pattern : {"^(a+)+$", "^(a|aa)+$", "(\\w+\\s?)+$"}) {
            Regex r(pattern);
            try {
                (void)r.match(text);
                ADD_FAILURE() << pattern << " finished";
            } catch (const runtime::Exception& e) {
                EXPECT_NE(e.message().find("limit"), std::string::npos) << e.message();
            }
        }
        Regex16 wide("^(a+)+$");
        EXPECT_THROW((void)wide.match(std::u16string(40, u'a') + u"!"), runtime::Exception);
    });
}

TEST(Regex, GlobalOperationsAreBoundedAsAWhole) {
    // Each search backtracks hard before it finds the "c" that ends its block, but stays under
    // the limit of a single search; together they would run far past it.
    std::string text;
    for (int i = 0; i < 12; ++i) text += std::string(25, 'a') + "c";
    const char* pattern = "a*a*a*a*a*a*b|c";
    for (const char* options : {"g", ""}) {
        SCOPED_TRACE(options);
        Regex r(pattern, options);
        EXPECT_TRUE(r.match(text));  // one search alone is fine
        if (*options == 'g') {
            EXPECT_THROW((void)r.replace(text, "-"), runtime::Exception);
            EXPECT_THROW((void)r.split(text), runtime::Exception);
            EXPECT_THROW((void)r.map(text, [](Regex&) { return std::string(); }), runtime::Exception);
        } else {
            EXPECT_EQ(r.replace(text, "-"), std::string(25, 'a') + "-" + text.substr(26));
        }
    }
    Regex16 wide(pattern, "g");
    EXPECT_THROW((void)wide.split(runtime::utf::toUtf16(text)), runtime::Exception);

    // Cheap searches may run once per character of a long text.
    std::string spaced;
    for (int i = 0; i < 5000; ++i) spaced += "w ";
    EXPECT_EQ(Regex("\\s", "g").replace(spaced, "").size(), 5000u);
    EXPECT_EQ(Regex("(\\w)(?=\\s)|x", "g").split(spaced).size(), 5001u);
}

TEST(Regex, MapCallbackMaySearchWithTheSameObject) {
    Regex r("[a-z]+", "g");
    std::string out = r.map("ab 12 cd", [](Regex& m) {
        std::string word = *m.matched(0);
        EXPECT_TRUE(m.match("zz"));  // a nested search replaces the remembered match
        return "<" + word + ">";
    });
    EXPECT_EQ(out, "<ab> 12 <cd>");
}
