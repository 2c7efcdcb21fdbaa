#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "heron/events/GameInputEvent.h"
#include "heron/ui/GameInput.h"
#include "heron/ui/GameInputControl.h"
#include "heron/ui/GameInputDevice.h"
#include "runtime/ClassInfo.h"
#include "runtime/IntMap.h"
#include "runtime/ObjectMap.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/ui/Gamepad.h"

using heron::ui::GameInput;

class GameInputTest : public ::testing::Test {
protected:
    void SetUp() override { wren::_internal::backend::native::NativeCFFI::__init(); }
    void TearDown() override {
        for (auto& pad : pads) GameInput::__onGamepadDisconnect(pad);
    }
    runtime::Ref<wren::ui::Gamepad> pad(int32_t id) {
        pads.push_back(runtime::make<wren::ui::Gamepad>(id));
        return pads.back();
    }
    // Records "type:hasDevice" for every device event an instance receives. Instances live for the
    // whole program, so the record outlives the test.
    using Record = std::shared_ptr<std::vector<std::string>>;
    static heron::events::EventListener recorder(const Record& into) {
        return heron::events::EventListener([into](heron::events::Event& e) {
            auto& event = static_cast<heron::events::GameInputEvent&>(e);
            into->push_back(e.type + ":" + std::to_string(event.device ? 1 : 0));
        });
    }
    std::vector<runtime::Ref<wren::ui::Gamepad>> pads;
};

TEST_F(GameInputTest, DevicesArriveWithTwentyOneControlsAndAreAnnouncedToEveryInstance) {
    auto input = runtime::make<GameInput>();
    auto firstRecord = std::make_shared<std::vector<std::string>>();
    auto& first = *firstRecord;
    input->addEventListener("deviceAdded", recorder(firstRecord));
    input->addEventListener("deviceRemoved", recorder(firstRecord));
    const int32_t before = GameInput::numDevices;
    auto a = pad(101), b = pad(102);
    GameInput::__onGamepadConnect(a);
    GameInput::__onGamepadConnect(b);
    EXPECT_EQ(GameInput::numDevices, before + 2);
    EXPECT_EQ(first, (std::vector<std::string>{"deviceAdded:1", "deviceAdded:1"}));

    auto device = GameInput::__getDevice(a);
    ASSERT_EQ(device->get_numControls(), 21);
    EXPECT_EQ(device->getControlAt(0)->id, "AXIS_0");
    EXPECT_EQ(device->getControlAt(0)->minValue, -1);
    EXPECT_EQ(device->getControlAt(6)->id, "BUTTON_0");
    EXPECT_EQ(device->getControlAt(20)->id, "BUTTON_14");
    EXPECT_EQ(device->getControlAt(6)->minValue, 0);
    EXPECT_FALSE(device->getControlAt(-1));
    EXPECT_FALSE(device->getControlAt(21));
    EXPECT_FALSE(GameInput::getDeviceAt(-1));
    EXPECT_FALSE(GameInput::getDeviceAt(GameInput::numDevices));

    // A second "deviceAdded" listener replays the registered devices to every listener of it.
    auto secondRecord = std::make_shared<std::vector<std::string>>();
    auto& second = *secondRecord;
    input->addEventListener("deviceAdded", recorder(secondRecord));
    EXPECT_EQ(second.size(), static_cast<size_t>(GameInput::numDevices));
    EXPECT_EQ(first.size(), 2u + GameInput::numDevices);
    input->addEventListener("change", recorder(secondRecord));
    EXPECT_EQ(second.size(), static_cast<size_t>(GameInput::numDevices)) << "other types replay nothing";

    GameInput::__onGamepadDisconnect(a);
    EXPECT_EQ(GameInput::numDevices, before + 1);
    EXPECT_EQ(first.back(), "deviceRemoved:1");
}

