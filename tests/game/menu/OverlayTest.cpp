// The panels over a running stage through real key and mouse events: their layout and cover,
// read back over a painted stage; pause and its Esc rule; where each option leads; the saved
// record of a completion and what a restart after a killed process reads from it.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/input/keyboard/FinKey.h"
#include "finch/math/FinPoint.h"
#include "finch/text/FinText.h"
#include "finch/ui/FinButton.h"
#include "finch/util/_FinSave/FinSharedObject.h"
#include "game/GameHarness.h"
#include "game/MapTable.h"
#include "runtime/StringMap.h"
#include "runtime/Weak.h"
#include "source/Constants.h"
#include "source/Main.h"
#include "source/SaveData.h"
#include "source/menu/GameOverSubState.h"
#include "source/menu/InGameSubState.h"
#include "source/menu/MapSelectState.h"
#include "source/menu/StageCompleteSubState.h"
#include "source/play/PlayState.h"

namespace {

using finch::FinG;
using finch::input::keyboard::FinKey;
using testsupport::GameHarness;

constexpr uint32_t kPaint = 0xFF3070D0;

// A stage painted one colour over whatever it shows, counting its own update steps.
struct PaintedStage : play::PlayState {
    using PlayState::PlayState;
    void create() override {
        PlayState::create();
        add(runtime::make<finch::FinSprite>()->makeGraphic(GameHarness::kWidth, GameHarness::kHeight, kPaint));
    }
    void update(double elapsed) override {
        ++steps;
        PlayState::update(elapsed);
    }
    int steps = 0;
};

// The cover's black at alpha 0x90 over the paint, channel by channel.
bool covered(uint32_t pixel) {
    for (int shift = 0; shift < 24; shift += 8) {
        const double under = (kPaint >> shift) & 0xFF;
        const double expected = under * (255.0 - 0x90) / 255.0;
        if (std::abs(static_cast<double>((pixel >> shift) & 0xFF) - expected) > 2.5) return false;
    }
    return true;
}

struct Layout {
    std::string title;
    double titleX = 0, titleY = 0, titleWidth = 0;
    std::vector<std::string> labels;
    std::vector<double> tops;
    std::vector<runtime::Ref<finch::ui::FinButton>> options;
};

Layout layoutOf(finch::FinState& panel) {
    Layout out;
    for (const auto& member : *panel.members) {
        if (auto* button = dynamic_cast<finch::ui::FinButton*>(member.get())) {
            out.labels.push_back(button->label->text);
            out.tops.push_back(button->y);
            EXPECT_EQ(button->x, 0.5 * Main::WIDTH - 0.5 * button->width);
            out.options.emplace_back(button);
        } else if (auto* text = dynamic_cast<finch::text::FinText*>(member.get())) {
            out.title = text->text;
            out.titleX = text->x;
            out.titleY = text->y;
            out.titleWidth = text->get_width();
        }
    }
    return out;
}

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.start()); }

    // Null when the switch did not happen: the caller stops the test before using it.
    PaintedStage* stage(const std::string& map) {
        game.switchTo(runtime::Value(runtime::make<PaintedStage>(map)));
        return dynamic_cast<PaintedStage*>(FinG::get_state());
    }
    template <class Panel>
    Panel* open(PaintedStage& on, const std::string& map) {
        on.openSubState(runtime::make<Panel>(map));
        game.frames(2);
        return dynamic_cast<Panel*>(on.subState.get());
    }
    void click(const finch::FinObject& target) {
        game.mouseMove(static_cast<int32_t>(target.x + target.width / 2), static_cast<int32_t>(target.y + target.height / 2));
        game.frames(1);
        game.mouseDown();
        game.frames(1);
        game.mouseUp();
        game.frames(2);
    }

    GameHarness game;
};

