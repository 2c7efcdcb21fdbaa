// Gamepads on devices that arrive, report and leave through the display layer's game-input
// registry, as the stage hands it the application layer's controller events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "finch/FinG.h"
#include "finch/input/FinInputState.h"
#include "finch/input/gamepad/FinGamepad.h"
#include "finch/input/gamepad/FinGamepadManager.h"
#include "finch/input/gamepad/id/GamepadRawIDs.h"
#include "heron/ui/GameInput.h"
#include "runtime/ClassInfo.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/ui/Gamepad.h"

namespace {

using finch::input::FinInputState;
using finch::input::gamepad::FinAnalogToDigitalMode;
using finch::input::gamepad::FinGamepad;
using finch::input::gamepad::FinGamepadDeadZoneMode;
using finch::input::gamepad::FinGamepadManager;
using finch::input::gamepad::FinGamepadModel;
using heron::ui::GameInput;

class GamepadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        wren::_internal::backend::native::NativeCFFI::__init();
        ASSERT_EQ(GameInput::numDevices, 0) << "the registry starts empty";
        saved = finch::FinG::gamepads;
    }
    void TearDown() override {
        if (manager) manager->destroy();
        for (auto& pad : pads) GameInput::__onGamepadDisconnect(pad);
        finch::FinG::gamepads = saved;
    }
    // A controller of that name, announced to the registry's listeners.
    runtime::Ref<wren::ui::Gamepad> connect(const std::string& name = "XInput Controller") {
        pads.push_back(runtime::make<wren::ui::Gamepad>(900 + static_cast<int32_t>(pads.size())));
        auto device = GameInput::__getDevice(pads.back());
        device->name = name;
        GameInput::__onGamepadConnect(pads.back());
        return pads.back();
    }
    void disconnect(const runtime::Ref<wren::ui::Gamepad>& pad) { GameInput::__onGamepadDisconnect(pad); }
    static void axis(const runtime::Ref<wren::ui::Gamepad>& pad, int32_t a, double v) { GameInput::__onGamepadAxisMove(pad, a, v); }
    static void down(const runtime::Ref<wren::ui::Gamepad>& pad, int32_t b) { GameInput::__onGamepadButtonDown(pad, b); }
    static void up(const runtime::Ref<wren::ui::Gamepad>& pad, int32_t b) { GameInput::__onGamepadButtonUp(pad, b); }
    void makeManager() {
        manager = runtime::make<FinGamepadManager>();
        manager->deviceConnected->add(finch::util::_FinSignal::FinSignal1::Listener([this](runtime::Value g) {
            connected.push_back(g.as<FinGamepad>()->id);
        }));
        manager->deviceDisconnected->add(finch::util::_FinSignal::FinSignal1::Listener([this](runtime::Value g) {
            disconnected.push_back(g.as<FinGamepad>()->id);
        }));
    }

    std::vector<runtime::Ref<wren::ui::Gamepad>> pads;
    runtime::Ref<FinGamepadManager> manager;
    runtime::Ref<FinGamepadManager> saved;
    std::vector<int32_t> connected, disconnected;
};

}  // namespace

