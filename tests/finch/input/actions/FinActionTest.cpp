// Input actions, their keyboard and gamepad inputs, action sets and the action manager, on the
// framework's own keyboard and gamepad manager as a game object's construction makes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FinInputs.h"
#include "StageFixture.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/FinState.h"
#include "finch/input/FinInputState.h"
#include "finch/input/actions/FinAction.h"
#include "finch/input/actions/FinActionInputDigitalGamepad.h"
#include "finch/input/actions/FinActionInputDigitalKeyboard.h"
#include "finch/input/actions/FinActionManager.h"
#include "finch/input/actions/FinSteamController.h"
#include "finch/input/gamepad/FinGamepadInputID.h"
#include "finch/input/gamepad/FinGamepadManager.h"
#include "finch/input/keyboard/FinKey.h"
#include "finch/input/keyboard/FinKeyboard.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/ui/GameInput.h"
#include "runtime/ClassInfo.h"
#include "wren/ui/Gamepad.h"

namespace {

using finch::FinG;
using finch::FinGame;
using finch::input::actions::FinAction;
using finch::input::actions::FinActionDigital;
using finch::input::actions::FinActionInputDigital;
using finch::input::actions::FinActionInputDigitalGamepad;
using finch::input::actions::FinActionManager;
using finch::input::actions::FinActionSet;
using finch::input::actions::FinInputDevice;
using finch::input::actions::ResetPolicy;
using finch::input::keyboard::FinKey;
using heron::ui::GameInput;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using S = finch::input::FinInputState;
namespace PadID = finch::input::gamepad::FinGamepadInputID;

// An input that counts its updates and answers what the test sets.
struct InputProbe : FinActionInputDigital {
    InputProbe() : FinActionInputDigital(FinInputDevice::KEYBOARD, 0, S::PRESSED) {}
    void update() override { ++updates; }
    bool check(FinAction*) override { return answer; }
    int updates = 0;
    bool answer = false;
};

struct Actions : testsupport::StageFixture {
    void SetUp() override {
        StageFixture::SetUp();
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        stage->addChild(heron::Lib::get_current());
        game = make<FinGame>(0, 0, Value(), 60, 60, true);
        game->ticks = 100;
    }
    void TearDown() override {
        for (auto& pad : pads) GameInput::__onGamepadDisconnect(pad);
        if (game && game->parent) game->parent->removeChild(game.get());
        game = nullptr;
        FinG::updateFramerate = 0;
        FinG::drawFramerate = 0;
        // The game's first state switch made a default camera; the camera list outlives the test.
        while (!FinG::cameras->list.empty()) FinG::cameras->remove(FinG::cameras->list.front());
        FinG::camera = nullptr;
        testsupport::dropInputManagers();
        StageFixture::TearDown();
    }
    void press(int32_t key) { (*FinG::keys->_keyListMap)[key]->press(); }
    void release(int32_t key) { (*FinG::keys->_keyListMap)[key]->release(); }
    // A new frame: the keyboard steps once, then the frame's tick count moves on.
    void nextFrame() {
        FinG::keys->update();
        FinG::gamepads->update();
        game->ticks += 16;
    }
    Ref<wren::ui::Gamepad> connectPad() {
        pads.push_back(make<wren::ui::Gamepad>(700 + static_cast<int32_t>(pads.size())));
        GameInput::__getDevice(pads.back())->name = "XInput Controller";
        GameInput::__onGamepadConnect(pads.back());
        return pads.back();
    }

