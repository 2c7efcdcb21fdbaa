#include <gtest/gtest.h>

#include <string>

#include "wren/utils/Log.h"

using wren::utils::Log;
using wren::utils::PosInfos;

// Restores the logger's switches after each test.
class LogTest : public testing::Test {
protected:
    void SetUp() override {
        level_ = Log::level;
        throw_ = Log::throwErrors;
    }
    void TearDown() override {
        Log::level = level_;
        Log::throwErrors = throw_;
    }

    int32_t level_ = 0;
    bool throw_ = true;
};

namespace {

using Call = void (*)(const runtime::Value&, const PosInfos&);

}  // namespace

TEST_F(LogTest, LevelsAndPrefixes) {
    const PosInfos where("wren.utils.Assets", "getImage");
    struct Case {
        const char* name;
        Call call;
        int32_t threshold;
        const char* line;
        bool onStandardError;  // warnings, in every build; the rest on standard output
    };
    const Case cases[] = {
        {"warn", &Log::warn, 2, "[wren.utils.Assets] WARNING: hello\n", true},
        {"info", &Log::info, 3, "[wren.utils.Assets] hello\n", false},
        {"debug", &Log::debug, 4, "[wren.utils.Assets] hello\n", false},
        {"verbose", &Log::verbose, 5, "[wren.utils.Assets] hello\n", false},
    };
    for (const auto& c : cases) {
        for (int32_t level : {0, 1, 2, 3, 4, 5, 9}) {
            SCOPED_TRACE(testing::Message() << c.name << " at level " << level);
            Log::level = level;
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            c.call("hello", where);
            const std::string out = testing::internal::GetCapturedStdout();
            const std::string err = testing::internal::GetCapturedStderr();
            const std::string expected = level >= c.threshold ? c.line : "";
            EXPECT_EQ(c.onStandardError ? err : out, expected);
            EXPECT_EQ(c.onStandardError ? out : err, "");
        }
    }
}

TEST_F(LogTest, ErrorThrowsItsLineOrPrintsIt) {
    const PosInfos where("wren.utils.Preloader");
    Log::level = 3;
    testing::internal::CaptureStdout();
    try {
        Log::error("broken", where);
        ADD_FAILURE() << "error did not throw";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.message(), "[wren.utils.Preloader] ERROR: broken");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    Log::throwErrors = false;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::error("broken", where);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[wren.utils.Preloader] ERROR: broken\n");

    // Level 0 silences errors too: neither printed nor thrown.
    Log::throwErrors = true;
    Log::level = 0;
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(Log::error("broken", where));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(LogTest, MessagesOfAnyValue) {
    const PosInfos where("heron.text.TextEngine");
    Log::level = 3;
    testing::internal::CaptureStdout();
    Log::info(runtime::Value(), where);
    Log::info(42, where);
    Log::info(0.5, where);
    Log::info(true, where);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[heron.text.TextEngine] null\n[heron.text.TextEngine] 42\n"
              "[heron.text.TextEngine] 0.5\n[heron.text.TextEngine] true\n");
}

// Whatever a message carries from outside reaches the terminal without control characters, at
// every level and on either stream; the message's own line breaks stay.
TEST_F(LogTest, ControlCharactersInAMessageArePrintedEscaped) {
    const PosInfos where("finch.util._FinSave.FinSharedObject");
    Log::level = 3;
    Log::throwErrors = false;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::info("name \x1B]0;x\x07\nnext", where);
    Log::warn("name \x1B[2J", where);
    Log::error(std::string("nul \0 cr \r", 10), where);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[finch.util._FinSave.FinSharedObject] name \\u001B]0;x\\u0007\nnext\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[finch.util._FinSave.FinSharedObject] WARNING: name \\u001B[2J\n"
              "[finch.util._FinSave.FinSharedObject] ERROR: nul \\u0000 cr \\u000D\n");
}

TEST_F(LogTest, VerboseArguments) {
    struct Case {
        std::vector<std::string> args;
        int32_t level;
    };
    const Case cases[] = {
        {{}, 3},
        {{"-v"}, 5},
        {{"--window-width=800", "-verbose"}, 5},
        {{"-V"}, 3},
        {{"--v"}, 3},
        {{"-vv"}, 3},
        {{"-verbose=1"}, 3},
        {{"-Verbose"}, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(Log::levelForArguments(c.args), c.level) << testing::PrintToString(c.args);
}

TEST_F(LogTest, PositionRecordsTheCallSite) {
    const PosInfos where("wren.app.Application", "exec");
    EXPECT_EQ(where.className, "wren.app.Application");
    EXPECT_EQ(where.methodName, "exec");
    EXPECT_NE(where.fileName.find("LogTest.cpp"), std::string_view::npos);
    EXPECT_GT(where.lineNumber, 0);
}