TEST(GamepadModelNames, RecognisedBySubstringInOrder) {
    const std::vector<std::pair<std::string, FinGamepadModel>> cases = {
        {"Joy-Con (L)", FinGamepadModel::SWITCH_JOYCON_LEFT},
        {"Joy-Con (R)", FinGamepadModel::SWITCH_JOYCON_RIGHT},
        {"Joy-Con L+R", FinGamepadModel::SWITCH_PRO},
        {"Pro Controller", FinGamepadModel::SWITCH_PRO},
        {"Nintendo RVL-CNT-01-TR", FinGamepadModel::WII_REMOTE},
        {"Nintendo RVL-CNT-01", FinGamepadModel::WII_REMOTE},
        {"Mayflash Wiimote PC Adapter", FinGamepadModel::MAYFLASH_WII_REMOTE},
        {"XBOX_360 pad", FinGamepadModel::XINPUT},
        {"XInput Controller", FinGamepadModel::XINPUT},
        {"Xbox One Controller", FinGamepadModel::UNKNOWN},
        {"Logitech Xbox 360 Pad", FinGamepadModel::LOGITECH},
        {"OUYA Game Controller", FinGamepadModel::OUYA},
        {"Wireless Controller", FinGamepadModel::PS4},
        {"PS4 Pad", FinGamepadModel::PS4},
        {"MFi Gamepad", FinGamepadModel::MFI},
        {"PS Vita", FinGamepadModel::UNKNOWN},
        {"", FinGamepadModel::UNKNOWN},
    };
    for (const auto& [name, model] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FinGamepadManager::getModelFromDeviceName(name), model);
    }
    EXPECT_EQ(FinGamepadManager::getModelFromDeviceName(std::nullopt), FinGamepadModel::UNKNOWN);
}

TEST_F(GamepadFixture, DevicesConnectAndLeaveWithStableIds) {
    makeManager();
    auto first = connect("Nintendo RVL-CNT-01-TR");
    auto second = connect();
    ASSERT_EQ(connected, (std::vector<int32_t>{0, 1}));
    auto& gamepads = *manager->_gamepads;
    EXPECT_EQ(manager->firstActive, gamepads[0]);
    EXPECT_EQ(manager->lastActive, gamepads[1]);
    EXPECT_EQ(gamepads[0]->model, FinGamepadModel::WII_REMOTE);
    EXPECT_EQ(gamepads[1]->model, FinGamepadModel::XINPUT);
    EXPECT_TRUE(gamepads[0]->_device->enabled);
    runtime::Ref<FinGamepad> gone = gamepads[0];
    runtime::Ref<FinGamepad> kept = gamepads[1];

    disconnect(first);
    EXPECT_EQ(disconnected, (std::vector<int32_t>{0})) << "once";
    EXPECT_FALSE(gamepads[0]);
    EXPECT_FALSE(manager->_activeGamepads[0]);
    EXPECT_FALSE(manager->firstActive);
    EXPECT_FALSE(gone->connected);
    EXPECT_FALSE(gone->buttons);

    // The newcomer takes the free id; the pad still connected keeps its gamepad and its device.
    auto third = connect("Joy-Con (L)");
    EXPECT_EQ(connected.back(), 0);
    EXPECT_EQ(gamepads[1], kept);
    EXPECT_EQ(kept->_device, GameInput::__getDevice(second));
    EXPECT_EQ(gamepads[0]->model, FinGamepadModel::SWITCH_JOYCON_LEFT);
    EXPECT_EQ(manager->_activeGamepads[0], gamepads[0]) << "fills the hole";
    down(second, 0);
    manager->update();
    EXPECT_TRUE(kept->justPressed->get_ANY());
    EXPECT_FALSE(gamepads[0]->pressed->get_ANY());
    EXPECT_EQ(manager->getFirstActiveGamepadID(), 1);
    up(second, 0);
    (void)third;
}

TEST_F(GamepadFixture, DevicesPresentAtConstructionGetGamepads) {
    connect();
    connect("Pro Controller");
    makeManager();
    ASSERT_EQ(manager->_gamepads->size(), 2u);
    EXPECT_EQ((*manager->_gamepads)[0]->model, FinGamepadModel::XINPUT);
    EXPECT_EQ((*manager->_gamepads)[1]->model, FinGamepadModel::SWITCH_PRO);
    EXPECT_EQ(manager->firstActive, (*manager->_gamepads)[0]);
    EXPECT_EQ(manager->lastActive, (*manager->_gamepads)[1]);
    EXPECT_EQ(manager->_activeGamepads.size(), 2u);
}

