// Controllers on the road the program gives them: SDL virtual game controllers that arrive, report
// and leave through the native event loop, read by the framework's gamepads and the game's own
// actions, step by step.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "source/Ctrl.h"
#include "finch/FinG.h"
#include "finch/FinState.h"
#include "finch/input/FinInputState.h"
#include "finch/input/actions/FinActionInputDigitalGamepad.h"
#include "finch/input/gamepad/FinGamepad.h"
#include "finch/input/gamepad/FinGamepadInputID.h"
#include "finch/input/gamepad/FinGamepadManager.h"
#include "finch/input/gamepad/lists/FinGamepadLists.h"
#include "game/GameHarness.h"
#include "runtime/Enum.h"

namespace {

using finch::FinG;
using finch::input::FinInputState;
using finch::input::gamepad::FinGamepad;
using testsupport::GameHarness;
namespace PadID = finch::input::gamepad::FinGamepadInputID;

struct StepHookState : finch::FinState {
    void update(double elapsed) override {
        if (onStep) onStep();
        FinState::update(elapsed);
    }
    std::function<void()> onStep;
};

// The record of the action's input bound to that gamepad button.
const finch::input::FinInput& padRecord(const Ctrl::Action& action, int32_t id) {
    for (const auto& input : *action->inputs) {
        if (auto* pad = dynamic_cast<finch::input::actions::FinActionInputDigitalGamepad*>(input.get());
            pad && pad->inputID == id)
            return *pad->input;
    }
    throw std::runtime_error("no such gamepad input");
}

struct GamepadRoad : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(game.start());
        state = runtime::make<StepHookState>();
        game.switchTo(runtime::Value(state));
        ASSERT_NE(FinG::gamepads, nullptr);
        ASSERT_NE(Ctrl::actions, nullptr);
        FinG::gamepads->deviceConnected->add(noteId(&connected));
        FinG::gamepads->deviceDisconnected->add(noteId(&disconnected));
        Ctrl::actions->deviceConnected->add(noteDevice("connected"));
        Ctrl::actions->deviceDisconnected->add(noteDevice("disconnected"));
    }
    finch::util::_FinSignal::FinSignal1::Listener noteId(std::vector<int32_t>* into) {
        return [into](runtime::Value g) { into->push_back(g.as<FinGamepad>()->id); };
    }
    finch::util::_FinSignal::FinSignal3::Listener noteDevice(const char* what) {
        return [this, what](runtime::Value device, runtime::Value id, runtime::Value model) {
            actionSignals.push_back(std::string(what) + " " + device.asEnum()->constructorName() + " " + id.toString() +
                                    " " + model.toString());
        };
    }
    FinGamepad& pad(int32_t id) { return *(*FinG::gamepads->_gamepads).at(static_cast<size_t>(id)); }

    GameHarness game;
    runtime::Ref<StepHookState> state;
    std::vector<int32_t> connected, disconnected;
    std::vector<std::string> actionSignals;
};

TEST_F(GamepadRoad, PadsArriveReportAndLeaveThroughTheNativeLoop) {
    const int first = game.connectPad("XInput Controller");
    const int second = game.connectPad("XInput Controller");
    game.frames(1);
    ASSERT_EQ(connected, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(actionSignals, (std::vector<std::string>{"connected GAMEPAD 0 xinput", "connected GAMEPAD 1 xinput"}));

    // A held for three steps: just pressed in the first only; the game's charge actions follow.
    std::vector<std::string> steps;
    state->onStep = [&] {
        FinGamepad& g = pad(0);
        steps.push_back(std::string(g.justPressed->get_ANY() ? "J" : "-") + (g.pressed->get_ANY() ? "P" : "-") +
                        (Ctrl::chargeStart->triggered ? "s" : "-") + (Ctrl::charging->triggered ? "c" : "-") + " " +
                        std::to_string(padRecord(Ctrl::charging, PadID::A).current));
    };
    game.padButton(first, GameHarness::PAD_A, true);
    game.frames(3);
    game.padButton(first, GameHarness::PAD_A, false);
    game.frames(1);
    const std::string jp = std::to_string(FinInputState::JUST_PRESSED), p = std::to_string(FinInputState::PRESSED),
                      jr = std::to_string(FinInputState::JUST_RELEASED);
    EXPECT_EQ(steps, (std::vector<std::string>{"JPsc " + jp, "-P-c " + p, "-P-c " + p, "---- " + jr}));

    // The left stick's x axis 0.3 -> 0.7 -> 0.4: its right direction presses, then releases.
    steps.clear();
    state->onStep = [&] {
        FinGamepad& g = pad(0);
        steps.push_back(std::string(g.hasState(PadID::LEFT_STICK_DIGITAL_RIGHT, FinInputState::JUST_PRESSED) ? "J" : "-") +
                        (g.hasState(PadID::LEFT_STICK_DIGITAL_RIGHT, FinInputState::PRESSED) ? "P" : "-") +
                        (g.hasState(PadID::LEFT_STICK_DIGITAL_RIGHT, FinInputState::JUST_RELEASED) ? "R" : "-"));
    };
    for (double x : {0.3, 0.7, 0.4}) {
        game.padAxis(first, GameHarness::PAD_LEFT_X, x);
        game.frames(1);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"---", "JP-", "--R"}));
    game.padAxis(first, GameHarness::PAD_LEFT_X, 0);
    state->onStep = nullptr;

    // Focus loss resets what is held; back in focus it is read again from the controls. The
    // offscreen window starts without the focus: it gets it first, so that it can lose it.
    game.focus(true);
    game.frames(1);
    game.padButton(second, GameHarness::PAD_B, true);
    game.frames(1);
    ASSERT_TRUE(pad(1).pressed->get_ANY());
    game.focus(false);
    game.frames(1);
    EXPECT_FALSE(pad(1).pressed->get_ANY());
    EXPECT_FALSE(pad(1).anyButton(FinInputState::PRESSED));
    game.focus(true);
    game.frames(1);
    EXPECT_TRUE(pad(1).justPressed->get_ANY());
    game.padButton(second, GameHarness::PAD_B, false);
    game.frames(1);

    // The first leaves: told once; a newcomer takes the free id and the second pad keeps working.
    const runtime::Ref<FinGamepad> kept(&pad(1));
    game.disconnectPad(first);
    game.frames(2);
    EXPECT_EQ(disconnected, (std::vector<int32_t>{0}));
    EXPECT_EQ(actionSignals.back(), "disconnected GAMEPAD 0 xinput");
    const int third = game.connectPad("XInput Controller");
    game.frames(1);
    EXPECT_EQ(connected, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(&pad(1), kept.get());
    game.padButton(second, GameHarness::PAD_X, true);
    game.frames(1);
    EXPECT_TRUE(kept->justPressed->get_ANY());
    EXPECT_FALSE(pad(0).pressed->get_ANY());
    game.padButton(second, GameHarness::PAD_X, false);
    game.padButton(third, GameHarness::PAD_Y, true);
    game.frames(1);
    EXPECT_TRUE(pad(0).justPressed->get_ANY()) << "the newcomer reports as gamepad 0";
    EXPECT_FALSE(kept->pressed->get_ANY());
    game.padButton(third, GameHarness::PAD_Y, false);
    EXPECT_EQ(disconnected.size(), 1u);
}

}  // namespace