    Ref<FinGame> game;
    std::vector<Ref<wren::ui::Gamepad>> pads;
};

TEST_F(Actions, OneEvaluationPerFrameWithTheCallbackOnEveryTrueAnswer) {
    int calls = 0;
    auto action = make<FinActionDigital>(std::nullopt, FinActionDigital::Callback([&](Ref<FinActionDigital>) { ++calls; }));
    EXPECT_EQ(action->name, "");
    auto first = make<InputProbe>();
    auto second = make<InputProbe>();
    action->add(first)->add(second)->add(first);
    ASSERT_EQ(action->inputs->size(), 2u) << "the same object once";
    EXPECT_TRUE(action->checkExists(first.get()));

    second->answer = true;
    EXPECT_TRUE(action->check());
    EXPECT_TRUE(action->check());
    EXPECT_TRUE(action->check());
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(first->updates, 1) << "no early exit, and one evaluation per frame";
    EXPECT_EQ(second->updates, 1);

    second->answer = false;
    game->ticks += 16;
    EXPECT_FALSE(action->check());
    EXPECT_EQ(calls, 3);

    // A destroyed input is dropped at the next evaluation, neither updated nor checked.
    second->answer = true;
    second->destroy();
    game->ticks += 16;
    EXPECT_FALSE(action->check());
    EXPECT_EQ(action->inputs->size(), 1u);
    EXPECT_EQ(second->updates, 2);

    action->destroy();
    EXPECT_FALSE(action->inputs);
    EXPECT_TRUE(first->destroyed);
    game->ticks += 16;
    EXPECT_FALSE(action->check());
    action->addGenericInput(second);
    EXPECT_EQ(action->inputs->size(), 1u);
}

TEST_F(Actions, ANewActionAtTickZeroAnswersWithoutLooking) {
    game->ticks = 0;
    auto action = make<FinActionDigital>("jump");
    auto probe = make<InputProbe>();
    probe->answer = true;
    action->add(probe);
    EXPECT_FALSE(action->check());
    EXPECT_EQ(probe->updates, 0);
}

TEST_F(Actions, KeyTriggersAgainstEveryKeyState) {
    struct Case {
        const char* keyState;
        bool expected[5];  // triggers JUST_RELEASED, RELEASED, PRESSED, JUST_PRESSED, 5
    };
    const Case cases[] = {
        {"untouched", {false, true, false, false, false}},
        {"just pressed", {false, false, true, true, false}},
        {"pressed", {false, false, true, false, false}},
        {"just released", {true, true, false, false, false}},
    };
    const int32_t triggers[] = {S::JUST_RELEASED, S::RELEASED, S::PRESSED, S::JUST_PRESSED, 5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyState);
        FinG::keys->reset();
        FinG::keys->update();
        FinG::keys->update();
        const std::string state = c.keyState;
        if (state != "untouched") press(FinKey::Z);
        if (state == "pressed" || state == "just released") FinG::keys->update(), FinG::keys->update();
        if (state == "just released") release(FinKey::Z);
        for (int t = 0; t < 5; ++t) {
            SCOPED_TRACE(triggers[t]);
            auto action = make<FinActionDigital>();
            action->addKey(FinKey::Z, triggers[t]);
            EXPECT_EQ(action->check(), c.expected[t]);
        }
    }
    // A code the keyboard does not track never fires, not even released.
    auto untracked = make<FinActionDigital>();
    EXPECT_FALSE(untracked->addKey(300, S::RELEASED)->check());
}

TEST_F(Actions, LeftOrAHeldMakeTheActionTrue) {
    auto action = make<FinActionDigital>();
    action->addKey(FinKey::LEFT, S::PRESSED)->addKey(FinKey::A, S::PRESSED);
    for (auto held : {std::vector<int32_t>{FinKey::LEFT}, {FinKey::A}, {FinKey::LEFT, FinKey::A}}) {
        SCOPED_TRACE(held.size());
        for (int32_t key : held) press(key);
        nextFrame();
        EXPECT_TRUE(action->check());
        for (int32_t key : held) release(key);
        nextFrame();
        EXPECT_FALSE(action->check());
    }
}

