// How a stage ends as it is played: the fire control's shot explodes, and one shot-free second
// later the stage-complete panel opens and the completion is recorded; a player who dies, alone
// or in the blast that takes the last computer actor too, gets the game-over panel.
#include <gtest/gtest.h>

#include <string>

#include "finch/FinG.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/input/keyboard/FinKey.h"
#include "game/GameOnStage.h"
#include "runtime/StringMap.h"
#include "source/SaveData.h"
#include "source/menu/GameOverSubState.h"
#include "source/menu/StageCompleteSubState.h"
#include "source/play/Actor.h"
#include "source/play/PlayState.h"

namespace {

using finch::FinG;
using finch::input::keyboard::FinKey;
using play::PlayState;
using testsupport::GameHarness;
using testsupport::GameOnStage;

class StageEndTest : public GameOnStage {
protected:

    bool shotFlying(const PlayState& state) const {
        for (const auto& shot : *state.bulletGroup->members)
            if (shot && shot->exists && shot->alive) return true;
        return false;
    }
};

TEST_F(StageEndTest, AWinOpensStageCompleteOneShotFreeSecondAfterTheBlastAndRecordsIt) {
    struct Case {
        const char* what;
        const char* json;
    };
    // The two stand 45 px apart, so the shot dropped at the player's feet reaches the other,
    // whichever spawn point the shuffle gives the player.
    const Case cases[] = {{"the last computer actor dies in the blast", R"({"spawn":[{"x":300,"y":441},{"x":345,"y":441}]})"},
                          {"the player is alone", R"({"spawn":[{"x":300,"y":441}]})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(onFloor("b", c.json, 500, GameHarness::kSeed, 10), nullptr);
        for (size_t i = 1; i < state->actors.size(); ++i) state->actors[i]->health = 0.1;
        const int32_t completed = SaveData::get_stagesComplete();

        // A tap of the fire control: one step's power, so the shot drops onto the floor.
        stage.game.keyDown(FinKey::X);
        stage.game.frames(1);
        stage.game.keyUp(FinKey::X);
        stage.game.frames(1);
        ASSERT_TRUE(shotFlying(*state));
        for (int i = 0; i < 120 && shotFlying(*state); ++i) stage.game.frames(1);
        ASSERT_FALSE(shotFlying(*state));
        EXPECT_EQ(state->checkEndState(), play::EndState::PLAYER);
        // The count ran in the step of the blast, after the shot had gone.
        double counted = FinG::elapsed;
        while (!state->subState && counted < 2) {
            ASSERT_LE(counted, 1.0) << "no panel before a second has passed";
            stage.game.frames(1);
            counted += FinG::elapsed;
        }
        EXPECT_GT(counted, 1.0);
        auto* panel = dynamic_cast<menu::StageCompleteSubState*>(state->subState.get());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->nextMap, std::optional<std::string>("c"));
        EXPECT_EQ(SaveData::get_stagesComplete(), completed + 1);
        EXPECT_TRUE(SaveData::get_stageCompleteFlag()->get("b").toBool());

        // The stage under the panel is no longer played: nothing more is counted or opened.
        stage.game.frames(90);
        EXPECT_EQ(state->subState.get(), panel);
        EXPECT_EQ(SaveData::get_stagesComplete(), completed + 1);
    }
}

TEST_F(StageEndTest, APlayerWhoDiesLosesTheStageASecondLater) {
    struct Case {
        const char* what;
        bool blast;  // one blast between the two takes both; otherwise the player falls alone
    };
    const Case cases[] = {{"the player dies in its own turn", false}, {"one blast kills the last of both sides", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(onFloor("b", R"({"spawn":[{"x":300,"y":441},{"x":345,"y":441}]})", 500, GameHarness::kSeed, 10), nullptr);
        if (c.blast) {
            for (auto& actor : state->actors) actor->health = 0.1;
            state->explosion(350, 470, 50);
            for (auto& actor : state->actors) ASSERT_FALSE(actor->alive);
        } else {
            state->actors[0]->hurt(3);
        }
        // The turn ends in the next step; from then a second of steps runs before the panel.
        stage.game.frames(1);
        EXPECT_FALSE(state->actors[0]->myTurn);
        EXPECT_TRUE(state->awaitingNextTurn);
        double counted = FinG::elapsed;
        while (!state->subState && counted < 2) {
            ASSERT_LE(counted, 1.0);
            stage.game.frames(1);
            counted += FinG::elapsed;
        }
        auto* panel = dynamic_cast<menu::GameOverSubState*>(state->subState.get());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->thisStage, "b");
    }
}

}  // namespace
