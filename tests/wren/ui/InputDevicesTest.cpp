#include <gtest/gtest.h>

#include "runtime/ClassInfo.h"
#include "wren/system/DisplayMode.h"
#include "wren/ui/Gamepad.h"
#include "wren/ui/GamepadAxis.h"
#include "wren/ui/GamepadButton.h"
#include "wren/ui/Joystick.h"
#include "wren/ui/MouseWheelMode.h"
#include "wren/ui/Touch.h"
#include "wren/ui/_KeyModifier/KeyModifier_Impl_.h"

using wren::ui::_KeyModifier::KeyModifier_Impl_;

TEST(KeyModifier, EachQueryTestsItsPairOfBits) {
    struct Case {
        int32_t modifier;
        bool shift, ctrl, alt, meta;
    };
    const Case cases[] = {
        {0x0001, true, false, false, false}, {0x0002, true, false, false, false}, {0x0040, false, true, false, false},
        {0x0080, false, true, false, false}, {0x0300, false, false, true, false}, {0x0400, false, false, false, true},
        {0x0800, false, false, false, true}, {0x1000, false, false, false, false}, {0x0FC3, true, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyModifier_Impl_::get_shiftKey(c.modifier), c.shift) << c.modifier;
        EXPECT_EQ(KeyModifier_Impl_::get_ctrlKey(c.modifier), c.ctrl) << c.modifier;
        EXPECT_EQ(KeyModifier_Impl_::get_altKey(c.modifier), c.alt) << c.modifier;
        EXPECT_EQ(KeyModifier_Impl_::get_metaKey(c.modifier), c.meta) << c.modifier;
    }
}

TEST(InputDeviceNames, CodesPrintByName) {
    EXPECT_EQ(wren::ui::GamepadAxis::toString(0), "LEFT_X");
    EXPECT_EQ(wren::ui::GamepadAxis::toString(5), "TRIGGER_RIGHT");
    EXPECT_EQ(wren::ui::GamepadAxis::toString(6), "UNKNOWN (6)");
    EXPECT_EQ(wren::ui::GamepadAxis::toString(-1), "UNKNOWN (-1)");
    EXPECT_EQ(wren::ui::GamepadButton::toString(14), "DPAD_RIGHT");
    EXPECT_EQ(wren::ui::GamepadButton::toString(15), "UNKNOWN (15)");
    EXPECT_EQ(wren::ui::toString(wren::ui::MouseWheelMode::PIXELS), "MouseWheelMode.PIXELS");
    EXPECT_EQ(wren::ui::toString(wren::ui::MouseWheelMode::UNKNOWN), "MouseWheelMode.UNKNOWN");
}

TEST(InputDevices, RecordsTakeTheirConstructorOrder) {
    auto touch = runtime::make<wren::ui::Touch>(1, 2, 3, 4, 5, 6, 7);
    EXPECT_EQ(touch->x, 1);
    EXPECT_EQ(touch->y, 2);
    EXPECT_EQ(touch->id, 3);
    EXPECT_EQ(touch->dx, 4);
    EXPECT_EQ(touch->dy, 5);
    EXPECT_EQ(touch->pressure, 6);
    EXPECT_EQ(touch->device, 7);
    auto mode = runtime::make<wren::system::DisplayMode>(800, 600, 60, 0);
    EXPECT_EQ(mode->width, 800);
    EXPECT_EQ(mode->height, 600);
    EXPECT_EQ(mode->refreshRate, 60);
    EXPECT_EQ(mode->pixelFormat, 0);
}

TEST(InputDevices, ReconnectingMakesANewObject) {
    wren::ui::Joystick::__connect(12);
    auto first = wren::ui::Joystick::devices.at(12);
    wren::ui::Joystick::__disconnect(12);
    wren::ui::Joystick::__disconnect(12);
    wren::ui::Joystick::__connect(12);
    EXPECT_NE(wren::ui::Joystick::devices.at(12), first);
    EXPECT_FALSE(first->connected);
    EXPECT_TRUE(wren::ui::Joystick::devices.at(12)->connected);
    wren::ui::Joystick::__disconnect(12);
}

TEST(InputDevices, ReachableByName) {
    const auto* window = runtime::ClassInfo::forName("wren.ui.Window");
    ASSERT_NE(window, nullptr);
    for (const char* name : {"wren.app.Application", "wren.ui.Gamepad", "wren.ui.Joystick", "wren.ui.Touch",
                             "wren.system.System", "wren.system.Clipboard", "wren.system.DisplayMode",
                             "wren.graphics.RenderContext", "wren.graphics.opengl.GLObject", "wren.graphics.opengl.GL",
                             "wren._internal.backend.native.NativeApplication",
                             "wren._internal.backend.native.NativeWindow"})
        EXPECT_NE(runtime::ClassInfo::forName(name), nullptr) << name;
    for (const char* name : {"wren.ui.MouseCursor", "wren.ui.MouseWheelMode", "wren.system.Endian"})
        EXPECT_NE(runtime::EnumInfo::forName(name), nullptr) << name;
    const std::vector<runtime::Value> args{1.5, 2.5, 9};
    runtime::Value touch(runtime::ClassInfo::forName("wren.ui.Touch")->create(args));
    EXPECT_EQ(touch.field("id"), runtime::Value(9));
    EXPECT_EQ(touch.field("y"), runtime::Value(2.5));
}
