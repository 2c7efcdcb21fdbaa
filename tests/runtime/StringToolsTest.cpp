#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/StringTools.h"

TEST(StringTools, SplitKeepsEveryEmptyPiece) {
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"", {""}},
        {"a", {"a"}},
        {"a/b", {"a", "b"}},
        {"a//b/", {"a", "", "b", ""}},
        {"/", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(runtime::split(c.text, '/'), c.pieces);
    }
}

TEST(StringTools, ReplaceAllNeverRescansWhatItPutIn) {
    std::string text = "a//b///c";
    runtime::replaceAll(text, "//", "/");
    EXPECT_EQ(text, "a/b//c");
    runtime::replaceAll(text, "", "x");
    EXPECT_EQ(text, "a/b//c");
}
