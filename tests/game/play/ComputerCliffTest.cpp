// The computer stops at a cliff: on the lagoon map, whose actors stand on pillars in the sea, no
// computer walks off its pillar, whatever the seed. The sea floor far below must not count as
// ground ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/PlayStageFixture.h"
#include "source/play/AIPlayer.h"
#include "source/play/PlayState.h"

namespace computer_cliff_test {

using play::AIPlayer;
using testsupport::PlayStageFixture;

// A walk that ends this far below where it began went over an edge: the pillars' tops rise and
// fall by a few pixels, the sea floor lies some 300 pixels below them.
constexpr double kFall = 60;
// Frames after a walk in which a fall from its last step still shows.
constexpr int kAfterWalk = 20;

TEST(ComputerCliff, NoComputerWalksOffAPillarOnTheLagoonMap) {
    PlayStageFixture stage;
    ASSERT_TRUE(stage.ready());
    stage.game.readBack(false);
    for (int32_t seed : {3, 11, 2026}) {
        SCOPED_TRACE(seed);
        play::PlayState* state = stage.start("c", seed);
        ASSERT_NE(state, nullptr);
        struct Walk {
            double startY = 0;
            double deepestY = 0;
            int framesLeft = 0;
        };
        std::map<AIPlayer*, Walk> walking;
        int walks = 0;
        for (int frame = 0; frame < 60 * 40 && walks < 3; ++frame) {
            // The player's turns are handed on at once: only the computers act.
            if (state->currentActor == state->actors[0] && state->currentActor->myTurn && !state->awaitingNextTurn)
                state->queueNextTurn();
            stage.game.frames(1);
            if (PlayStageFixture::stage() != state || state->subState) break;  // the stage ended
            for (const auto& actor : state->actors) {
                auto* ai = dynamic_cast<AIPlayer*>(actor.get());
                if (!ai || !ai->alive) continue;
                const bool inWalk = ai->myTurn && ai->turnPhase == &AIPlayer::movePhase;
                auto found = walking.find(ai);
                if (inWalk && found == walking.end()) {
                    found = walking.emplace(ai, Walk{ai->get_y(), ai->get_y(), kAfterWalk}).first;
                    ++walks;
                }
                if (found == walking.end()) continue;
                Walk& walk = found->second;
                walk.deepestY = std::max(walk.deepestY, ai->get_y());
                if (!inWalk && --walk.framesLeft == 0) {
                    EXPECT_LT(walk.deepestY - walk.startY, kFall) << "a computer walked off its pillar";
                    walking.erase(found);
                }
            }
        }
        for (const auto& [ai, walk] : walking) {
            EXPECT_LT(walk.deepestY - walk.startY, kFall) << "a computer walked off its pillar";
        }
        EXPECT_GE(walks, 2) << "the computers took their turns";
    }
}

}  // namespace computer_cliff_test
