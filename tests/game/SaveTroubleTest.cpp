// The program's save where the file system gets in the way, through the whole program in the
// harness and through the program itself: a hostile thing at the save's path is refused unread and kept aside, and the game
// starts with empty progress; a save in a folder the program cannot write is read, its maps
// open, and the loss is told once while progress goes on in memory.
#include <gtest/gtest.h>
#include <grp.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../finch/system/LogCapture.h"
#include "HostileSaves.h"
#include "TempDir.h"
#include "finch/FinG.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/ui/FinButton.h"
#include "finch/util/FinSave.h"
#include "finch/util/_FinSave/FinSharedObject.h"
#include "game/GameHarness.h"
#include "game/MapTable.h"
#include "runtime/FileSystem.h"
#include "runtime/StringMap.h"
#include "source/Constants.h"
#include "source/SaveData.h"
#include "source/menu/MapSelectState.h"
#include "source/menu/StageCompleteSubState.h"
#include "source/play/PlayState.h"
#include "wren/utils/Serializer.h"

extern char** environ;

namespace save_trouble_test {

using finch::FinG;
using finch::system::debug::log::LogStyle;
using testsupport::firstMapsOpen;
using testsupport::GameHarness;
using testsupport::LogCapture;

constexpr const char* kChildVariable = "QUOBBLER_SAVE_TROUBLE_CHILD";

std::string saveFolder(const GameHarness& game) { return game.home().path() + "/.local/share/Vettaruse"; }
std::string saveFile(const GameHarness& game) { return saveFolder(game) + "/quobbler.sol"; }

// A save as the game writes it after map select, with these maps complete.
std::string saveText(const std::vector<std::string>& complete) {
    auto flags = runtime::make<runtime::StringMap>();
    for (const std::string& map : complete) flags->set(map, true);
    runtime::Value record = runtime::Value::object();
    record.setField("stageCompleteFlag", runtime::Value(flags));
    record.setField("stagesComplete", static_cast<int32_t>(complete.size()));
    return wren::utils::Serializer::run(record);
}

// 0 for an open map, 3 for a locked one, as map select shows them.
std::vector<int32_t> mapStatuses(GameHarness& game) {
    game.switchTo(runtime::Value(runtime::make<menu::MapSelectState>(false)));
    game.frames(2);
    std::vector<int32_t> statuses;
    for (const auto& member : *FinG::get_state()->members) {
        if (auto* button = dynamic_cast<finch::ui::FinButton*>(member.get())) statuses.push_back(button->status);
    }
    // The first button is Back.
    return std::vector<int32_t>(statuses.begin() + 1, statuses.end());
}

// A stage won: the stage-complete overlay over a stage, as the turn logic opens it.
void win(GameHarness& game, const std::string& map) {
    game.switchTo(runtime::Value(runtime::make<play::PlayState>(map)));
    FinG::get_state()->openSubState(runtime::make<menu::StageCompleteSubState>(map));
    game.frames(1);
}

TEST(SaveTrouble, AHostileSaveIsRefusedUnreadAndTheGameStartsWithEmptyProgress) {
    const std::vector<std::string>& maps = Constants::maps;
    for (const testsupport::HostileSave& c : testsupport::hostileSaves(saveText({maps.at(0), maps.at(1), maps.at(2)}))) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        std::filesystem::create_directories(saveFolder(game));
        c.make(saveFile(game));
        LogCapture errors(LogStyle::ERROR);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(game.start());

        EXPECT_EQ(mapStatuses(game), firstMapsOpen(1)) << "progress starts empty";
        struct stat aside {};
        ASSERT_EQ(::lstat((saveFile(game) + ".unreadable").c_str(), &aside), 0);
        EXPECT_EQ(aside.st_mode & S_IFMT, c.kind) << "kept aside as it was";
        const std::string log = testsupport::joined(errors.texts);
        EXPECT_NE(log.find(saveFile(game) + " ("), std::string::npos) << log;
        EXPECT_NE(log.find(" bytes) does not read (" + std::string(c.reason) + ")"), std::string::npos) << log;
        EXPECT_LT(log.size(), 2000u) << "told, never printed";

        // The run's progress is saved anew, to a regular file.
        win(game, maps.at(0));
        EXPECT_EQ(mapStatuses(game), firstMapsOpen(2));
        struct stat written {};
        ASSERT_EQ(::lstat(saveFile(game).c_str(), &written), 0);
        EXPECT_TRUE(S_ISREG(written.st_mode));
        EXPECT_EQ(runtime::fs::readFile(saveFile(game)), saveText({maps.at(0)}));
        // One line for the one reason, from the start through map select and a win.
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_EQ(errors.texts.size(), 1u) << log;
        EXPECT_EQ(said, "[finch.util._FinSave.FinSharedObject] ERROR: " + errors.texts[0] + "\n");
    }
}

