// A map that cannot be played, picked on the map select of the running game: its description does
// not parse or gives no size, or a picture is not the size the description gives (a valid 1 x 1
// picture as its mask). The player lands back on the map select, where the map stays unplayable
// and the other maps still start, and the reason is one line on standard error naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "finch/FinG.h"
#include "finch/FinState.h"
#include "finch/ui/FinButton.h"
#include "game/PlayStageFixture.h"
#include "heron/display/BitmapData.h"
#include "runtime/Exception.h"
#include "runtime/Json.h"
#include "runtime/StringMap.h"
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
    testsupport::PlayStageFixture stage;
    ASSERT_TRUE(stage.ready());
    std::string parseError;
    try {
        (void)runtime::json::parse(kBroken);
    } catch (const runtime::Exception& e) {
        parseError = e.toString();
    }
    ASSERT_FALSE(parseError.empty());
    constexpr const char* kSpawn = R"("spawn":[{"x":200,"y":441},{"x":900,"y":441}])";
    constexpr const char* kMask = "assets/images/map/a/mask.png";
    struct Case {
        const char* name;
        std::string description;
        bool tinyMask;  // a valid picture of 1 x 1 as the map's mask
        std::string line;
    };
    const Case cases[] = {
        {"a description that does not read", kBroken, false,
         "Map description assets/data/map/a.json cannot be read: " + parseError},
        {"a mask of another size", std::string("{") + kSpawn + "}", true,
         "Map picture assets/images/map/a/mask.png is 1x1, not the 1280x720 its description assets/data/map/a.json gives"},
        {"a description of another size", std::string(R"({"width":1000,"height":720,)") + kSpawn + "}", false,
         "Map picture assets/images/map/a/empty.png is 1280x720, not the 1000x720 its description assets/data/map/a.json gives"},
        {"a description without a size", std::string(R"({"width":null,)") + kSpawn + "}", false,
         "Map description assets/data/map/a.json gives no size (a whole width and height)"},
    };
    SaveData::get_stageCompleteFlag()->set("a", true);
    stage.game.switchTo(runtime::Value(runtime::make<menu::MapSelectState>(false)));
    stage.game.frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.describe("a", c.description);
        stage.picture(kMask, c.tinyMask ? runtime::make<heron::display::BitmapData>(1, 1, true, 0xFFFFFFFFu) : nullptr);
        stage.game.frames(2);
        finch::ui::FinButton* a = mapButton(0);
        ASSERT_NE(a, nullptr);
        testing::internal::CaptureStderr();
        click(stage.game, *a);
        // The stage is made, finds the map broken and leaves for the map select.
        const bool reachedStage = framesUntil<play::PlayState>(stage.game) != nullptr;
        auto* select = framesUntil<menu::MapSelectState>(stage.game);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(reachedStage);
        ASSERT_NE(select, nullptr) << said;
        EXPECT_NE(said.find("ERROR: " + c.line + "\n"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line:\n" << said;
    }
    stage.picture(kMask, nullptr);

    // The map select that came back starts the next map.
    finch::ui::FinButton* b = mapButton(1);
    ASSERT_NE(b, nullptr);
    stage.game.frames(2);
    click(stage.game, *b);
    auto* played = framesUntil<play::PlayState>(stage.game);
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->map, "b");
    EXPECT_FALSE(played->actors.empty());
}
