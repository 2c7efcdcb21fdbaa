// The real executable on a virtual X screen, with a fresh home, played the way a person plays it:
// clicks through xdotool, the screen read with ImageMagick's import. What each step must show is
// what the same screens draw in the test's own process (the game harness), so a window that stops
// presenting after its first frames, or presents them anywhere else, fails here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Eventually.h"
#include "TempDir.h"
#include "finch/FinG.h"
#include "finch/ui/FinButton.h"
#include "finch/util/FinSave.h"
#include "game/GameHarness.h"
#include "runtime/Json.h"
#include "runtime/StringMap.h"
#include "source/Constants.h"
#include "source/SaveData.h"
#include "source/menu/MapSelectState.h"
#include "source/menu/MenuButton.h"
#include "source/menu/MenuState.h"
#include "source/play/PlayState.h"

extern char** environ;

namespace {

using finch::FinG;
using testsupport::GameHarness;
constexpr int kWidth = GameHarness::kWidth;
constexpr int kHeight = GameHarness::kHeight;

// A child process, ended (TERM, then KILL) when this goes away. What it prints goes to `log`, so
// that a child that ends too soon can say why.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, std::filesystem::path log)
        : log_(std::move(log)) {
        // The extra entries replace any of the same name.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('=') + 1);
            bool replaced = false;
            for (const auto& extra : extraEnv) replaced = replaced || extra.rfind(name, 0) == 0;
            if (!replaced) env.push_back(entry);
        }
        for (const auto& e : extraEnv) env.push_back(e);
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        posix_spawn_file_actions_adddup2(&actions, out, 1);
        posix_spawn_file_actions_adddup2(&actions, out, 2);
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out);
    }
    ~Child() {
        if (pid_ <= 0 || ended_) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    [[nodiscard]] bool running() {
        if (pid_ <= 0 || ended_) return false;
        if (::waitpid(pid_, &status_, WNOHANG) != pid_) return true;
        ended_ = true;
        return false;
    }
    [[nodiscard]] pid_t pid() const { return pid_; }

    // How the child ended, and the last lines it printed.
    [[nodiscard]] std::string howItEnded() const {
        std::string how = pid_ <= 0  ? "it never started"
                          : !ended_  ? "it is still running"
                          : WIFSIGNALED(status_) ? "it was killed by signal " + std::to_string(WTERMSIG(status_))
                                                 : "it exited with status " + std::to_string(WEXITSTATUS(status_));
        std::ifstream in(log_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        const size_t from = lines.size() > 40 ? lines.size() - 40 : 0;
        how += "; it printed:";
        for (size_t i = from; i < lines.size(); ++i) how += "\n  " + lines[i];
        return how;
    }

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " > /dev/null").c_str()) == 0; }

// A screen's pixels as 0xRRGGBB.
using Picture = std::vector<uint32_t>;

// What the harness drew, without alpha.
Picture harnessPicture(const GameHarness& game) {
    Picture out(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) out[static_cast<size_t>(y) * kWidth + x] = game.pixel(x, y) & 0xFFFFFF;
    return out;
}

struct Box {
    int x0, y0, x1, y1;
    [[nodiscard]] bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Sample points every 8 pixels that differ by more than a rounding step in any channel,
// outside the boxes left out.
int differences(const Picture& shown, const Picture& expected, const std::vector<Box>& leftOut,
                const std::function<bool(int, int)>& sampled = nullptr) {
    if (shown.size() != expected.size()) return -1;
    int bad = 0;
    for (int y = 4; y < kHeight; y += 8) {
        for (int x = 4; x < kWidth; x += 8) {
            bool skip = sampled && !sampled(x, y);
            for (const Box& b : leftOut) skip = skip || b.contains(x, y);
            if (skip) continue;
            const uint32_t a = shown[static_cast<size_t>(y) * kWidth + x], e = expected[static_cast<size_t>(y) * kWidth + x];
            for (int shift : {0, 8, 16}) {
                if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((e >> shift) & 0xFF)) > 2) {
                    ++bad;
                    break;
                }
            }
        }
    }
    return bad;
}