// The program itself, started on a save that does not read (each hostile thing, and a damaged
// save): standard error and output hold one line, the one that names the file, what is wrong with
// it and where it is kept, and the program ends with 0. Each run is held on its loading screen
// until the game has had time to start; one that closed before the game read its save (nothing
// kept aside) is run again with longer.
TEST(SaveTrouble, TheProgramTellsASaveThatDoesNotReadInOneLine) {
    const std::filesystem::path executable = QUOBBLER_EXECUTABLE;
    if (!std::filesystem::exists(executable.parent_path() / "manifest" / "default.json"))
        GTEST_SKIP() << "no asset manifest beside the executable";
    std::vector<testsupport::HostileSave> cases = testsupport::hostileSaves(saveText({Constants::maps.at(0)}));
    cases.push_back({"a damaged save", [](const std::string& p) { std::ofstream(p) << "not a save at all"; },
                     "The save holds no object", S_IFREG});
    struct Run {
        testsupport::TempDir home;
        std::string folder, file, said;
        int status = -1;
    };
    std::vector<Run> runs(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        Run& r = runs[i];
        r.folder = r.home.path() + "/.local/share/Vettaruse";
        r.file = r.folder + "/quobbler.sol";
        std::filesystem::create_directories(r.folder);
        cases[i].make(r.file);
        std::ofstream(r.home.path() + "/done") << "1";
    }
    const auto start = [&](Run& r, const char* delay) {
        const std::string command = "HOME='" + r.home.path() + "' XDG_DATA_HOME='" + r.home.path() +
                                    "/.local/share' SDL_VIDEODRIVER=offscreen QUOBBLER_READY_DELAY=" + delay +
                                    " QUOBBLER_READY_FILE='" + r.home.path() + "/ready' QUOBBLER_DONE_FILE='" +
                                    r.home.path() + "/done' timeout 300 '" + executable.string() + "' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return;
        r.said.clear();
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) r.said += buffer;
        r.status = ::pclose(pipe);
    };
    const auto keptAside = [](const Run& r) {
        return std::filesystem::exists(std::filesystem::symlink_status(r.file + ".unreadable"));
    };
    for (const char* delay : {"8", "40"}) {
        std::vector<std::thread> running;
        for (Run& r : runs) {
            if (!keptAside(r)) running.emplace_back(start, std::ref(r), delay);
        }
        for (std::thread& t : running) t.join();
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Run& r = runs[i];
        EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.status << ": " << r.said;
        ASSERT_TRUE(keptAside(r)) << "the game never read its save: " << r.said;
        const std::string told = "[finch.util._FinSave.FinSharedObject] ERROR: Save file " + r.file + " (";
        EXPECT_EQ(r.said.rfind(told, 0), 0u) << r.said;
        EXPECT_NE(r.said.find(") does not read (" + std::string(cases[i].reason)), std::string::npos) << r.said;
        EXPECT_TRUE(r.said.ends_with("; kept as " + r.file + ".unreadable, progress starts empty.\n")) << r.said;
        EXPECT_EQ(std::count(r.said.begin(), r.said.end(), '\n'), 1) << r.said;
    }
}

