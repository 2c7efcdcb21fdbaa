// A map that cannot be played, picked on the map select of the running game, its files broken in
// the folder the game reads: its description does not parse, gives no size or one the stage cannot
// hold, or a picture is missing, is no picture or is not the size the description gives. The game
// starts with a map's picture missing; the player lands back on the map select, where the map stays
// unplayable and the other maps still start, and the reason is one line on standard error naming
// the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "finch/FinG.h"
#include "finch/FinState.h"
#include "finch/ui/FinButton.h"
#include "TinyPng.h"
#include "game/AssetFolder.h"
#include "game/PlayStageFixture.h"
#include "runtime/Exception.h"
#include "runtime/Json.h"
#include "runtime/StringMap.h"
#include "source/Constants.h"
#include "source/Main.h"
#include "source/SaveData.h"
#include "source/menu/MapSelectState.h"
#include "source/play/PlayState.h"

namespace {

using finch::FinG;

constexpr const char* kBroken = R"({"spawn":[{"x":200,"y":441},)";

// The map button for `map` on the current map select (after Back, in the order of the maps).
finch::ui::FinButton* mapButton(int index) {
    int seen = -1;
    for (const auto& member : *FinG::get_state()->members) {
        auto* button = dynamic_cast<finch::ui::FinButton*>(member.get());
        if (button && seen++ == index) return button;
    }
    return nullptr;
}

void click(testsupport::GameHarness& game, const finch::FinObject& target) {
    game.mouseMove(static_cast<int32_t>(target.x + target.width / 2), static_cast<int32_t>(target.y + target.height / 2));
    game.frames(1);
    game.mouseDown();
    game.frames(1);
    game.mouseUp();
}

// Frames until the current state is a `State`; null when none came within two seconds.
template <class State>
State* framesUntil(testsupport::GameHarness& game) {
    for (int i = 0; i < 120; ++i) {
        game.frames(1);
        if (auto* state = dynamic_cast<State*>(FinG::get_state())) return state;
    }
    return nullptr;
}

}  // namespace

TEST(BrokenMap, BouncesToTheMapSelectWithTheReasonOnStandardError) {
    testsupport::AssetFolder folder;
    // Gone before the game starts, which starts all the same: a map's files are read when it is
    // picked.
    constexpr const char* kMissingFromStart = "assets/images/map/b/full.png";
    folder.remove(kMissingFromStart);
    testsupport::PlayStageFixture stage(folder.root());
    ASSERT_TRUE(stage.ready());
    std::string parseError;
    try {
        (void)runtime::json::parse(kBroken);
    } catch (const runtime::Exception& e) {
        parseError = e.toString();
    }
    ASSERT_FALSE(parseError.empty());
    constexpr const char* kDescription = "assets/data/map/a.json";
    constexpr const char* kSpawn = R"("spawn":[{"x":200,"y":441},{"x":900,"y":441}])";
    const auto picture = [](uint32_t width, uint32_t height) {
        const std::vector<uint8_t> png = testsupport::TinyPng::make(width, height, std::vector<uint32_t>(width * height, 0xFFFFFFFFu));
        return std::string(png.begin(), png.end());
    };
    const std::string small = picture(640, 360);
    const std::string gameSize = std::to_string(Main::WIDTH) + "x" + std::to_string(Main::HEIGHT);
    struct Case {
        const char* name;
        int map;  // its place on the map select
        // Files written over the built ones for this case; an empty one is removed.
        std::vector<std::pair<std::string, std::string>> files;
        std::string line;
    };
    const Case cases[] = {
        {"a description that does not read", 0, {{kDescription, kBroken}},
         "Map description assets/data/map/a.json cannot be read: " + parseError},
        {"a mask of another size", 0, {{"assets/images/map/a/mask.png", picture(1, 1)}},
         "Map picture assets/images/map/a/mask.png is 1x1, not the " + gameSize +
             " its description assets/data/map/a.json gives"},
        {"a description of another size", 0,
         {{kDescription, R"({"width":1000,"height":)" + std::to_string(Main::HEIGHT) + "," + kSpawn + "}"}},
         "Map description assets/data/map/a.json gives 1000x" + std::to_string(Main::HEIGHT) + ", not the game's " +
             gameSize},
        {"a description without a size", 0, {{kDescription, std::string(R"({"width":null,)") + kSpawn + "}"}},
         "Map description assets/data/map/a.json gives no size (a whole width and height)"},
        {"a missing picture", 0, {{"assets/images/map/a/full.png", ""}},
         "Map \"a\" has no picture assets/images/map/a/full.png"},
        {"a picture that is none", 0, {{"assets/images/map/a/mask.png", "GIF89a, or so it says"}},
         "Map picture assets/images/map/a/mask.png cannot be read: the data is neither PNG nor JPEG"},
        {"a map of another size than the game's, whole", 0,
         {{kDescription, std::string(R"({"width":640,"height":360,)") + kSpawn + "}"},
          {"assets/images/map/a/empty.png", small},
          {"assets/images/map/a/full.png", small},
          {"assets/images/map/a/mask.png", small}},
         "Map description assets/data/map/a.json gives 640x360, not the game's " + gameSize},
        {"a picture missing since the start", 1, {}, "Map \"b\" has no picture assets/images/map/b/full.png"},
    };
    SaveData::get_stageCompleteFlag()->set("a", true);
    SaveData::get_stageCompleteFlag()->set("b", true);
    stage.game.switchTo(runtime::Value(runtime::make<menu::MapSelectState>(false)));
    stage.game.frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [file, bytes] : c.files) {
            if (bytes.empty()) {
                folder.remove(file);
            } else {
                folder.write(file, bytes);
            }
        }
        stage.game.frames(2);
        finch::ui::FinButton* button = mapButton(c.map);
        ASSERT_NE(button, nullptr);
        testing::internal::CaptureStderr();
        click(stage.game, *button);
        // The stage is made, finds the map broken and leaves for the map select.
        const bool reachedStage = framesUntil<play::PlayState>(stage.game) != nullptr;
        auto* select = framesUntil<menu::MapSelectState>(stage.game);
        const std::string said = testing::internal::GetCapturedStderr();
        for (const auto& [file, bytes] : c.files) folder.restore(file);
        EXPECT_TRUE(reachedStage);
        ASSERT_NE(select, nullptr) << said;
        EXPECT_NE(said.find("ERROR: " + c.line + "\n"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line:\n" << said;
    }

    // The map select that came back starts the maps that are whole, the first one again among them.
    for (int map : {2, 0}) {
        SCOPED_TRACE(map);
        stage.game.frames(2);
        finch::ui::FinButton* button = mapButton(map);
        ASSERT_NE(button, nullptr);
        click(stage.game, *button);
        auto* played = framesUntil<play::PlayState>(stage.game);
        ASSERT_NE(played, nullptr);
        EXPECT_EQ(played->map, Constants::maps[static_cast<size_t>(map)]);
        EXPECT_FALSE(played->actors.empty());
        stage.game.switchTo(runtime::Value(runtime::make<menu::MapSelectState>(false)));
    }
}
