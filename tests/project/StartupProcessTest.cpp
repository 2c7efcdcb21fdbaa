#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "source/Main.h"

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

// Window options that make no sense keep the compiled-in window (the child checks it is the
// game's size on its first frame and runs on to the title menu) and each is named in a line, as is
// every option the program does not know; start-up goes on.
TEST(StartupProcess, NonsenseOnTheCommandLineIsNamedAndTheWindowKeepsItsSize) {
    testsupport::TempDir root;
    const std::filesystem::path folder = root.path();
    std::filesystem::create_directories(folder / "manifest");
    std::ofstream(folder / "manifest" / "default.json") << R"({"assets": []})";
    const ProcessResult r = runCommand(std::string("'") + QUOBBLER_STARTUP_CHILD + "' '" + folder.string() +
                                       "' --window-width=abc --window-height=0 --window-colour=red --window-width=1e3"
                                       " --window-height=4294967297 --window-width=0x10 --bogus -x foo -v");
    EXPECT_EQ(r.code, 0) << r.output;
    const std::string lines[] = {
        "WARNING: --window-width=0x10 is not a whole number from 1 to 2147483647, keeping " +
            std::to_string(Main::WIDTH) + "\n",
        "WARNING: --window-height=4294967297 is not a whole number from 1 to 2147483647, keeping " +
            std::to_string(Main::HEIGHT) + "\n",
        "WARNING: Unknown option --window-colour, ignored\n",
        "WARNING: Unknown option --bogus, ignored\n",
        "WARNING: Unknown option -x, ignored\n",
        "WARNING: Unknown option foo, ignored\n"};
    for (const std::string& line : lines) {
        EXPECT_NE(r.output.find(line), std::string::npos) << line << r.output;
    }
    // The last of a repeated option counts, and "-v" is the log's own.
    EXPECT_EQ(r.output.find("--window-width=abc"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("-v,"), std::string::npos) << r.output;
}

// The executable started with a side longer than any window may have: the window opens held to
// what its context draws, which one line on standard error says (nothing on standard output), and
// the game runs on it until it is closed, ending with 0.
TEST(StartupProcess, TheExecutableStartedTooWideRunsHeldAndSaysSo) {
    const std::filesystem::path executable = QUOBBLER_EXECUTABLE;
    if (!std::filesystem::exists(executable.parent_path() / "manifest" / "default.json"))
        GTEST_SKIP() << "no asset manifest beside the executable";
    for (const char* width : {"16385", "32767"}) {
        SCOPED_TRACE(width);
        testsupport::TempDir work;
        const std::filesystem::path ready = std::filesystem::path(work.path()) / "ready";
        const std::filesystem::path done = std::filesystem::path(work.path()) / "done";
        const std::filesystem::path out = std::filesystem::path(work.path()) / "out";
        std::ofstream(done) << "1";
        // A second of frames after the first before it closes: the loading screen and the game.
        // Standard error alone comes back through the pipe.
        const ProcessResult r = runCommand("(HOME='" + work.path() + "' XDG_DATA_HOME= QUOBBLER_READY_DELAY=1 QUOBBLER_READY_FILE='" +
                                           ready.string() + "' QUOBBLER_DONE_FILE='" + done.string() + "' '" +
                                           QUOBBLER_EXECUTABLE + "' --window-width=" + width + " >'" + out.string() + "')");
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_TRUE(std::filesystem::exists(ready)) << r.output;
        EXPECT_NE(r.output.find(std::string("[wren._internal.backend.native.NativeWindow] WARNING: A window of ") + width +
                                "x" + std::to_string(Main::HEIGHT) + " is larger than can be drawn; it is held to "),
                  std::string::npos)
            << r.output;
        std::ifstream printed(out);
        const std::string standardOutput((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
        EXPECT_EQ(standardOutput.find("WARNING"), std::string::npos) << standardOutput;
    }
}

// Where there is no display the video layer would draw unseen; unless that was asked for, the
// executable ends at once with one line that says so, whether or not the session has its runtime
// folder (a login over the network may have none, or name one by a relative path), which the
// display libraries look for first.
TEST(StartupProcess, WithoutADisplayTheExecutableSaysSoInOneLineAndEnds) {
    testsupport::TempDir runtimeFolder;
    for (const std::string& folder : {"XDG_RUNTIME_DIR='" + runtimeFolder.path() + "'", std::string("-u XDG_RUNTIME_DIR"),
                                      std::string("XDG_RUNTIME_DIR="), std::string("XDG_RUNTIME_DIR=relative/run")}) {
        SCOPED_TRACE(folder);
        const ProcessResult r = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + folder + " timeout 120 '" +
                                           QUOBBLER_EXECUTABLE + "'");
        EXPECT_NE(r.code, 0) << r.output;
        EXPECT_NE(r.code, 124) << "still running when killed";
        EXPECT_EQ(r.output.rfind("No display found: ", 0), 0u) << r.output;
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line:\n" << r.output;
    }
    // A driver asked for by name keeps the library's line: it is why that driver did not start.
    const ProcessResult asked = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR SDL_VIDEODRIVER=wayland timeout 120 '" +
                                           std::string(QUOBBLER_EXECUTABLE) + "'");
    EXPECT_NE(asked.code, 0) << asked.output;
    EXPECT_EQ(asked.output, "error: XDG_RUNTIME_DIR is invalid or not set in the environment.\n"
                            "SDL could not start: wayland not available\n");
}

// A file the manifest preloads that is missing or bad beside the executable ends the game at start
// with status 255 and one line that names it: the menu font, whose class reads its face from the
// file, a sound, and pictures (a map's button on map select among them). The loads still under
// way when it ends, and the one that failed, are all let go: the leak check, on, adds nothing.
TEST(StartupProcess, AMissingOrBadAssetIsNamedInOneLineAndEndsTheGameLeakingNothing) {
    const std::filesystem::path executable = QUOBBLER_EXECUTABLE;
    const std::filesystem::path bin = executable.parent_path();
    if (!std::filesystem::exists(bin / "manifest" / "default.json"))
        GTEST_SKIP() << "no asset manifest beside the executable";
    struct Case {
        const char* asset;
        const char* contents;  // null: the file is removed
        const char* reason;    // after the file's path
    };
    const Case cases[] = {
        {"assets/fonts/Monkirta Pursuit NC.ttf", nullptr, ""},
        {"assets/fonts/Monkirta Pursuit NC.ttf", "not a font", ": FreeType could not open the font: error 85"},
        {"assets/images/aimer.png", nullptr, ""},
        {"assets/sounds/jump.wav", nullptr, ""},
        {"assets/sounds/jump.wav", "not a sound", ": not a RIFF WAVE or Ogg Vorbis sound"},
        {"assets/images/menu/btn_map_b.png", nullptr, ""},
        {"assets/images/menu/btn_map_b.png", "not a picture", ": the data is neither PNG nor JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asset) + (c.contents ? " bad" : " missing"));
        // The executable's folder again, linked where it can be rather than copied.
        testsupport::TempDir copy;
        const std::filesystem::path folder = std::filesystem::path(copy.path()) / "bin";
        std::error_code linked;
        std::filesystem::copy(
            bin, folder, std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links,
            linked);
        if (linked) {
            std::filesystem::remove_all(folder);
            std::filesystem::copy(bin, folder, std::filesystem::copy_options::recursive);
        }
        // Removed before it is written: a linked file is the build's own.
        const std::filesystem::path file = folder / c.asset;
        ASSERT_TRUE(std::filesystem::remove(file));
        if (c.contents) std::ofstream(file) << c.contents;
        // A leak found would add its report and end the process with the checker's own status.
        const ProcessResult r =
            runCommand("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=1\" SDL_VIDEODRIVER=offscreen timeout 120 '" +
                       (folder / executable.filename()).string() + "'");
        EXPECT_EQ(r.code, 255) << (r.code == 124 ? "still running when killed\n" : "") << r.output;
        const std::string reason = c.contents ? file.string() + c.reason : "Cannot load file: " + file.string();
        EXPECT_EQ(r.output, "[wren.utils.Preloader] ERROR: Error loading asset \"" + std::string(c.asset) +
                                "\": " + reason + "\n");
    }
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

// The real executable on a virtual X screen: the first frame is the loading screen; a shot taken
// once it has had its second is the game's.
TEST(StartupProcess, TheFirstFrameShowsTheLoadingScreenAndLaterOnesDoNot) {
    const std::filesystem::path executable = QUOBBLER_EXECUTABLE;
    if (!std::filesystem::exists(executable.parent_path() / "manifest" / "default.json"))
        GTEST_SKIP() << "no asset manifest beside the executable";
    if (std::system("command -v xvfb-run > /dev/null && command -v import > /dev/null") != 0)
        GTEST_SKIP() << "no virtual X server";
    constexpr int kWidth = Main::WIDTH;
    constexpr int kHeight = Main::HEIGHT;
    testsupport::TempDir work;
    auto shoot = [&](const std::string& when) {
        const std::filesystem::path shot = std::filesystem::path(work.path()) / "shot.rgb";
        const ProcessResult r =
            runCommand(when + " '" + QUOBBLER_SCREENSHOT_SCRIPT + "' '" + shot.string() + "' " +
                       std::to_string(kWidth) + "x" + std::to_string(kHeight) + " -- '" + QUOBBLER_EXECUTABLE + "'");
        EXPECT_EQ(r.code, 0) << r.output;
        std::ifstream in(shot, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto pixel = [](const std::string& rgb, int x, int y) -> uint32_t {
        const size_t at = (static_cast<size_t>(y) * kWidth + x) * 3;
        if (at + 3 > rgb.size()) return 0xFFFFFFFF;
        return static_cast<uint32_t>(static_cast<uint8_t>(rgb[at])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(rgb[at + 1])) << 8 |
               static_cast<uint8_t>(rgb[at + 2]);
    };
    auto bandHas = [&](const std::string& rgb, int top, int bottom, uint32_t colour) {
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (pixel(rgb, x, y) == colour) return true;
            }
        }
        return false;
    };

    // The program holds each announced frame until its shot is taken: a shot takes long enough
    // that the loading screen could be gone before it was read.
    const std::string first = shoot("");
    ASSERT_EQ(first.size(), static_cast<size_t>(kWidth * kHeight * 3));
    EXPECT_EQ(pixel(first, 10, 10), 0x999999u) << "the background";
    EXPECT_EQ(pixel(first, kWidth - 10, 400), 0x999999u);
    EXPECT_TRUE(bandHas(first, 50, 396, 0x686868)) << "the caption";
    EXPECT_TRUE(bandHas(first, 540, kHeight, 0x686868)) << "the percentage";
    // The pictures stand in the middle below the caption, beside the percentage, and cover
    // neither: only greys where the texts are.
    for (int x : {kWidth / 2 - 80, kWidth / 2, kWidth / 2 + 80}) {
        SCOPED_TRACE(x);
        EXPECT_NE(pixel(first, x, 500), 0x999999u) << "the pictures";
    }
    const auto onlyGreys = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = pixel(first, x, y);
                if ((c >> 16) != (c & 0xFF) || ((c >> 8) & 0xFF) != (c & 0xFF)) return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(onlyGreys(0, 50, kWidth, 260)) << "the caption's band";
    EXPECT_TRUE(onlyGreys(kWidth / 2 + 200, 540, kWidth, kHeight)) << "the percentage's corner";

    // Generous: a sanitizer build decodes every picture of the game before it hands over, and a
    // loaded machine can take several times as long.
    std::string later;
    for (const char* delay : {"12", "40"}) {
        later = shoot(std::string("QUOBBLER_READY_DELAY=") + delay);
        if (pixel(later, 10, 10) != 0x999999u) break;
    }
    ASSERT_EQ(later.size(), first.size());
    EXPECT_NE(pixel(later, 10, 10), 0x999999u) << "the loading screen has gone";
    EXPECT_FALSE(bandHas(later, 50, 396, 0x686868));
}