// Runs only as the child of the test below, without the rights of root: the folder's mode must
// keep the program out.
TEST(SaveTrouble, UnwritableFolderInChild) {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs only as the child of the unwritable-folder test";
    if (::geteuid() == 0) {
        ASSERT_EQ(::setgroups(0, nullptr), 0);
        ASSERT_EQ(::setgid(65534), 0);
        ASSERT_EQ(::setuid(65534), 0);
    }
    const std::vector<std::string>& maps = Constants::maps;
    GameHarness game;
    std::filesystem::create_directories(saveFolder(game));
    const std::string kept = saveText({maps.at(0)});
    std::ofstream(saveFile(game)) << kept;
    // Readable, not writable: no file can be made there, nor the storage folder below it.
    ASSERT_EQ(::chmod(saveFolder(game).c_str(), 0555), 0);
    LogCapture errors(LogStyle::ERROR);
    ASSERT_TRUE(game.start());

    EXPECT_EQ(mapStatuses(game), firstMapsOpen(2)) << "the save was read";
    EXPECT_TRUE(errors.texts.empty()) << testsupport::joined(errors.texts);

    win(game, maps.at(1));
    ASSERT_EQ(errors.texts.size(), 1u) << testsupport::joined(errors.texts);
    const std::string& told = errors.texts[0];
    EXPECT_TRUE(told.starts_with("The save file " + saveFile(game) + " cannot be written (")) << told;
    EXPECT_NE(told.find("Permission denied"), std::string::npos) << told;
    EXPECT_TRUE(told.ends_with("; progress is kept only until the game ends.")) << told;

    // Said once: another win and the exit write add nothing; progress lives on in memory.
    win(game, maps.at(2));
    finch::util::_FinSave::FinSharedObject::onExit(0);
    EXPECT_EQ(errors.texts.size(), 1u) << testsupport::joined(errors.texts);
    EXPECT_EQ(SaveData::get_stagesComplete(), 3);
    EXPECT_EQ(mapStatuses(game), firstMapsOpen(4));
    EXPECT_EQ(runtime::fs::readFile(saveFile(game)), kept);
    ::chmod(saveFolder(game).c_str(), 0755);
}

TEST(SaveTrouble, ASaveInAFolderTheGameCannotWriteIsReadAndTheLossToldOnce) {
    if (std::getenv(kChildVariable)) GTEST_SKIP();
    std::vector<std::string> env{std::string(kChildVariable) + "=1"};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=SaveTrouble.UnwritableFolderInChild";
    char* argv[] = {program.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's test failed: see its output above";
}

// What a damaged save names reaches standard error escaped: its control bytes could otherwise
// clear the screen or retitle the terminal of whoever started the game.
TEST(SaveTrouble, ASaveNamingControlBytesIsToldEscaped) {
    GameHarness game;
    std::filesystem::create_directories(saveFolder(game));
    std::ofstream(saveFile(game), std::ios::binary) << "oy5:stagecy22:%1B%5B2J%1B%5D0%3Bx%07gg";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(game.start());
    EXPECT_EQ(mapStatuses(game), firstMapsOpen(1));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("does not read (Class not found \\u001B[2J\\u001B]0;x\\u0007)"), std::string::npos) << said;
    for (const char c : said) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 || c == '\n') << "a raw control byte " << static_cast<int>(byte);
    }
}

// Without a home folder named by an absolute path (HOME empty, XDG_DATA_HOME relative), no save
// is read or written anywhere, not at the file-system root nor under the current folder; the
// player is told once that progress will not be kept, and it is kept in memory for the run.
TEST(SaveTrouble, WithoutAHomeFolderProgressIsKeptForTheRunOnlyAndThatIsSaid) {
    const std::string relative = "quobbler-relative-data-" + std::to_string(::getpid());
    for (const char* home : {"", "relative-home"}) {
        SCOPED_TRACE(std::string("HOME=") + home);
        GameHarness game;
        ::setenv("HOME", home, 1);
        ::setenv("XDG_DATA_HOME", relative.c_str(), 1);
        testsupport::TempHome::forgetStorage();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(game.start());
        EXPECT_EQ(mapStatuses(game), firstMapsOpen(1));
        win(game, Constants::maps[0]);
        EXPECT_EQ(mapStatuses(game), firstMapsOpen(2));
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string line = "There is no home folder to save in (HOME names none); progress will not be kept.";
        const size_t at = said.find(line);
        EXPECT_NE(at, std::string::npos) << said;
        EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "once: " << said;
        EXPECT_FALSE(std::filesystem::exists(relative));
        EXPECT_FALSE(std::filesystem::exists("relative-home"));
        EXPECT_FALSE(std::filesystem::exists("/.local/share/Vettaruse"));
    }
}

}  // namespace save_trouble_test