TEST_F(OverlayTest, PauseOpensOnEscAndOnlyALaterEscClosesIt) {
    PaintedStage* onStage = stage("a");
    ASSERT_NE(onStage, nullptr);
    PaintedStage& on = *onStage;
    game.frames(3);
    ASSERT_EQ(game.pixel(60, 680), kPaint);
    const int before = on.steps;

    game.keyDown(FinKey::ESCAPE);
    game.frames(1);
    auto* pause = dynamic_cast<menu::InGameSubState*>(on.subState.get());
    ASSERT_NE(pause, nullptr) << "opened in the step that saw the key";
    EXPECT_EQ(pause->thisStage, "a");
    EXPECT_TRUE(pause->inputDelay) << "its first update ran in that step and did not close it";
    // Kept after it closes, so that a later panel cannot be made in its place in memory.
    const runtime::Ref<menu::InGameSubState> first(pause);
    game.frames(3);
    game.keyUp(FinKey::ESCAPE);
    game.frames(2);
    EXPECT_EQ(on.subState.get(), pause);
    EXPECT_EQ(on.steps, before + 1) << "the stage is held";

    // Layout and cover, read back.
    const Layout layout = layoutOf(*pause);
    EXPECT_EQ(layout.title, "Pause");
    EXPECT_EQ(layout.titleY, 32);
    EXPECT_EQ(layout.titleX, 640 - 0.5 * layout.titleWidth);
    EXPECT_EQ(layout.labels, (std::vector<std::string>{"Back", "Retry", "Quit"}));
    EXPECT_EQ(layout.tops, (std::vector<double>{288, 408, 528}));
    EXPECT_TRUE(covered(game.pixel(60, 680))) << std::hex << game.pixel(60, 680);
    EXPECT_TRUE(covered(game.pixel(1200, 300)));
    int white = 0;
    int whiteAbove = 0;
    for (int y = 0; y < 140; ++y) {
        for (int x = 400; x < 880; ++x) {
            const bool isWhite = (game.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
            (y < 30 ? whiteAbove : white) += isWhite;
        }
    }
    EXPECT_GT(white, 200) << "the white title";
    EXPECT_EQ(whiteAbove, 0) << "nothing of it above y 32";
    for (const auto& option : layout.options) {
        EXPECT_FALSE(covered(game.pixel(static_cast<int32_t>(option->x) + 12, static_cast<int32_t>(option->y) + 37)));
        EXPECT_TRUE(covered(game.pixel(static_cast<int32_t>(option->x) - 20, static_cast<int32_t>(option->y) + 37)));
    }

    game.keyDown(FinKey::ESCAPE);
    game.frames(2);
    game.keyUp(FinKey::ESCAPE);
    EXPECT_EQ(on.subState, nullptr) << "the second press closes it";
    game.frames(3);
    EXPECT_EQ(FinG::get_state(), &on) << "the same stage goes on";
    EXPECT_GE(on.steps, before + 4);
    EXPECT_EQ(game.pixel(60, 680), kPaint);

    // A later pause is a new panel, with its delay again.
    game.keyDown(FinKey::ESCAPE);
    game.frames(1);
    game.keyUp(FinKey::ESCAPE);
    auto* later = dynamic_cast<menu::InGameSubState*>(on.subState.get());
    ASSERT_NE(later, nullptr);
    EXPECT_NE(later, first.get());
    EXPECT_TRUE(later->inputDelay);
}

// Each option of the pause panel, clicked.
TEST_F(OverlayTest, PauseOptionsGoOnRetryOrQuit) {
    for (const char* label : {"Back", "Retry", "Quit"}) {
        SCOPED_TRACE(label);
        PaintedStage* onStage = stage("c");
        ASSERT_NE(onStage, nullptr);
        PaintedStage& on = *onStage;
        game.frames(1);
        auto* pausePanel = open<menu::InGameSubState>(on, "c");
        ASSERT_NE(pausePanel, nullptr);
        auto& pause = *pausePanel;
        const Layout layout = layoutOf(pause);
        size_t index = 0;
        while (index < layout.labels.size() && layout.labels[index] != label) ++index;
        ASSERT_LT(index, layout.options.size());
        const int steps = on.steps;
        click(*layout.options[index]);
        const std::string chosen = label;
        if (chosen == "Back") {
            EXPECT_EQ(FinG::get_state(), &on);
            EXPECT_EQ(on.subState, nullptr);
            EXPECT_GT(on.steps, steps);
        } else if (chosen == "Retry") {
            auto* again = dynamic_cast<play::PlayState*>(FinG::get_state());
            ASSERT_NE(again, nullptr);
            EXPECT_NE(again, static_cast<play::PlayState*>(&on)) << "a new stage";
            EXPECT_EQ(again->map, "c");
            EXPECT_EQ(dynamic_cast<PaintedStage*>(again), nullptr);
        } else {
            // Map select at the picture's right end, without a slide.
            auto* select = dynamic_cast<menu::MapSelectState*>(FinG::get_state());
            ASSERT_NE(select, nullptr);
            EXPECT_FALSE(select->fromIntro);
            EXPECT_EQ(select->bg->x, -640);
            EXPECT_EQ(FinG::camera->scroll->x, 0);
            game.frames(5);
            EXPECT_EQ(FinG::camera->scroll->x, 0);
        }
    }
}

TEST_F(OverlayTest, GameOverRetriesOrQuits) {
    PaintedStage* onStage = stage("b");
    ASSERT_NE(onStage, nullptr);
    PaintedStage& on = *onStage;
    auto* overPanel = open<menu::GameOverSubState>(on, "b");
    ASSERT_NE(overPanel, nullptr);
    auto& over = *overPanel;
    const Layout layout = layoutOf(over);
    EXPECT_EQ(layout.title, "Game Over");
    EXPECT_EQ(layout.labels, (std::vector<std::string>{"Retry", "Quit"}));
    EXPECT_EQ(layout.tops, (std::vector<double>{288, 408}));
    EXPECT_TRUE(covered(game.pixel(60, 680)));
    // Esc does nothing here.
    game.keyDown(FinKey::ESCAPE);
    game.frames(2);
    game.keyUp(FinKey::ESCAPE);
    EXPECT_EQ(on.subState.get(), &over);
    click(*layout.options[0]);
    auto* again = dynamic_cast<play::PlayState*>(FinG::get_state());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->map, "b");
}

