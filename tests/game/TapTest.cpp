// Taps shorter than a frame: a press and its release put on SDL's queue between two updates, as
// a touchpad or a quick finger makes them, act in the running game like a press held for a step.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/input/keyboard/FinKey.h"
#include "finch/math/FinPoint.h"
#include "game/GameHarness.h"
#include "game/PlayStageFixture.h"
#include "source/menu/InGameSubState.h"
#include "source/menu/MapSelectState.h"
#include "source/menu/MenuState.h"
#include "source/play/Bullet.h"
#include "source/play/PlayState.h"
#include "source/play/Player.h"

namespace {

using finch::FinG;
using finch::input::keyboard::FinKey;
using testsupport::GameHarness;

class TapTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(stage.ready()); }

    void tapKey(int32_t key) {
        game.keyDown(key);
        game.keyUp(key);
    }
    // The controller events themselves: a virtual pad's buttons are read once per frame, so
    // setting one down and up again between frames would never reach the queue.
    static void tapPadButton(SDL_GameControllerButton button) {
        ASSERT_GT(SDL_NumJoysticks(), 0);
        const SDL_JoystickID pad = SDL_JoystickGetDeviceInstanceID(SDL_NumJoysticks() - 1);
        for (const bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.which = pad;
            e.cbutton.button = static_cast<Uint8>(button);
            e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
    }
    play::PlayState* play() {
        stage.describe("b", R"({"spawn":[{"x":200,"y":441},{"x":400,"y":441}]})");
        play::PlayState* state = stage.start("b", 7);
        if (!state) return nullptr;
        stage.flatFloor(500);
        game.frames(30);
        return state;
    }

    testsupport::PlayStageFixture stage;
    GameHarness& game = stage.game;
};

TEST_F(TapTest, ATapOnTheTitlesPlayGoesToMapSelect) {
    auto* title = dynamic_cast<menu::MenuState*>(FinG::get_state());
    ASSERT_NE(title, nullptr);
    game.mouseMove(640, 360);
    game.frames(1);
    game.mouseDown();
    game.mouseUp();
    game.frames(2);
    for (int frame = 0; frame < 120 && FinG::get_state() == title; ++frame) game.frames(1);
    EXPECT_NE(dynamic_cast<menu::MapSelectState*>(FinG::get_state()), nullptr);
}

TEST_F(TapTest, ATapOfEscapeOpensThePausePanelAndTheNextClosesIt) {
    play::PlayState* state = play();
    ASSERT_NE(state, nullptr);
    tapKey(FinKey::ESCAPE);
    game.frames(1);
    auto* pause = dynamic_cast<menu::InGameSubState*>(state->subState.get());
    ASSERT_NE(pause, nullptr);
    game.frames(3);
    EXPECT_EQ(state->subState.get(), pause) << "its own release does not close it";
    tapKey(FinKey::ESCAPE);
    game.frames(2);
    EXPECT_EQ(state->subState, nullptr);
    EXPECT_EQ(FinG::get_state(), state);
}

TEST_F(TapTest, ATapOfFireShootsAtOneStepsPower) {
    struct Case {
        const char* what;
        std::function<void()> tap;
    };
    const Case cases[] = {
        {"key X", [this] { tapKey(FinKey::X); }},
        {"pad A", [] { tapPadButton(SDL_CONTROLLER_BUTTON_A); }},
    };
    game.connectPad("XInput Controller");
    game.frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play::PlayState* state = play();
        ASSERT_NE(state, nullptr);
        auto* player = dynamic_cast<play::Player*>(state->actors[0].get());
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(player->myTurn);
        c.tap();
        game.frames(1);
        const double step = FinG::elapsed;
        EXPECT_TRUE(player->chargingShot);
        EXPECT_DOUBLE_EQ(player->shootPower, step);
        game.frames(1);
        std::vector<play::Bullet*> shots;
        for (auto& member : *state->bulletGroup->members) {
            if (member && member->exists && member->alive) shots.push_back(dynamic_cast<play::Bullet*>(member.get()));
        }
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NEAR(shots[0]->velocity->x, 500 * step, 1e-9)
            << "aim 0: the whole speed of one step's power is sideways";
        EXPECT_FALSE(player->myTurn);
    }
}

}  // namespace