TEST_F(Actions, AGamepadInputStepsItsOwnRecordOncePerEvaluation) {
    auto padAction = [](int32_t id, int32_t trigger) {
        auto action = make<FinActionDigital>();
        action->addGamepad(id, trigger);
        return action;
    };
    auto pressed = padAction(PadID::A, S::PRESSED);
    auto justPressed = padAction(PadID::A, S::JUST_PRESSED);
    auto justReleased = padAction(PadID::A, S::JUST_RELEASED);
    auto none = padAction(PadID::NONE, S::PRESSED);
    auto record = [](const Ref<FinActionDigital>& a) {
        return static_cast<FinActionInputDigitalGamepad&>(*a->inputs->front()).input->current;
    };
    auto evaluate = [&] {
        pressed->check();
        justPressed->check();
        justReleased->check();
        none->check();
    };

    evaluate();  // no gamepad: released
    EXPECT_EQ(record(pressed), S::RELEASED);
    EXPECT_FALSE(pressed->triggered);

    auto pad = connectPad();
    GameInput::__onGamepadButtonDown(pad, 0);  // A on this model
    nextFrame();
    evaluate();
    EXPECT_EQ(record(pressed), S::JUST_PRESSED);
    EXPECT_TRUE(pressed->triggered);
    EXPECT_TRUE(justPressed->triggered);
    EXPECT_FALSE(none->triggered);
    evaluate();  // the same frame: cached, no second step
    EXPECT_EQ(record(pressed), S::JUST_PRESSED);

    nextFrame();
    evaluate();
    EXPECT_EQ(record(pressed), S::PRESSED);
    EXPECT_TRUE(pressed->triggered);
    EXPECT_FALSE(justPressed->triggered);

    GameInput::__onGamepadButtonUp(pad, 0);
    nextFrame();
    evaluate();
    EXPECT_EQ(record(pressed), S::JUST_RELEASED);
    EXPECT_TRUE(justReleased->triggered);
    nextFrame();
    evaluate();
    EXPECT_FALSE(justReleased->triggered) << "one evaluation only";
}

TEST_F(Actions, AGamepadPositionWithoutAGamepadKeepsTheLastState) {
    auto input = make<FinActionInputDigitalGamepad>(PadID::A, S::PRESSED, 3);
    input->input->press();
    input->update();
    EXPECT_EQ(input->input->current, S::JUST_PRESSED) << "kept, not stepped";
    auto firstActive = make<FinActionInputDigitalGamepad>(PadID::A, S::PRESSED);
    firstActive->input->press();
    firstActive->update();
    EXPECT_EQ(firstActive->input->current, S::JUST_RELEASED);
}

TEST_F(Actions, TheFirstActionMakesTheDefaultSetForEveryDeviceButHandles) {
    auto manager = make<FinActionManager>();
    auto a = make<FinActionDigital>();
    auto b = make<FinActionDigital>();
    EXPECT_TRUE(manager->addAction(a));
    ASSERT_EQ(manager->sets->size(), 1u);
    FinActionSet& set = *manager->sets->front();
    EXPECT_EQ(set.name, "default");
    EXPECT_EQ(manager->defaultSet.get(), &set);
    EXPECT_TRUE(set.active);
    EXPECT_EQ(set.digitalActions->size(), 1u);
    const auto& r = *manager->register_;
    EXPECT_EQ(r.mouseSet, 0);
    EXPECT_EQ(r.keyboardSet, 0);
    EXPECT_EQ(r.gamepadAllSet, 0);
    EXPECT_EQ(r.steamControllerAllSet, -1);
    EXPECT_FALSE(manager->addAction(a));
    EXPECT_FALSE(manager->addAction(b, 3));
    EXPECT_EQ(set.digitalActions->size(), 1u);
    EXPECT_EQ(manager->getSetActivatedForDevice(FinInputDevice::ALL), &set);
    EXPECT_EQ(manager->getSetActivatedForDevice(FinInputDevice::KEYBOARD), &set);

    // Deactivated for every device: the manager's update no longer reaches the action.
    auto probe = make<InputProbe>();
    a->add(probe);
    manager->update();
    EXPECT_EQ(probe->updates, 1);
    manager->activateSet(0, FinInputDevice::NONE, -1);
    EXPECT_EQ(r.mouseSet, -1);
    EXPECT_EQ(r.keyboardSet, -1);
    EXPECT_EQ(r.gamepadAllSet, -1);
    EXPECT_FALSE(set.active);
    game->ticks += 16;
    manager->update();
    EXPECT_EQ(probe->updates, 1);
    manager->destroy();
}

