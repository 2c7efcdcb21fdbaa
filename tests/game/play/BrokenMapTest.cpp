// A map whose description does not parse, picked on the map select of the running game: the
// player lands back on the map select, which still starts the other maps, and the reason is on
// standard error with the file and the parse error.
#include <gtest/gtest.h>

#include <string>

#include "finch/FinG.h"
#include "finch/FinState.h"
#include "finch/ui/FinButton.h"
#include "game/PlayStageFixture.h"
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
    stage.describe("a", kBroken);
    SaveData::get_stageCompleteFlag()->set("a", true);
    stage.game.switchTo(runtime::Value(runtime::make<menu::MapSelectState>(false)));
    stage.game.frames(1);

    finch::ui::FinButton* a = mapButton(0);
    ASSERT_NE(a, nullptr);
    testing::internal::CaptureStderr();
    click(stage.game, *a);
    // The stage is made, finds the description broken and leaves for the map select.
    const bool reachedStage = framesUntil<play::PlayState>(stage.game) != nullptr;
    auto* select = framesUntil<menu::MapSelectState>(stage.game);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(reachedStage);
    ASSERT_NE(select, nullptr) << said;
    EXPECT_NE(said.find("ERROR: Map description assets/data/map/a.json cannot be read: " + parseError), std::string::npos)
        << said;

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