TEST_F(GamepadFixture, ButtonsSticksAndFocus) {
    makeManager();
    auto pad = connect();
    auto& g = *(*manager->_gamepads)[0];
    EXPECT_FALSE(g.pressed->get_ANY()) << "no buttons before the first update";
    EXPECT_FALSE(g.anyInput());
    EXPECT_EQ(manager->getFirstActiveGamepadID(), -1);

    down(pad, 0);  // A, raw 6
    manager->update();
    EXPECT_TRUE(g.justPressed->get_ANY());
    EXPECT_TRUE(manager->anyHasState(0, FinInputState::JUST_PRESSED));
    EXPECT_TRUE(manager->anyHasState(42, FinInputState::PRESSED)) << "ACCEPT is A under BOTTOM";
    EXPECT_TRUE(manager->anyHasState(-2, FinInputState::PRESSED));
    EXPECT_FALSE(manager->anyHasState(-1, FinInputState::PRESSED));
    EXPECT_EQ(manager->getFirstActiveGamepadID(), 0);
    manager->update();
    EXPECT_FALSE(g.justPressed->get_ANY()) << "one step only";
    EXPECT_TRUE(g.pressed->get_ANY());

    // The left stick's x axis 0.3 -> 0.7 -> 0.4 presses then releases its right direction (raw 24).
    const int32_t right = finch::input::gamepad::id::XInputID::LEFT_ANALOG_STICK->rawRight;
    axis(pad, 0, 0.3);
    manager->update();
    EXPECT_TRUE(g.analog->justMoved->get_LEFT_STICK()) << "x left the dead zone, y rests";
    EXPECT_FALSE(g.getButton(right)->get_pressed());
    axis(pad, 0, 0.7);
    manager->update();
    EXPECT_TRUE(g.getButton(right)->get_justPressed());
    EXPECT_TRUE(manager->anyHasState(35, FinInputState::JUST_PRESSED));
    EXPECT_FALSE(g.analog->justMoved->get_LEFT_STICK());
    axis(pad, 0, 0.8);
    manager->update();
    EXPECT_EQ(g.getButton(right)->current, FinInputState::PRESSED);
    axis(pad, 0, 0.4);
    manager->update();
    EXPECT_TRUE(g.getButton(right)->get_justReleased());
    EXPECT_DOUBLE_EQ(g.analog->value->get_LEFT_STICK_X(), 0.4);
    axis(pad, 0, -0.7);
    manager->update();
    EXPECT_TRUE(g.getButton(g.mapping->leftStick->rawLeft)->get_justPressed());

    // Focus loss resets every button; values stay until the next read.
    manager->onFocusLost();
    EXPECT_FALSE(g.anyButton(FinInputState::PRESSED));
    EXPECT_EQ(g.getButton(6)->value, 1.0);
    manager->update();
    EXPECT_TRUE(g.getButton(6)->get_justPressed()) << "read again from the controls";
    up(pad, 0);
    axis(pad, 0, 0);
}

