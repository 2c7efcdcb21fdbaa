// The aim marker as drawn: its red centre dot lies on the aim point, 100 px from the actor along
// the aim, whatever the angle. Read back from the presented frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "finch/FinSprite.h"
#include "game/PlayStageFixture.h"
#include "source/play/Player.h"
#include "source/play/PlayState.h"

namespace aim_marker_test {

using testsupport::GameHarness;
using testsupport::PlayStageFixture;

// The marker's centre dot: a strong red that the map's pictures do not hold.
bool dotRed(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 200 && g < 130 && b < 110;
}

TEST(AimMarker, ItsCentreSitsOnTheAimPointAtEveryAngle) {
    PlayStageFixture stage;
    ASSERT_TRUE(stage.ready());
    // The player alone, standing still on a flat floor: the turn stays the player's.
    stage.describe("a", R"({"spawn":[{"x":600,"y":300}]})");
    play::PlayState* state = stage.start("a");
    ASSERT_NE(state, nullptr);
    stage.flatFloor(400);
    stage.game.seconds(1);
    auto* player = dynamic_cast<play::Player*>(state->actors[0].get());
    ASSERT_NE(player, nullptr);

    const struct {
        bool facingRight;
        double aimHeight;
    } aims[] = {{true, -45}, {true, 30}, {false, 30}, {false, -60}};
    for (const auto& aim : aims) {
        player->facingRight = aim.facingRight;
        player->aimHeight = aim.aimHeight;
        stage.game.frames(3);
        SCOPED_TRACE(player->aimAngle);
        ASSERT_TRUE(state->aimIndicator->visible);
        const double a = player->aimAngle * std::numbers::pi / 180;
        const double aimX = player->get_x() + player->get_width() * 0.5 + std::cos(a) * play::PlayState::kAimDistance;
        const double aimY = player->get_y() + std::sin(a) * play::PlayState::kAimDistance;

        // The dot's pixels near the aim point, and their middle.
        double sumX = 0, sumY = 0;
        int count = 0;
        for (int y = static_cast<int>(aimY) - 30; y <= static_cast<int>(aimY) + 30; ++y) {
            for (int x = static_cast<int>(aimX) - 30; x <= static_cast<int>(aimX) + 30; ++x) {
                if (x < 0 || y < 0 || x >= GameHarness::kWidth || y >= GameHarness::kHeight) continue;
                if (!dotRed(stage.game.pixel(x, y))) continue;
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
        }
        ASSERT_GT(count, 20) << "the dot is drawn near the aim point";
        EXPECT_NEAR(sumX / count, aimX, 1.5);
        EXPECT_NEAR(sumY / count, aimY, 1.5);
    }
}

}  // namespace aim_marker_test