TEST_F(Actions, ActivationRecordsPerGamepadAndHandle) {
    auto manager = make<FinActionManager>();
    manager->addAction(make<FinActionDigital>());
    auto second = make<FinActionSet>("second");
    EXPECT_EQ(manager->addSet(second), 1);
    EXPECT_EQ(manager->addSet(second), -1);
    manager->activateSet(1, FinInputDevice::GAMEPAD, 2);
    EXPECT_EQ(*manager->register_->gamepadSets, (std::vector<int32_t>{0, 0, 1}));
    EXPECT_TRUE(manager->getSet(0)->active);
    EXPECT_FALSE(second->active) << "the all-gamepads record wins";
    manager->register_->gamepadAllSet = -1;
    manager->onChange();
    EXPECT_TRUE(manager->getSet(0)->active);
    EXPECT_TRUE(second->active);
    EXPECT_EQ(manager->getSetActivatedForDevice(FinInputDevice::GAMEPAD, 2), second.get());
    EXPECT_EQ(manager->getSetActivatedForDevice(FinInputDevice::GAMEPAD, 9), nullptr);

    const auto before = *manager->register_;
    manager->activateSet(0, FinInputDevice::STEAM_CONTROLLER, -2);
    EXPECT_EQ(manager->register_->steamControllerAllSet, before.steamControllerAllSet);
    EXPECT_EQ(*manager->register_->steamControllerSets, *before.steamControllerSets);
    EXPECT_EQ(finch::input::actions::FinSteamController::getFirstActiveHandle(), -1);

    manager->activateSet(1, FinInputDevice::GAMEPAD, -3);
    EXPECT_EQ(*manager->register_->gamepadSets, (std::vector<int32_t>{0, 0, -1}));
    EXPECT_EQ(manager->getSet(5), nullptr);
    EXPECT_EQ(manager->getSet(-1), nullptr);
    manager->destroy();
}

TEST_F(Actions, StateSwitchPolicies) {
    struct Case {
        ResetPolicy policy;
        size_t setsAfter;
        bool defaultKept;
    };
    for (const Case c : {Case{ResetPolicy::NONE, 2, true}, Case{ResetPolicy::DEFAULT_SET_ONLY, 1, false},
                         Case{ResetPolicy::ALL_SETS, 0, false}}) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        auto manager = make<FinActionManager>();
        EXPECT_EQ(manager->resetOnStateSwitch, ResetPolicy::DEFAULT_SET_ONLY);
        manager->resetOnStateSwitch = c.policy;
        auto jump = make<FinActionDigital>("jump");
        manager->addAction(jump);
        auto other = make<FinActionSet>("other");
        manager->addSet(other);
        other->active = false;
        FinG::signals->preStateSwitch->dispatch0();
        EXPECT_EQ(manager->sets->size(), c.setsAfter);
        EXPECT_EQ(manager->defaultSet != nullptr, c.defaultKept);
        EXPECT_EQ(jump->inputs.has_value(), c.defaultKept) << "the default set's actions are destroyed with it";
        if (c.policy == ResetPolicy::DEFAULT_SET_ONLY) {
            // The other set moved to index 0, which the register still names: it is active now.
            EXPECT_EQ(manager->sets->front(), other);
            EXPECT_TRUE(other->active);
            EXPECT_EQ(manager->register_->keyboardSet, 0);
        }
        if (c.policy == ResetPolicy::ALL_SETS) {
            EXPECT_FALSE(other->digitalActions);
            EXPECT_TRUE(manager->addAction(make<FinActionDigital>()));
            EXPECT_TRUE(manager->sets->front()->active);
        }
        manager->destroy();
    }
}