// An option kept by a caller by name after its panel is gone leads nowhere: its action was the
// panel's, and the stage goes on as it was.
TEST_F(OverlayTest, AnOptionKeptPastItsPanelLeadsNowhere) {
    PaintedStage* onStage = stage("b");
    ASSERT_NE(onStage, nullptr);
    std::vector<runtime::Ref<finch::ui::FinButton>> kept;
    const auto keep = [&kept](runtime::Ref<finch::FinState> panel) {
        for (const auto& option : layoutOf(*panel).options) kept.push_back(option);
        const runtime::Weak<finch::FinState> gone(panel);
        panel = nullptr;
        EXPECT_TRUE(gone.expired());
    };
    keep(runtime::make<menu::InGameSubState>("b"));
    keep(runtime::make<menu::GameOverSubState>("b"));
    ASSERT_EQ(kept.size(), 5u);
    for (const auto& option : kept) option->onUp->fire();
    game.frames(2);
    EXPECT_EQ(FinG::get_state(), onStage);
}

// The next map in play order; none after the last; an unknown map leads to the first.
TEST_F(OverlayTest, StageCompleteOffersTheNextMapUnlessItWasTheLast) {
    const std::vector<std::string>& maps = Constants::maps;
    ASSERT_GE(maps.size(), 2u);
    struct Case {
        std::string map;
        std::vector<std::string> labels;
        std::optional<std::string> next;
    };
    const Case cases[] = {{maps.front(), {"Next", "Quit"}, maps[1]},
                          {maps[maps.size() - 2], {"Next", "Quit"}, maps.back()},
                          {maps.back(), {"Quit"}, std::nullopt},
                          {"elsewhere", {"Next", "Quit"}, maps.front()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        // A stage cannot be built on a map that does not exist: the panel alone is told of it.
        PaintedStage* onStage = stage(c.map == "elsewhere" ? maps.front() : c.map);
        ASSERT_NE(onStage, nullptr);
        PaintedStage& on = *onStage;
        auto* completePanel = open<menu::StageCompleteSubState>(on, c.map);
        ASSERT_NE(completePanel, nullptr);
        auto& complete = *completePanel;
        const Layout layout = layoutOf(complete);
        EXPECT_EQ(layout.title, "Stage Complete");
        EXPECT_EQ(layout.labels, c.labels);
        EXPECT_EQ(layout.tops.at(0), 288);
        EXPECT_TRUE(covered(game.pixel(60, 680)));
        if (!c.next) {
            EXPECT_FALSE(complete.nextMap.has_value());
            continue;
        }
        EXPECT_EQ(complete.nextMap, c.next);
        click(*layout.options[0]);
        auto* next = dynamic_cast<play::PlayState*>(FinG::get_state());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->map, *c.next);
    }
}