// A failed step's last shot above what was expected, for a look (QUOBBLER_TEST_PICTURES).
void save(const std::filesystem::path& file, const Picture& shown, const Picture& expected) {
    std::ofstream out(file, std::ios::binary);
    out << "P6 " << kWidth << " " << 2 * kHeight << " 255\n";
    for (const Picture* picture : {&shown, &expected}) {
        std::vector<char> row;
        for (size_t i = 0; i < static_cast<size_t>(kWidth) * kHeight; ++i) {
            const uint32_t v = i < picture->size() ? (*picture)[i] : 0;
            row.insert(row.end(), {static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)});
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
}

// The pointer's picture is 88 pixels wide, centred on the pointer.
Box around(int x, int y) { return {x - 48, y - 48, x + 48, y + 48}; }

class VirtualScreen {
public:
    VirtualScreen() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        // Xvfb writes the display number it found free to this descriptor.
        const std::string fd = std::to_string(fds[1]);
        pid_t pid = -1;
        // The screen is the game's window exactly, so that a shot of the screen is one of the game.
        const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
        std::vector<std::string> argv = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const int devnull = ::open("/dev/null", O_WRONLY);
        posix_spawn_file_actions_adddup2(&actions, devnull, 2);
        if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
        posix_spawn_file_actions_destroy(&actions);
        ::close(devnull);
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualScreen() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    [[nodiscard]] const std::string& display() const { return display_; }

    // The whole screen, empty when it could not be read.
    [[nodiscard]] Picture shot(const std::filesystem::path& file) const {
        std::filesystem::remove(file);
        const std::string command =
            "DISPLAY=" + display_ + " import -window root -depth 8 'rgb:" + file.string() + "' 2> /dev/null";
        if (std::system(command.c_str()) != 0) return {};
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() != static_cast<size_t>(kWidth) * kHeight * 3) return {};
        Picture out(static_cast<size_t>(kWidth) * kHeight);
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = static_cast<uint32_t>(static_cast<uint8_t>(bytes[3 * i])) << 16 |
                     static_cast<uint32_t>(static_cast<uint8_t>(bytes[3 * i + 1])) << 8 |
                     static_cast<uint8_t>(bytes[3 * i + 2]);
        }
        return out;
    }

    // A press that lasts a few frames, as a hand's does.
    bool click(int x, int y) const {
        const std::string command = "DISPLAY=" + display_ + " xdotool mousemove " + std::to_string(x) + " " +
                                    std::to_string(y) + " sleep 0.2 mousedown 1 sleep 0.2 mouseup 1";
        return std::system(command.c_str()) == 0;
    }
    bool moveTo(int x, int y) const {
        const std::string command =
            "DISPLAY=" + display_ + " xdotool mousemove " + std::to_string(x) + " " + std::to_string(y);
        return std::system(command.c_str()) == 0;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The screens and buttons the player goes through, as the harness draws them.
struct Expected {
    Picture title, mapSelect, stage;
    int playX = 0, playY = 0, mapAX = 0, mapAY = 0;
    std::vector<double> spawnXs;
    std::vector<double> spawnYs;
};

// Whether the picture holds at least a bar's run of pixels of that colour within the box.
bool holdsColour(const Picture& picture, uint32_t rgb, const Box& box) {
    int found = 0;
    for (int y = std::max(0, box.y0); y < std::min(kHeight, box.y1); ++y) {
        for (int x = std::max(0, box.x0); x < std::min(kWidth, box.x1); ++x) {
            const uint32_t p = picture[static_cast<size_t>(y) * kWidth + x];
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) <= 2;
            if (near) ++found;
        }
    }
    // A full bar is 64 x 8 with its border; its fill alone is far more than this.
    return found >= 100;
}