TEST_F(Actions, GamepadConnectionsArePassedOnAndDestroyLeavesTheSignals) {
    auto manager = make<FinActionManager>();
    manager->addAction(make<FinActionDigital>());
    std::vector<std::string> seen;
    auto listen = [&](const char* what) {
        return finch::util::_FinSignal::FinSignal3::Listener([&seen, what](Value device, Value id, Value model) {
            seen.push_back(std::string(what) + " " + device.asEnum()->constructorName() + " " + id.toString() + " " + model.toString());
        });
    };
    manager->deviceConnected->add(listen("connected"));
    manager->deviceDisconnected->add(listen("disconnected"));
    connectPad();
    GameInput::__onGamepadDisconnect(pads.back());
    pads.clear();
    manager->getSet(0)->active = false;
    connectPad();
    GameInput::__onGamepadDisconnect(pads.back());
    pads.clear();
    EXPECT_EQ(seen, (std::vector<std::string>{"connected GAMEPAD 0 xinput", "disconnected GAMEPAD 0 xinput",
                                              "connected GAMEPAD 0 xinput"}));

    // Destroyed: a switch or a connection no longer reaches it.
    manager->resetOnStateSwitch = ResetPolicy::ALL_SETS;
    manager->destroy();
    FinG::signals->preStateSwitch->dispatch0();
    connectPad();
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(manager->sets);
}

// A manager that cannot join the state switch (its signal destroyed by name) fails with the
// runtime's error and leaves no listener on the gamepads' signals: a connection then reaches no
// freed manager. One that joined a signal destroyed since ends quietly.
TEST_F(Actions, AManagerThatCannotJoinTheStateSwitchLeavesNothingBehind) {
    using finch::util::_FinSignal::FinSignal0;
    auto& slot = FinG::signals->preStateSwitch;
    const auto kept = slot;
    const size_t listening = FinG::gamepads->deviceConnected->handlers->items.size();
    slot = make<FinSignal0>();
    slot->destroy();
    EXPECT_THROW(make<FinActionManager>(), runtime::Exception);
    EXPECT_EQ(FinG::gamepads->deviceConnected->handlers->items.size(), listening);
    connectPad();

    slot = make<FinSignal0>();
    {
        auto manager = make<FinActionManager>();
        slot->destroy();
    }
    slot = kept;
    EXPECT_EQ(FinG::gamepads->deviceConnected->handlers->items.size(), listening);
}

// The game's own road: a running game object on the stage with an injected clock, key events from
// the window, the action manager registered after the framework's managers with policy NONE.
struct ActionHookState : finch::FinState {
    void update(double elapsed) override {
        if (hook) hook();
        FinState::update(elapsed);
    }
    std::function<void()> hook;
};

struct ActionGame : Actions {
    void SetUp() override {
        Actions::SetUp();
        game = nullptr;
        testsupport::dropInputManagers();
        game = make<FinGame>(0, 0, stateMaker(), 60, 60, true);
        game->getTimer = [this] { return clock; };
        heron::Lib::get_current()->addChild(game.get());
        manager = make<FinActionManager>();
        FinG::inputs->addInput(manager);
        manager->resetOnStateSwitch = ResetPolicy::NONE;
    }
    Value stateMaker() {
        return Value(runtime::DynamicFunction([this](runtime::Args) {
            state = make<ActionHookState>();
            state->hook = [this] {
                if (hook) hook();
            };
            return Value(state);
        }));
    }
    // One display frame `ms` after the last.
    void frameAfter(int32_t ms) {
        clock += ms;
        frame(16);
    }

    int32_t clock = 0;
    Ref<FinActionManager> manager;
    Ref<ActionHookState> state;
    std::function<void()> hook;
};

TEST_F(ActionGame, TheManagerComesAfterTheFrameworksManagers) {
    const auto& list = FinG::inputs->list;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].object.get(), FinG::keys.get());
    EXPECT_EQ(list[1].object.get(), FinG::mouse.get());
    EXPECT_EQ(list[2].object.get(), FinG::gamepads.get());
    EXPECT_EQ(list[3].object.get(), manager.get());
}

