// The fixture of a test that runs the real game on a stage: the harness started, and a map
// started from a seed, optionally with spawn points of the test's own, a flat floor in place of
// the map's ground and a few frames to let the actors settle on it. A test of one part on its
// own (a terrain, a meter) clears the stage instead and makes its part itself.
//
//   class ActorTest : public testsupport::GameOnStage {
//       void SetUp() override {
//           GameOnStage::SetUp();
//           onFloor("b", R"({"spawn":[{"x":200,"y":441},{"x":400,"y":441}]})", 500);
//       }
//   };
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "finch/FinState.h"
#include "game/GameHarness.h"
#include "game/PlayStageFixture.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace play {
class PlayState;
}

namespace testsupport {

class GameOnStage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(stage.ready()) << "the game did not start"; }

    // Starts `map` from `seed`; null when the stage did not start.
    play::PlayState* play(const std::string& map, int32_t seed = GameHarness::kSeed) {
        state = stage.start(map, seed);
        return state;
    }
    // Starts `map` with `description` (its spawn points) on a flat floor whose top is at `floor`,
    // and runs `settle` frames for the actors to come to rest on it.
    play::PlayState* onFloor(const std::string& map, const std::string& description, double floor,
                             int32_t seed = GameHarness::kSeed, int settle = 30) {
        stage.describe(map, description);
        if (!play(map, seed)) return nullptr;
        stage.flatFloor(floor);
        game.frames(settle);
        return state;
    }
    // A bare framework state in place of any stage.
    void clearStage() {
        game.switchTo(runtime::Value(runtime::make<finch::FinState>()));
        state = nullptr;
    }

    PlayStageFixture stage;
    GameHarness& game = stage.game;
    play::PlayState* state = nullptr;
};

}  // namespace testsupport
