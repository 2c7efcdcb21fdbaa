// The game's end in the sanitizer build runs the leak check: the whole program (the game harness)
// in a child process of this one goes through the menus and a stage as a player does, and is then
// closed by its window's close button, which ends the process at once; that end finds nothing
// leaked. A second child leaks a block on purpose before it closes, which shows that the check runs
// at that end and is heard.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "finch/input/keyboard/FinKey.h"
#include "game/MenuTrips.h"
#include "source/menu/MapSelectState.h"

extern char** environ;

namespace exit_leak_test {

constexpr const char* kChild = "QUOBBLER_EXIT_LEAK_CHILD";
// An odd size, to find the planted block in the report.
constexpr size_t kPlanted = 4321;

// A block nothing refers to once this returns. Made in a frame of its own, which the game's frames
// after it write over, so that no stale copy of its address is left for the check to find.
[[gnu::noinline]] void plantLeak() {
    char* volatile block = new char[kPlanted];
    block[0] = 1;
    block = nullptr;
}

struct ChildEnd {
    int status = -1;
    std::string errors;
};

ChildEnd runChild(const std::string& which) {
    testsupport::TempDir dir;
    const std::string errorsPath = dir.path() + "/errors";
    std::vector<std::string> env{std::string(kChild) + "=" + which};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=ExitLeakChild.*";
    char* argv[] = {program.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ChildEnd end;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0) waitpid(pid, &end.status, 0);
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(errorsPath);
    end.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return end;
}

TEST(ExitLeakChild, PlaysThenClosesTheWindow) {
    const char* which = std::getenv(kChild);
    if (!which) GTEST_SKIP() << "runs only as a child of ExitLeak";
    const bool planted = std::string(which) == "planted";
    testsupport::MenuTrips trips;
    testsupport::GameHarness& game = trips.game;
    ASSERT_TRUE(game.start());
    game.readBack(false);
    if (planted) plantLeak();
    ASSERT_TRUE(trips.titleToSelect());
    ASSERT_TRUE(trips.selectToTitle());
    ASSERT_TRUE(trips.titleToSelect());
    if (!planted) {
        ASSERT_TRUE(trips.selectToStage());
        // A charged shot on the player's turn, and the turns that follow it for a while.
        game.keyDown(finch::input::keyboard::FinKey::X);
        game.frames(30);
        game.keyUp(finch::input::keyboard::FinKey::X);
        game.seconds(6);
        ASSERT_TRUE(trips.pause());
        trips.option(2);  // Quit
        ASSERT_TRUE(trips.until<menu::MapSelectState>());
        ASSERT_TRUE(trips.selectToStage());
        game.seconds(2);
    }
    std::fprintf(stderr, "closing\n");
    std::fflush(stderr);
    game.closeWindow();
    ADD_FAILURE() << "the program went on after its window closed";
}

TEST(ExitLeak, TheGameClosedAfterTheMenusAndAStageLeaksNothingAndAPlantedLeakIsReported) {
    if (std::getenv(kChild)) GTEST_SKIP();
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the leak check is the address sanitizer's";
#endif
    struct Case {
        const char* child;
        bool leaks;
    };
    for (const Case& c : {Case{"played", false}, Case{"planted", true}}) {
        SCOPED_TRACE(c.child);
        const ChildEnd end = runChild(c.child);
        ASSERT_NE(end.errors.find("closing\n"), std::string::npos) << "the child did not get to the close:\n" << end.errors;
        ASSERT_TRUE(WIFEXITED(end.status)) << end.errors;
        if (c.leaks) {
            EXPECT_NE(WEXITSTATUS(end.status), 0);
            EXPECT_NE(end.errors.find("LeakSanitizer: detected memory leaks"), std::string::npos) << end.errors;
            EXPECT_NE(end.errors.find(std::to_string(kPlanted) + " byte(s)"), std::string::npos) << end.errors;
        } else {
            EXPECT_EQ(WEXITSTATUS(end.status), 0) << end.errors;
            EXPECT_EQ(end.errors.find("LeakSanitizer"), std::string::npos) << end.errors;
        }
    }
}

}  // namespace exit_leak_test