TEST_F(GameInputTest, ReportsMoveControlsOnlyOnEnabledDevices) {
    auto p = pad(103);
    const int32_t before = GameInput::numDevices;
    GameInput::__onGamepadAxisMove(p, 3, 0.25);
    EXPECT_EQ(GameInput::numDevices, before + 1) << "a report registers an unknown pad without announcing it";
    auto device = GameInput::__getDevice(p);
    EXPECT_EQ(device->__axis[3]->value, 0) << "dropped while the device is disabled";
    device->enabled = true;

    std::vector<double> changes;
    auto watch = [&](const runtime::Ref<heron::ui::GameInputControl>& control) {
        control->addEventListener("change", heron::events::EventListener([&changes, c = control.get()](heron::events::Event&) {
                                      changes.push_back(c->value);
                                  }));
    };
    watch(device->__axis[3]);
    watch(device->__button[0]);
    GameInput::__onGamepadAxisMove(p, 3, 0.25);
    GameInput::__onGamepadButtonDown(p, 0);
    GameInput::__onGamepadButtonDown(p, 0);
    GameInput::__onGamepadButtonUp(p, 0);
    EXPECT_EQ(changes, (std::vector<double>{0.25, 1, 1, 0}));

    GameInput::__onGamepadAxisMove(p, 6, -0.5);
    GameInput::__onGamepadButtonDown(p, 15);
    ASSERT_EQ(device->get_numControls(), 23);
    EXPECT_EQ(device->getControlAt(21)->id, "AXIS_UNKNOWN (6)");
    EXPECT_EQ(device->getControlAt(21)->minValue, -1);
    EXPECT_EQ(device->getControlAt(21)->value, -0.5);
    EXPECT_EQ(device->getControlAt(22)->id, "BUTTON_UNKNOWN (15)");
    EXPECT_EQ(device->getControlAt(22)->minValue, 0);
    EXPECT_FALSE(GameInput::__getDevice(nullptr));
}

// A reader that looks once per step sees a press let go between two of its looks: down at the
// first look, up at the next. The live value follows the reports alone. Script: 'd' the control
// down (a button pressed, the axis at 0.7), 'u' back at rest, '.' a look.
TEST_F(GameInputTest, AStepReaderSeesAPressLetGoBetweenItsLooks) {
    struct Case {
        const char* script;
        bool axis;
        std::vector<double> seen;
    };
    const Case cases[] = {{"du..", false, {1, 0}},  {"d.u.", false, {1, 0}},  {"dud..", false, {1, 1}},
                          {"du..", true, {0.7, 0}}, {"d.u.", true, {0.7, 0}}, {"..", false, {0, 0}}};
    auto p = pad(104);
    auto device = GameInput::__getDevice(p);
    device->enabled = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script) + (c.axis ? " axis" : " button"));
        auto report = [&](bool down) {
            if (c.axis) GameInput::__onGamepadAxisMove(p, 1, down ? 0.7 : 0);
            else if (down) GameInput::__onGamepadButtonDown(p, 2);
            else GameInput::__onGamepadButtonUp(p, 2);
        };
        heron::ui::GameInputControl& control = c.axis ? *device->__axis[1] : *device->__button[2];
        std::vector<double> seen;
        for (const char* s = c.script; *s; ++s) {
            if (*s == '.') seen.push_back(control.valueForStep_());
            else report(*s == 'd');
        }
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(control.value, c.seen.back()) << "the live value";
        report(false);
        (void)control.valueForStep_();
    }
}

