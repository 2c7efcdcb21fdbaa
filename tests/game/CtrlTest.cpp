// The game's controls through window events and a virtual pad, step by step, in the running game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finch/FinG.h"
#include "finch/input/keyboard/FinKey.h"
#include "game/GameHarness.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "source/Ctrl.h"
#include "source/menu/MenuState.h"
#include "source/play/PlayState.h"

namespace {

using finch::FinG;
using finch::input::keyboard::FinKey;
using testsupport::GameHarness;

// What the nine actions answer in each step, as "moveLeft moveRight aimUp aimDown jump chargeStart
// charging fire menu", one digit each.
struct Watched : finch::FinState {
    void update(double elapsed) override {
        std::string line;
        for (const Ctrl::Action& a : {Ctrl::moveLeft, Ctrl::moveRight, Ctrl::aimUp, Ctrl::aimDown, Ctrl::jump,
                                      Ctrl::chargeStart, Ctrl::charging, Ctrl::fire, Ctrl::menu})
            line += a->triggered ? "1" : "0";
        seen.push_back(line);
        FinState::update(elapsed);
    }
    std::vector<std::string> seen;
};

class CtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.start());
        ASSERT_NE(Ctrl::actions, nullptr) << "bound by Main";
        watch();
    }
    void watch() {
        state = runtime::make<Watched>();
        game.switchTo(runtime::Value(state));
        state->seen.clear();
    }
    GameHarness game;
    runtime::Ref<Watched> state;
};

TEST_F(CtrlTest, FireChargesFromItsFirstStepAndFiresOnRelease) {
    game.keyDown(FinKey::X);
    game.frames(3);
    game.keyDown(FinKey::K);  // the other fire key while X is held
    game.frames(1);
    game.keyUp(FinKey::X);
    game.keyUp(FinKey::K);
    game.frames(2);
    game.keyDown(FinKey::X);
    game.keyDown(FinKey::K);  // both at once: one charge start
    game.frames(1);
    game.keyUp(FinKey::X);
    game.keyUp(FinKey::K);
    game.frames(1);
    EXPECT_EQ(state->seen, (std::vector<std::string>{"000001100", "000000100", "000000100", "000001100",
                                                     "000000010", "000000000", "000001100", "000000010"}));
}

TEST_F(CtrlTest, HeldKeysStayTriggered) {
    game.keyDown(FinKey::Z);
    game.keyDown(FinKey::LEFT);
    game.keyDown(FinKey::W);
    game.frames(3);
    game.keyUp(FinKey::Z);
    game.keyUp(FinKey::LEFT);
    game.keyUp(FinKey::W);
    game.keyDown(FinKey::ESCAPE);
    game.keyDown(FinKey::D);
    game.keyDown(FinKey::DOWN);
    game.frames(2);
    EXPECT_EQ(state->seen, (std::vector<std::string>{"101010000", "101010000", "101010000", "010100001", "010100000"}));
}

TEST_F(CtrlTest, ASecondInitChangesNothing) {
    const auto manager = Ctrl::actions;
    const auto fire = Ctrl::fire;
    const size_t inputs = FinG::inputs->list.size();
    Ctrl::init();
    runtime::Value(runtime::ClassInfo::forName("Ctrl")).field("init").call({});
    EXPECT_EQ(Ctrl::actions, manager);
    EXPECT_EQ(Ctrl::fire, fire);
    EXPECT_EQ(FinG::inputs->list.size(), inputs);
    EXPECT_EQ(manager->resetOnStateSwitch, finch::input::actions::ResetPolicy::NONE);
}

TEST_F(CtrlTest, AnXInputPadChargesAndFiresWithAAndTheRightTrigger) {
    const int pad = game.connectPad("XInput Controller");
    game.frames(1);
    state->seen.clear();
    game.padButton(pad, GameHarness::PAD_A, true);
    game.frames(2);
    game.padButton(pad, GameHarness::PAD_A, false);
    game.frames(1);
    game.padAxis(pad, GameHarness::PAD_RIGHT_TRIGGER, 1);
    game.frames(1);
    game.padAxis(pad, GameHarness::PAD_RIGHT_TRIGGER, 0);
    game.padButton(pad, GameHarness::PAD_START, true);
    game.frames(1);
    EXPECT_EQ(state->seen, (std::vector<std::string>{"000001100", "000000100", "000000010", "000001100",
                                                     "000000011"}));
}

// Every other control of the pad, one after another: none of them is bound to the charge and fire
// actions, the id with no XInput control (16) included, which would otherwise answer to one.
TEST_F(CtrlTest, NoOtherPadControlChargesOrFires) {
    const int pad = game.connectPad("XInput Controller");
    game.frames(1);
    state->seen.clear();
    auto charged = [&] {
        bool any = false;
        for (const std::string& line : state->seen) any |= line.substr(5, 3) != "000";
        state->seen.clear();
        return any;
    };
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        if (button == GameHarness::PAD_A || button == GameHarness::PAD_B || button == GameHarness::PAD_RIGHT_SHOULDER)
            continue;
        SCOPED_TRACE(button);
        game.padButton(pad, static_cast<GameHarness::PadButton>(button), true);
        game.frames(2);
        game.padButton(pad, static_cast<GameHarness::PadButton>(button), false);
        game.frames(2);
        EXPECT_FALSE(charged());
    }
    struct Push {
        GameHarness::PadAxis axis;
        double value;
    };
    for (const Push push : {Push{GameHarness::PAD_LEFT_TRIGGER, 1}, Push{GameHarness::PAD_LEFT_X, -1},
                            Push{GameHarness::PAD_LEFT_X, 1}, Push{GameHarness::PAD_LEFT_Y, -1},
                            Push{GameHarness::PAD_LEFT_Y, 1}, Push{GameHarness::PAD_RIGHT_X, -1},
                            Push{GameHarness::PAD_RIGHT_X, 1}, Push{GameHarness::PAD_RIGHT_Y, -1},
                            Push{GameHarness::PAD_RIGHT_Y, 1}}) {
        SCOPED_TRACE(testing::Message() << push.axis << " to " << push.value);
        game.padAxis(pad, push.axis, push.value);
        game.frames(2);
        game.padAxis(pad, push.axis, 0);
        game.frames(2);
        EXPECT_FALSE(charged());
    }
    // The pad still charges: the loop above did not lose it.
    game.padButton(pad, GameHarness::PAD_RIGHT_SHOULDER, true);
    game.frames(1);
    EXPECT_TRUE(charged());
}

TEST_F(CtrlTest, ActionsAnswerAfterEveryScreen) {
    for (const runtime::Value& next : {runtime::Value(runtime::make<menu::MenuState>(true)),
                                       runtime::Value(runtime::make<play::PlayState>("a")),
                                       runtime::Value(runtime::make<menu::MenuState>(false))}) {
        game.switchTo(next);
    }
    watch();
    game.keyDown(FinKey::X);
    game.frames(1);
    game.keyUp(FinKey::X);
    game.frames(1);
    EXPECT_EQ(state->seen, (std::vector<std::string>{"000001100", "000000010"}));
}

}  // namespace
