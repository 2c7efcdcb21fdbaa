#include <gtest/gtest.h>

#include "runtime/Exception.h"

TEST(Exception, RunMainReportsUncaughtAndExitsMinusOne) {
    std::string shown;
    runtime::setFatalReporter([&](const std::string& title, const std::string& text) { shown = title + ": " + text; });
    EXPECT_EQ(runtime::runMain([] { return 0; }), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(runtime::runMain([]() -> int { throw runtime::Exception("boom"); }), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "boom\n");
    EXPECT_EQ(shown, "Error: boom");
    EXPECT_EQ(runtime::runMain([]() -> int { throw std::runtime_error("std"); }), -1);
    EXPECT_EQ(shown, "Error: std");
    EXPECT_EQ(runtime::runMain([]() -> int { throw std::string("thrown text"); }), -1);
    EXPECT_EQ(shown, "Error: thrown text");
    runtime::setFatalReporter(nullptr);
}

// The text of an uncaught error may be anything a save or a file held (a log error that throws
// ends here too): it reaches the terminal as the log's lines do, control characters escaped and
// line breaks kept.
TEST(Exception, AnUncaughtErrorIsPrintedWithItsControlCharactersEscaped) {
    runtime::setFatalReporter([](const std::string&, const std::string&) {});
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(runtime::runMain([]() -> int { throw runtime::Exception("bad \x1b[2Jname\nsecond\tline\x07"); }), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "bad \\u001B[2Jname\nsecond\tline\\u0007\n");
    runtime::setFatalReporter(nullptr);
}