// A fresh game started over `onDisk` saved at `inHome` (relative to the game's home) reads one
// completion and the first map complete, and map select opens Back and the first two maps.
void expectARestartOpensTheSecondMap(const std::string& onDisk, const std::filesystem::path& inHome) {
    GameHarness restarted;
    const std::filesystem::path file = std::filesystem::path(restarted.home().path()) / inHome;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << onDisk;
    ASSERT_TRUE(restarted.start());
    EXPECT_EQ(SaveData::get_stagesComplete(), 1);
    EXPECT_EQ(SaveData::get_stageCompleteFlag()->get(Constants::maps.front()), runtime::Value(true));
    restarted.switchTo(runtime::Value(runtime::make<menu::MapSelectState>(false)));
    std::vector<int32_t> statuses;
    for (const auto& member : *FinG::get_state()->members) {
        if (auto* button = dynamic_cast<finch::ui::FinButton*>(member.get())) statuses.push_back(button->status);
    }
    std::vector<int32_t> expected = testsupport::firstMapsOpen(2);
    expected.insert(expected.begin(), 0);
    EXPECT_EQ(statuses, expected) << "Back and the first two maps open";
}

// Every completion counts and is on disk at once: what survives a killed process is what a
// restart reads, and it opens the next map.
TEST(OverlaySave, CompletionsAreCountedAndOnDiskAtOnce) {
    std::string onDisk;
    std::filesystem::path inHome;
    {
        GameHarness game;
        ASSERT_TRUE(game.start());
        const std::string file = finch::util::_FinSave::FinSharedObject::getPath("", "quobbler");
        inHome = std::filesystem::relative(file, game.home().path());
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            game.switchTo(runtime::Value(runtime::make<PaintedStage>(Constants::maps.front())));
            FinG::get_state()->openSubState(runtime::make<menu::StageCompleteSubState>(Constants::maps.front()));
            game.frames(1);
            EXPECT_EQ(SaveData::get_stagesComplete(), round);
            EXPECT_EQ(SaveData::get_stageCompleteFlag()->get(Constants::maps.front()), runtime::Value(true));
            EXPECT_EQ(SaveData::get_stageCompleteFlag()->size(), 1u);
            if (round == 1) {
                // Read before any exit could write it: the file as a killed process leaves it.
                std::ifstream in(file, std::ios::binary);
                onDisk.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                ASSERT_FALSE(onDisk.empty());
            }
        }
    }
    expectARestartOpensTheSecondMap(onDisk, inHome);
}

// The same in a real process: a child running the game records a completion and is killed at
// once (SIGKILL: no exit code runs); the save it leaves in its home holds the completion.
TEST(OverlaySave, AKilledProcessLeavesTheCompletionInItsSave) {
    if (std::getenv("QUOBBLER_SAVE_CHILD")) {
        // The child: record a completion, report where the save lies, then wait to be killed.
        GameHarness game;
        ASSERT_TRUE(game.start());
        game.switchTo(runtime::Value(runtime::make<PaintedStage>(Constants::maps.front())));
        FinG::get_state()->openSubState(runtime::make<menu::StageCompleteSubState>(Constants::maps.front()));
        game.frames(1);
        std::printf("\nhome %s\nsave %s\n", game.home().path().c_str(),
                    finch::util::_FinSave::FinSharedObject::getPath("", "quobbler").c_str());
        std::fflush(stdout);
        char wait = 0;
        while (::read(STDIN_FILENO, &wait, 1) < 0) {
        }
        std::_Exit(3);  // the parent went away without killing this process
    }

    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<std::string> env = {"QUOBBLER_SAVE_CHILD=1"};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=OverlaySave.AKilledProcessLeavesTheCompletionInItsSave";
    char* argv[] = {program.data(), filter.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    ASSERT_EQ(spawned, 0);

    // Its report, read as it comes; the child's own test output is passed over.
    std::string output;
    std::string home;
    std::string save;
    char buffer[4096];
    for (ssize_t n; save.empty() && (n = ::read(fromChild[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<size_t>(n));
        for (size_t at = 0, end; (end = output.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string line = output.substr(at, end - at);
            if (line.rfind("home ", 0) == 0) home = line.substr(5);
            if (line.rfind("save ", 0) == 0) save = line.substr(5);
        }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(toChild[1]);
    ::close(fromChild[0]);
    struct RemoveHome {
        std::string path;
        ~RemoveHome() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
    } removeHome{home};
    ASSERT_FALSE(save.empty()) << output;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was killed, not ended";

    std::ifstream in(save, std::ios::binary);
    const std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(onDisk.empty());
    // What a restart reads from it: one completion, the first map complete, the second open.
    expectARestartOpensTheSecondMap(onDisk, std::filesystem::relative(save, home));
}

}  // namespace