template <typename State>
State* waitFor(GameHarness& game, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (auto* s = dynamic_cast<State*>(FinG::get_state())) return s;
        game.frames(1);
    }
    return dynamic_cast<State*>(FinG::get_state());
}

}  // namespace

TEST(RealWindow, AFreshHomeGoesFromTheTitleToMapSelectToTheFirstStage) {
    const std::filesystem::path executable = QUOBBLER_EXECUTABLE;
    if (!std::filesystem::exists(executable.parent_path() / "manifest" / "default.json"))
        GTEST_SKIP() << "no asset manifest beside the executable";
    if (!have("Xvfb") || !have("xdotool") || !have("import")) GTEST_SKIP() << "no virtual X server, xdotool or import";

    Expected want;
    {
        GameHarness game;
        ASSERT_TRUE(game.start());
        auto* title = waitFor<menu::MenuState>(game, 10);
        ASSERT_NE(title, nullptr);
        game.frames(2);
        want.title = harnessPicture(game);
        want.playX = static_cast<int>(title->btn->x + title->btn->width / 2);
        want.playY = static_cast<int>(title->btn->y + title->btn->height / 2);
        EXPECT_EQ(want.playX, kWidth / 2) << "Play is centred";
        EXPECT_EQ(want.playY, kHeight / 2);

        game.mouseMove(want.playX, want.playY);
        game.frames(1);
        game.mouseDown();
        game.frames(1);
        game.mouseUp();
        auto* select = waitFor<menu::MapSelectState>(game, 120);
        ASSERT_NE(select, nullptr);
        game.seconds(2);
        want.mapSelect = harnessPicture(game);
        for (const auto& member : *select->members) {
            auto* button = dynamic_cast<finch::ui::FinButton*>(member.get());
            if (button && button->get_width() == 250) {
                want.mapAX = static_cast<int>(button->x + button->width / 2);
                want.mapAY = static_cast<int>(button->y + button->height / 2);
                break;
            }
        }
        ASSERT_GT(want.mapAX, 0) << "map a's button";

        game.mouseMove(want.mapAX, want.mapAY);
        game.frames(1);
        game.mouseDown();
        game.frames(1);
        game.mouseUp();
        auto* stage = waitFor<play::PlayState>(game, 60);
        ASSERT_NE(stage, nullptr);
        game.seconds(2);
        want.stage = harnessPicture(game);
        std::ifstream in(executable.parent_path() / "assets" / "data" / "map" / "a.json");
        const runtime::Value map = runtime::json::parse(std::string((std::istreambuf_iterator<char>(in)), {}));
        for (const auto& point : map.field("spawn").asArray()->items) {
            want.spawnXs.push_back(point.field("x").toFloat());
            want.spawnYs.push_back(point.field("y").toFloat());
        }
        ASSERT_EQ(want.spawnXs.size(), 2u);
    }

    VirtualScreen screen;
    ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start";
    testsupport::TempDir work;
    const std::filesystem::path home = std::filesystem::path(work.path()) / "home";
    std::filesystem::create_directories(home);
    const std::filesystem::path shotFile = std::filesystem::path(work.path()) / "shot.rgb";
    // The data folder is named too: one set around the test would otherwise hold the saves.
    Child program({executable.string()},
                  {"DISPLAY=" + screen.display(), "SDL_VIDEODRIVER=x11", "HOME=" + home.string(),
                   "XDG_DATA_HOME=" + (home / ".local" / "share").string()},
                  std::filesystem::path(work.path()) / "program.log");

    // Polls the screen until it shows what the harness drew (outside the boxes left out), for as
    // long as the game's budget (its own processor time, see Eventually.h) lasts.
    // The pointer is moved off its place and back before each look: a window opened under a
    // pointer that never moves is not told where it is.
    auto waitForScreen = [&](const char* step, const Picture& expected, int seconds, int pointerX, int pointerY,
                             const std::function<bool(int, int)>& sampled = nullptr) {
        const testsupport::WaitBudget budget(std::chrono::seconds(seconds), program.pid());
        int last = -1;
        Picture got;
        do {
            screen.moveTo(pointerX + 1, pointerY + 1);
            screen.moveTo(pointerX, pointerY);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            got = screen.shot(shotFile);
            last = differences(got, expected, {around(pointerX, pointerY)}, sampled);
            if (last == 0) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        } while (!budget.spent() && program.running());
        if (const char* folder = std::getenv("QUOBBLER_TEST_PICTURES"); folder && last != 0)
            save(std::filesystem::path(folder) / (std::string(step) + ".ppm"), got, expected);
        return last;
    };

    // The pointer rests in the corner, as the harness's does; the sanitizer build takes its time
    // to load, so the title gets longer than the later steps.
    EXPECT_EQ(waitForScreen("title", want.title, 60, 0, 0), 0) << "the title with Play centred";
    ASSERT_TRUE(program.running()) << program.howItEnded();

    ASSERT_TRUE(screen.click(want.playX, want.playY));
    EXPECT_EQ(waitForScreen("map-select", want.mapSelect, 10, want.playX, want.playY), 0)
        << "map select after Play, only map a open";

    ASSERT_TRUE(screen.click(want.mapAX, want.mapAY));
    // The actors start on their spawn points in an order the run's random numbers pick; the
    // player's aim marker sits some way from it, towards the pointer.
    const auto awayFromActors = [&](int x, int) {
        for (double s : want.spawnXs)
            if (std::abs(x - s) < 200) return false;
        return true;
    };
    EXPECT_EQ(waitForScreen("stage", want.stage, 10, want.mapAX, want.mapAY, awayFromActors), 0)
        << "the stage of map a";
    // Above each actor its health bar, 24 px over the shaft's top: the player's green, the
    // computer's blue, whichever spawn point each got.
    const Picture shown = screen.shot(shotFile);
    ASSERT_FALSE(shown.empty());
    std::vector<std::string> bars;
    for (size_t i = 0; i < want.spawnXs.size(); ++i) {
        const int x = static_cast<int>(want.spawnXs[i]);
        const int y = static_cast<int>(want.spawnYs[i]);
        const Box above{x - 20, y - 40, x + 60, y};
        const bool green = holdsColour(shown, 0x00F400, above);
        const bool blue = holdsColour(shown, 0x00A3F4, above);
        bars.push_back(green && !blue ? "green" : blue && !green ? "blue" : "none");
    }
    std::sort(bars.begin(), bars.end());
    EXPECT_EQ(bars, (std::vector<std::string>{"blue", "green"})) << "one bar of each colour above the actors";
    EXPECT_TRUE(program.running()) << program.howItEnded();
}

