#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NativeEntryCall.h"
#include "native/events/EventManagers.h"
#include "runtime/Value.h"

namespace {

using runtime::Value;
using testsupport::nativeEntry;

struct DeviceRecorder {
    Value record = Value::object();
    std::vector<std::vector<double>> seen;  // numeric fields in the order written
    std::vector<std::string> names;
    Value handler() {
        return Value(runtime::DynamicFunction([this](std::span<const Value>) -> Value {
            std::vector<double> values;
            names.clear();
            for (const auto& [name, value] : record.asAnonymous()->fields()) {
                names.push_back(name);
                values.push_back(value.toFloat());
            }
            seen.push_back(values);
            return {};
        }));
    }
    [[nodiscard]] std::vector<std::vector<double>> ofType(int type) const {
        std::vector<std::vector<double>> out;
        for (const auto& s : seen)
            if (static_cast<int>(s[0]) == type) out.push_back(s);
        return out;
    }
};

int deviceIndexOf(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

}  // namespace

// Virtual devices stand in for real ones: SDL reports them exactly as it reports hardware.
TEST(Devices, ControllersAndJoysticksReportWithTheirInstanceIds) {
    Value app = nativeEntry<"o">("wren_application_create")();
    DeviceRecorder gamepads, joysticks;
    nativeEntry<"oov">("wren_gamepad_event_manager_register")(gamepads.handler(), gamepads.record);
    nativeEntry<"oov">("wren_joystick_event_manager_register")(joysticks.handler(), joysticks.record);

    const int controllerIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(controllerIndex, 0) << SDL_GetError();
    const int joystickIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 4, 1);
    ASSERT_GE(joystickIndex, 0) << SDL_GetError();
    const SDL_JoystickID controllerId = SDL_JoystickGetDeviceInstanceID(controllerIndex);
    const SDL_JoystickID joystickId = SDL_JoystickGetDeviceInstanceID(joystickIndex);

    int frames = 0;
    Value renderRecord = Value::object();
    nativeEntry<"oov">("wren_render_event_manager_register")(
        Value(runtime::DynamicFunction([&](std::span<const Value>) -> Value {
            ++frames;
            if (frames == 2) {
                SDL_Joystick* controller = SDL_JoystickFromInstanceID(controllerId);
                SDL_Joystick* joystick = SDL_JoystickFromInstanceID(joystickId);
                if (controller) {
                    SDL_JoystickSetVirtualButton(controller, SDL_CONTROLLER_BUTTON_START, 1);
                    SDL_JoystickSetVirtualAxis(controller, SDL_CONTROLLER_AXIS_LEFTX, 32767);
                }
                if (joystick) {
                    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_UP);
                    SDL_JoystickSetVirtualButton(joystick, 3, 1);
                }
            }
            if (frames == 5) nativeEntry<"oi">("wren_application_quit")(app);
            return {};
        })),
        renderRecord);
    nativeEntry<"odv">("wren_application_set_frame_rate")(app, 200.0);
    nativeEntry<"oi">("wren_application_exec")(app);

    // Connect: type 3 for the controller, 5 for the joystick, each with its instance id.
    auto connected = gamepads.ofType(3);
    ASSERT_EQ(connected.size(), 1u);
    EXPECT_EQ(connected[0][1], controllerId);
    EXPECT_EQ(gamepads.names, (std::vector<std::string>{"type", "id", "button", "axis", "axisValue"}));
    auto joystickConnected = joysticks.ofType(5);
    ASSERT_EQ(joystickConnected.size(), 1u) << "a game controller is not announced as a joystick too";
    EXPECT_EQ(joystickConnected[0][1], joystickId);
    EXPECT_EQ(joysticks.names, (std::vector<std::string>{"type", "id", "index", "eventValue", "x", "y"}));

    auto buttons = gamepads.ofType(1);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0][2], SDL_CONTROLLER_BUTTON_START);
    auto axes = gamepads.ofType(0);
    ASSERT_FALSE(axes.empty());
    EXPECT_EQ(axes.back()[3], SDL_CONTROLLER_AXIS_LEFTX);
    EXPECT_EQ(axes.back()[4], 1.0);

    auto hats = joysticks.ofType(1);
    ASSERT_EQ(hats.size(), 1u);
    EXPECT_EQ(hats[0][2], 0);
    EXPECT_EQ(hats[0][3], SDL_HAT_UP);
    auto joyButtons = joysticks.ofType(3);
    ASSERT_EQ(joyButtons.size(), 1u);
    EXPECT_EQ(joyButtons[0][2], 3);

    EXPECT_FALSE(nativeEntry<"io">("wren_gamepad_get_device_name")(controllerId).isNull());
    EXPECT_EQ(nativeEntry<"io">("wren_gamepad_get_device_guid")(controllerId).toString().size(), 32u);
    EXPECT_TRUE(nativeEntry<"io">("wren_gamepad_get_device_name")(-5).isNull());

    // Removing a device reports its disconnection with the same id.
    SDL_JoystickDetachVirtual(deviceIndexOf(controllerId));
    SDL_JoystickDetachVirtual(deviceIndexOf(joystickId));
    frames = 2;  // run three more frames without touching the devices
    nativeEntry<"oi">("wren_application_exec")(app);
    auto gone = gamepads.ofType(4);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0][1], controllerId);
    auto joystickGone = joysticks.ofType(6);
    ASSERT_EQ(joystickGone.size(), 1u);
    EXPECT_EQ(joystickGone[0][1], joystickId);
    native::events::clearManagers();
}

TEST(Devices, MappingsAreHandedToSdl) {
    nativeEntry<"o">("wren_application_create")();
    const char* mapping =
        "03000000aabb0000ccdd000000000000,Quobbler Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,";
    std::vector<Value> list = {Value(mapping), Value(42)};
    nativeEntry<"ov">("wren_gamepad_add_mappings")(Value::array(list));
    SDL_JoystickGUID guid = SDL_JoystickGetGUIDFromString("03000000aabb0000ccdd000000000000");
    char* found = SDL_GameControllerMappingForGUID(guid);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(std::string(found).find("Quobbler Test Pad"), std::string::npos);
    SDL_free(found);
}
