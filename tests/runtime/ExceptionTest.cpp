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