// Another program destroys the game's window, as `xdotool windowclose` or a window manager's kill
// does, while the loading screen shows and once the title does: the game ends as a close ends it,
// with status 0 and the progress saved, saying in one line which error on which window ended it.
TEST(RealWindow, AWindowDestroyedByAnotherProgramEndsTheGameAsACloseDoes) {
    const std::filesystem::path executable = QUOBBLER_EXECUTABLE;
    if (!std::filesystem::exists(executable.parent_path() / "manifest" / "default.json"))
        GTEST_SKIP() << "no asset manifest beside the executable";
    if (!have("Xvfb") || !have("xdotool") || !have("import")) GTEST_SKIP() << "no virtual X server, xdotool or import";

    // Progress as the game saves it: the first map completed, in a home of its own.
    testsupport::TempDir seed;
    std::filesystem::path saveFile;
    {
        GameHarness game;
        ASSERT_TRUE(game.start());
        SaveData::set_stagesComplete(1);
        SaveData::get_stageCompleteFlag()->set(Constants::maps.front(), true);
        ASSERT_TRUE(FinG::save->flush());
        for (const auto& entry : std::filesystem::recursive_directory_iterator(game.home().path())) {
            if (entry.path().extension() == ".sol")
                saveFile = std::filesystem::relative(entry.path(), game.home().path());
        }
        ASSERT_FALSE(saveFile.empty()) << "the save's file";
        std::filesystem::create_directories((std::filesystem::path(seed.path()) / saveFile).parent_path());
        std::filesystem::copy_file(std::filesystem::path(game.home().path()) / saveFile,
                                   std::filesystem::path(seed.path()) / saveFile);
    }
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string saved = read(std::filesystem::path(seed.path()) / saveFile);

    struct Case {
        const char* name;
        bool onTheTitle;  // else as soon as the first frame (the loading screen's) is presented
    };
    for (const Case c : {Case{"on the loading screen", false}, Case{"on the title", true}}) {
        SCOPED_TRACE(c.name);
        VirtualScreen screen;
        ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start";
        testsupport::TempDir work;
        const std::filesystem::path home = std::filesystem::path(work.path()) / "home";
        std::filesystem::create_directories((home / saveFile).parent_path());
        std::filesystem::copy_file(std::filesystem::path(seed.path()) / saveFile, home / saveFile);
        const std::filesystem::path ready = std::filesystem::path(work.path()) / "ready";
        const std::filesystem::path log = std::filesystem::path(work.path()) / "program.log";
        Child program(
            {executable.string()},
            {"DISPLAY=" + screen.display(), "SDL_VIDEODRIVER=x11", "HOME=" + home.string(),
             "XDG_DATA_HOME=" + (home / ".local" / "share").string(), "QUOBBLER_READY_FILE=" + ready.string()},
            log);
        // The sanitizer build takes its time to its first frame, and to the title.
        const testsupport::WaitBudget budget(std::chrono::seconds(60), program.pid());
        const auto shows = [&] {
            if (!std::filesystem::exists(ready)) return false;
            if (!c.onTheTitle) return true;
            // Past the loading screen's grey: the title.
            const Picture shown = screen.shot(std::filesystem::path(work.path()) / "shot.rgb");
            return !shown.empty() && shown[10 * kWidth + 10] != 0x999999 && shown[10 * kWidth + 10] != 0;
        };
        while (!shows() && program.running() && !budget.spent())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(shows()) << program.howItEnded();

        // The window's id, in the hexadecimal the X tools write it in.
        std::string found;
        if (FILE* search = ::popen(("DISPLAY=" + screen.display() + " xdotool search --name '^Quobbler$'").c_str(), "r")) {
            char line[64];
            while (std::fgets(line, sizeof line, search)) found += line;
            ::pclose(search);
        }
        ASSERT_EQ(std::count(found.begin(), found.end(), '\n'), 1) << found;
        char window[32];
        std::snprintf(window, sizeof window, "0x%lx", std::stoul(found));
        const std::string close = "DISPLAY=" + screen.display() + " xdotool windowclose " + found;
        ASSERT_EQ(std::system(close.c_str()), 0);
        const testsupport::WaitBudget ending(std::chrono::seconds(60), program.pid());
        while (program.running() && !ending.spent()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::string how = program.howItEnded();
        EXPECT_NE(how.find("it exited with status 0;"), std::string::npos) << how;
        const std::string said = read(log);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        const std::string told = "[wren._internal.backend.native.NativeWindow] WARNING: The window was lost to X error ";
        EXPECT_EQ(said.rfind(told, 0), 0u) << said;
        EXPECT_NE(said.find(std::string(" on window ") + window + " (request "), std::string::npos) << said;
        EXPECT_TRUE(said.ends_with("); it closes as if its close button were pressed\n")) << said;
        EXPECT_EQ(read(home / saveFile), saved) << "the progress is kept";
    }
}