// A button tapped, or a stick flicked and let go, between two updates: pressed in the first,
// released in the next.
TEST_F(GamepadFixture, TapsBetweenUpdatesAreSeen) {
    makeManager();
    auto pad = connect();
    auto& g = *(*manager->_gamepads)[0];
    manager->update();
    struct Case {
        const char* what;
        std::function<void()> tap;
        int32_t raw;
    };
    const Case cases[] = {
        {"button B",
         [&pad] {
             down(pad, 1);
             up(pad, 1);
         },
         7},
        {"left stick right",
         [&pad] {
             axis(pad, 0, 0.8);
             axis(pad, 0, 0);
         },
         g.mapping->leftStick->rawRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.tap();
        manager->update();
        EXPECT_EQ(g.getButton(c.raw)->current, FinInputState::JUST_PRESSED);
        manager->update();
        EXPECT_EQ(g.getButton(c.raw)->current, FinInputState::JUST_RELEASED);
        manager->update();
        EXPECT_EQ(g.getButton(c.raw)->current, FinInputState::RELEASED);
    }
}

TEST_F(GamepadFixture, DeadZoneNumbers) {
    makeManager();
    auto pad = connect();
    auto& g = *(*manager->_gamepads)[0];
    const auto* left = g.mapping->leftStick.get();
    struct Case {
        double x, y;
        FinGamepadDeadZoneMode mode;
        double wantX, wantY;
    };
    const std::vector<Case> cases = {
        {0.12, 0.1, FinGamepadDeadZoneMode::INDEPENDENT_AXES, 0, 0},
        {0.12, 0.1, FinGamepadDeadZoneMode::CIRCULAR, 0.12, 0.1},
        {0.5, 0.05, FinGamepadDeadZoneMode::INDEPENDENT_AXES, 0.5, 0},
        {0.5, 0.05, FinGamepadDeadZoneMode::CIRCULAR, 0.5, 0.05},
        {0.15, 0, FinGamepadDeadZoneMode::INDEPENDENT_AXES, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " mode " + std::to_string(static_cast<int>(c.mode)));
        axis(pad, 0, c.x);
        axis(pad, 1, c.y);
        g.deadZoneMode = c.mode;
        EXPECT_DOUBLE_EQ(g.getAnalogXAxisValue(left), c.wantX);
        EXPECT_DOUBLE_EQ(g.getAnalogYAxisValue(left), c.wantY);
    }
    // Exactly the dead zone changes nothing: a pressed control stays pressed, a released one released.
    axis(pad, 4, 0.5);
    manager->update();
    axis(pad, 4, 0.15);
    manager->update();
    EXPECT_TRUE(g.getButton(4)->get_pressed());
    axis(pad, 5, 0.15);
    manager->update();
    EXPECT_FALSE(g.getButton(5)->get_pressed());

    // The global dead zone wins over the gamepad's own.
    manager->globalDeadZone = 0.5;
    g._deadZone = 0.01;
    axis(pad, 4, 0.4);
    manager->update();
    EXPECT_TRUE(g.getButton(4)->get_justReleased());
    EXPECT_EQ(g.getAxis(17), 0);
    EXPECT_EQ(g.analog->value->get_LEFT_TRIGGER(), 0);
    manager->globalDeadZone.reset();
    EXPECT_DOUBLE_EQ(g.getAxis(17), 0.4);
    for (int a = 0; a < 6; ++a) axis(pad, a, 0);
}

TEST_F(GamepadFixture, FlipsModesAndListsOnOtherModels) {
    makeManager();
    auto pad = connect();
    auto& g = *(*manager->_gamepads)[0];
    // A flipped axis: raw -0.3 -> -0.7 presses the positive direction (PSVita's left stick down).
    g.set_model(FinGamepadModel::PSVITA);
    EXPECT_EQ(g.detectedModel, FinGamepadModel::XINPUT);
    axis(pad, 1, -0.3);
    manager->update();
    axis(pad, 1, -0.7);
    manager->update();
    EXPECT_TRUE(g.getButton(g.mapping->leftStick->rawDown)->get_justPressed());
    EXPECT_DOUBLE_EQ(g.getAxisValue(1), 0.7);
    EXPECT_TRUE(g.analog->justMoved->checkY(19) == false);
    EXPECT_FALSE(g.analog->justMoved->checkX(7)) << "id 7 has no stick";
    EXPECT_FALSE(g.analog->justMoved->checkRaw(-1, FinInputState::PRESSED));

    // ONLY_ANALOG: no direction is driven (a stick record of our own).
    auto settings = runtime::Value::object();
    settings.setField("mode", runtime::Value(finch::input::gamepad::finAnalogToDigitalModeEnum().singleton(2)));
    settings.setField("up", runtime::Value(40));
    settings.setField("down", runtime::Value(41));
    auto quiet = runtime::make<finch::input::gamepad::FinTypedGamepadAnalogStick>(2, 3, settings);
    g.mapping->rightStick = quiet;
    axis(pad, 3, 0.9);
    manager->update();
    EXPECT_FALSE(g.buttons->size() > 41 && (*g.buttons)[41] && (*g.buttons)[41]->get_pressed());
    g.handleAxisMove(5, 1, 0);  // an axis of no stick does nothing

    // Pointer and motion lists: PS4 has both, XInput neither.
    g.set_model(FinGamepadModel::XINPUT);
    axis(pad, 3, 0);
    EXPECT_FALSE(g.pointer->get_isSupported());
    EXPECT_EQ(g.motion->get_TILT_PITCH(), 0);
    EXPECT_EQ(g.analog->value->get_POINTER_X(), 0) << "XInput has no raw pointer axis";
    g.set_model(FinGamepadModel::MAYFLASH_WII_REMOTE);
    axis(pad, 2, 0.6);
    EXPECT_TRUE(g.pointer->get_isSupported());
    EXPECT_DOUBLE_EQ(g.pointer->get_X(), 0.0) << "default table: pointer only with the nunchuk";
    g.attachment = finch::input::gamepad::FinGamepadAttachment::WII_NUNCHUCK;
    g.set_model(FinGamepadModel::MAYFLASH_WII_REMOTE);
    EXPECT_DOUBLE_EQ(g.pointer->get_X(), 0.6);
    EXPECT_DOUBLE_EQ(g.analog->value->get_POINTER_X(), 0.6);
    g.set_model(FinGamepadModel::XINPUT);
    EXPECT_EQ(g.pointer->get_X(), 0);
    axis(pad, 1, 0);
    axis(pad, 2, 0);
}

TEST_F(GamepadFixture, DestroyedManagerAndGamepadAnswerEmpty) {
    makeManager();
    auto pad = connect();
    down(pad, 0);
    manager->update();
    auto g = (*manager->_gamepads)[0];
    manager->destroy();
    EXPECT_FALSE(manager->_gamepads);
    EXPECT_FALSE(g->connected);
    EXPECT_FALSE(g->manager.get());
    manager->update();
    manager->reset();
    EXPECT_FALSE(manager->anyHasState(-2, FinInputState::PRESSED));
    EXPECT_FALSE(manager->getFirstActiveGamepad());
    EXPECT_FALSE(g->anyInput());
    EXPECT_FALSE(g->pressed->get_ANY());
    EXPECT_FALSE(g->getButton(3));
    EXPECT_FALSE(g->hasState(0, FinInputState::PRESSED));
    g->update();
    g->reset();
    // No listener is left: a new device makes no gamepad.
    connect();
    EXPECT_EQ(connected.size(), 1u);
    manager = nullptr;
    up(pad, 0);

    auto fresh = runtime::make<FinGamepad>(0, nullptr);
    EXPECT_FALSE(fresh->getButton(-2));
    EXPECT_FALSE(fresh->getButton(-1));
    EXPECT_EQ(fresh->getButton(3)->ID, runtime::Value(3));
    EXPECT_EQ(fresh->buttons->size(), 4u);
    EXPECT_FALSE((*fresh->buttons)[0]);
}

TEST(GamepadStubs, SteamControllerAnswersNoController) {
    const auto* steam = runtime::ClassInfo::forName("finch.input.actions.FinSteamController");
    ASSERT_TRUE(steam);
    EXPECT_EQ(steam->getStatic("getFirstActiveHandle").call({}), runtime::Value(-1));
    steam->getStatic("init").call({});
    const runtime::Value cls(steam);
    ASSERT_TRUE(cls.field("controllers").asArray());
    EXPECT_EQ(cls.field("controllers").toString(), "[]");
    EXPECT_TRUE(steam->create({}));
    EXPECT_TRUE(runtime::ClassInfo::forName("finch.input.actions._FinSteamController.FinSteamControllerMetadata")->create({}));
}