TEST_F(ActionGame, AFrameOfTwoStepsAnswersJustPressedInBoth) {
    auto jump = make<FinActionDigital>("jump");
    jump->addKey(FinKey::A, S::JUST_PRESSED);
    manager->addAction(jump);
    std::vector<std::string> seen;
    hook = [&] {
        seen.push_back(std::string(jump->check() ? "action" : "-") + "/" +
                       (FinG::keys->checkStatus(FinKey::A, S::JUST_PRESSED) ? "key" : "-"));
    };
    // At 120 updates per second a frame of 17 ms runs two steps once the accumulator is settled.
    FinG::set_updateFramerate(120);
    frameAfter(17);
    seen.clear();
    window->onKeyDown->dispatch('a', 0);
    frameAfter(17);
    EXPECT_EQ(seen, (std::vector<std::string>{"action/key", "action/-"}));
    seen.clear();
    frameAfter(17);
    EXPECT_EQ(seen, (std::vector<std::string>{"-/-", "-/-"}));
}

TEST_F(ActionGame, NineActionsUnderPolicyNoneSurviveThreeSwitches) {
    const int32_t keys[9][3] = {{FinKey::LEFT, FinKey::A, -1},    {FinKey::RIGHT, FinKey::D, -1}, {FinKey::UP, FinKey::W, -1},
                                {FinKey::DOWN, FinKey::S, -1},    {FinKey::SPACE, FinKey::Z, -1}, {FinKey::ENTER, FinKey::X, FinKey::C},
                                {FinKey::Q, FinKey::E, -1},       {FinKey::R, FinKey::F, -1},     {FinKey::ESCAPE, FinKey::P, FinKey::M}};
    std::vector<Ref<FinActionDigital>> actions;
    for (const auto& bound : keys) {
        auto action = make<FinActionDigital>();
        for (int32_t key : bound) {
            if (key != -1) action->addKey(key, S::PRESSED);
        }
        action->addGamepad(PadID::A, S::PRESSED);
        EXPECT_TRUE(manager->addAction(action));
        actions.push_back(action);
    }
    frameAfter(17);
    const Ref<FinActionSet> defaultSet = manager->defaultSet;
    for (int i = 0; i < 3; ++i) {
        const Ref<ActionHookState> before = state;
        FinG::switchState(stateMaker());
        frameAfter(17);
        EXPECT_NE(state, before);
    }
    ASSERT_EQ(manager->sets->size(), 1u);
    EXPECT_EQ(manager->defaultSet, defaultSet);
    EXPECT_TRUE(defaultSet->active);
    EXPECT_EQ(defaultSet->digitalActions->size(), 9u);
    window->onKeyDown->dispatch('e', 0);
    frameAfter(17);
    for (size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i]->inputs->size(), keys[i][2] == -1 ? 3u : 4u);
        EXPECT_EQ(actions[i]->triggered, i == 6) << "updated by the manager in the step";
    }
}

TEST(ActionClasses, MadeAndReadByName) {
    const runtime::ClassInfo* digital = runtime::ClassInfo::forName("finch.input.actions.FinActionDigital");
    ASSERT_NE(digital, nullptr);
    Value action(digital->create(std::vector<Value>{Value(), Value()}));
    EXPECT_EQ(action.field("name").toString(), "");
    EXPECT_EQ(action.field("type").asEnum()->constructorName(), "DIGITAL");
    action.field("addKey").call(std::vector<Value>{Value(FinKey::A), Value(S::PRESSED)});
    Value input = action.field("inputs").asArray()->items.at(0);
    EXPECT_EQ(input.field("device").asEnum()->constructorName(), "KEYBOARD");
    EXPECT_EQ(input.field("deviceID").toInt32(), -2);
    const auto* policy = runtime::EnumInfo::forName("finch.input.actions.ResetPolicy");
    ASSERT_NE(policy, nullptr);
    EXPECT_EQ(policy->constructorNames(), (std::vector<std::string>{"NONE", "ALL_SETS", "DEFAULT_SET_ONLY"}));
    ASSERT_NE(runtime::EnumInfo::forName("finch.input.actions.FinInputDevice"), nullptr);
    EXPECT_EQ(runtime::EnumInfo::forName("finch.input.actions.FinInputDevice")->indexOf("NONE"), 10);
}

}  // namespace
