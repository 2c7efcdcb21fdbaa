#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"

namespace {

struct ProcessResult {
    int code = -1;
    std::string output;
};

ProcessResult runCommand(const std::string& command) {
    ProcessResult r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) r.output += buffer;
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace

// The whole road from create to the document class, in the program's own loop: the window, the
// metadata and fonts, the game on the title menu after the preloader; then the loop ends with
// every exit cancelled: create returns and the process ends with 0.
TEST(StartupProcess, CreateHandsOverToTheDocumentAndACancelledExitEndsWithZero) {
    testsupport::TempDir root;
    const std::filesystem::path folder = root.path();
    std::filesystem::create_directories(folder / "manifest");
    std::ofstream(folder / "manifest" / "default.json") << R"({"assets": []})";
    const ProcessResult r = runCommand(std::string("'") + QUOBBLER_STARTUP_CHILD + "' '" + folder.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("create returned"), std::string::npos) << r.output;
}

// The executable shows a frame and says so through QUOBBLER_READY_FILE, then closes itself once
// QUOBBLER_DONE_FILE exists: the road scripts/window-screenshot.sh takes.
TEST(StartupProcess, TheExecutableSignalsItsFirstFrameAndClosesWhenDone) {
    const std::filesystem::path executable = QUOBBLER_EXECUTABLE;
    // The manifest is made with the game's assets beside the executable.
    if (!std::filesystem::exists(executable.parent_path() / "manifest" / "default.json"))
        GTEST_SKIP() << "no asset manifest beside the executable";
    testsupport::TempDir work;
    const std::filesystem::path ready = std::filesystem::path(work.path()) / "ready";
    const std::filesystem::path done = std::filesystem::path(work.path()) / "done";
    std::ofstream(done) << "1";
    const ProcessResult r = runCommand("QUOBBLER_READY_FILE='" + ready.string() + "' QUOBBLER_DONE_FILE='" + done.string() + "' '" +
                      QUOBBLER_EXECUTABLE + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(ready)) << r.output;
}