// The stage and the framework reach the registry and its five handlers by name.
TEST_F(GameInputTest, RegistryAndHandlersByName) {
    const auto& info = *runtime::ClassInfo::forName("heron.ui.GameInput");
    auto call = [&](const char* name, std::vector<runtime::Value> args) { return info.getStatic(name).call(args); };
    auto gamepad = pad(71);
    const runtime::Value padValue(gamepad);
    const int32_t before = GameInput::numDevices;

    call("__onGamepadConnect", {padValue});
    EXPECT_EQ(GameInput::numDevices, before + 1);
    auto device = GameInput::__getDevice(gamepad);
    EXPECT_EQ(call("__getDevice", {padValue}), runtime::Value(device));
    EXPECT_EQ(call("getDeviceAt", {runtime::Value(before)}), runtime::Value(device));
    EXPECT_TRUE(call("getDeviceAt", {runtime::Value(-1)}).isNull());
    device->enabled = true;
    call("__onGamepadAxisMove", {padValue, runtime::Value(2), runtime::Value(-0.5)});
    call("__onGamepadButtonDown", {padValue, runtime::Value(4)});
    EXPECT_EQ(device->getControlAt(2)->value, -0.5);
    EXPECT_EQ(device->getControlAt(6 + 4)->value, 1.0);
    call("__onGamepadButtonUp", {padValue, runtime::Value(4)});
    EXPECT_EQ(device->getControlAt(6 + 4)->value, 0.0);
    call("__onGamepadDisconnect", {padValue});
    EXPECT_EQ(GameInput::numDevices, before);
}

TEST_F(GameInputTest, DeviceMapsAndControlsByName) {
    auto gamepad = pad(72);
    GameInput::__onGamepadConnect(gamepad);
    auto device = GameInput::__getDevice(gamepad);
    const runtime::Value cls(runtime::ClassInfo::forName("heron.ui.GameInput"));
    {
        const runtime::Value devices = cls.field("__devices");
        ASSERT_TRUE(devices.as<runtime::ObjectMap>());
        EXPECT_EQ(devices.as<runtime::ObjectMap>()->get(runtime::Value(gamepad)), runtime::Value(device));

        // Written back without this pad, the registry forgets it; written again, it is there.
        auto without = runtime::make<runtime::ObjectMap>();
        for (const auto& [key, value] : devices.as<runtime::ObjectMap>()->entries()) {
            if (key != runtime::Value(gamepad)) without->set(key, value);
        }
        cls.setField("__devices", runtime::Value(without));
        EXPECT_FALSE(cls.field("__devices").as<runtime::ObjectMap>()->exists(runtime::Value(gamepad)));
        cls.setField("__devices", devices);
        EXPECT_EQ(GameInput::__getDevice(gamepad), device);

        const auto axes = runtime::Value(device).field("__axis").as<runtime::IntMap>();
        ASSERT_TRUE(axes);
        EXPECT_EQ(axes->get(2), runtime::Value(device->getControlAt(2)));
        EXPECT_EQ(runtime::Value(device).field("__button").as<runtime::IntMap>()->get(4),
                  runtime::Value(device->getControlAt(6 + 4)));
    }

    // A control kept after its device is gone reads no device (run under ASan).
    auto control = device->getControlAt(0);
    ASSERT_EQ(control->device.get(), device.get());
    GameInput::__onGamepadDisconnect(gamepad);
    device = nullptr;
    EXPECT_EQ(control->device.get(), nullptr);
    EXPECT_TRUE(runtime::Value(control).field("device").isNull());
}

TEST(InputDeviceStatics, ReachedByName) {
    const runtime::Value touch(runtime::ClassInfo::forName("wren.ui.Touch"));
    for (const char* name : {"onCancel", "onEnd", "onMove", "onStart"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(touch.field(name).isNull());
    }
    wren::ui::Gamepad::__connect(73);
    const auto pads =
        runtime::Value(runtime::ClassInfo::forName("wren.ui.Gamepad")).field("devices").as<runtime::IntMap>();
    ASSERT_TRUE(pads);
    EXPECT_EQ(pads->get(73), runtime::Value(wren::ui::Gamepad::devices[73]));
    wren::ui::Gamepad::__disconnect(73);
    EXPECT_TRUE(runtime::Value(runtime::ClassInfo::forName("wren.ui.Joystick")).field("devices").as<runtime::IntMap>());
}
