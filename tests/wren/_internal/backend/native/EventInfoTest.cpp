#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"
#include "wren/_internal/backend/native/ApplicationEventInfo.h"
#include "wren/_internal/backend/native/ClipboardEventInfo.h"
#include "wren/_internal/backend/native/DropEventInfo.h"
#include "wren/_internal/backend/native/GamepadEventInfo.h"
#include "wren/_internal/backend/native/JoystickEventInfo.h"
#include "wren/_internal/backend/native/KeyEventInfo.h"
#include "wren/_internal/backend/native/MouseEventInfo.h"
#include "wren/_internal/backend/native/RenderEventInfo.h"
#include "wren/_internal/backend/native/SensorEventInfo.h"
#include "wren/_internal/backend/native/TextEventInfo.h"
#include "wren/_internal/backend/native/TouchEventInfo.h"
#include "wren/_internal/backend/native/WindowEventInfo.h"

namespace ns = wren::_internal::backend::native;
using runtime::Value;

namespace {

struct RecordCase {
    const char* name;
    std::function<Value()> make;
    std::vector<std::string> fields;
};

std::vector<RecordCase> records() {
    return {
        {"ApplicationEventInfo", [] { return Value(runtime::make<ns::ApplicationEventInfo>()); }, {"type", "deltaTime"}},
        {"ClipboardEventInfo", [] { return Value(runtime::make<ns::ClipboardEventInfo>()); }, {"type"}},
        {"DropEventInfo", [] { return Value(runtime::make<ns::DropEventInfo>()); }, {"type", "file"}},
        {"GamepadEventInfo", [] { return Value(runtime::make<ns::GamepadEventInfo>()); },
         {"type", "id", "button", "axis", "axisValue"}},
        {"JoystickEventInfo", [] { return Value(runtime::make<ns::JoystickEventInfo>()); },
         {"type", "id", "index", "eventValue", "x", "y"}},
        {"KeyEventInfo", [] { return Value(runtime::make<ns::KeyEventInfo>()); }, {"type", "windowID", "keyCode", "modifier"}},
        {"MouseEventInfo", [] { return Value(runtime::make<ns::MouseEventInfo>()); },
         {"type", "windowID", "x", "y", "button", "movementX", "movementY", "clickCount"}},
        {"RenderEventInfo", [] { return Value(runtime::make<ns::RenderEventInfo>()); }, {"type"}},
        {"SensorEventInfo", [] { return Value(runtime::make<ns::SensorEventInfo>()); }, {"type", "id", "x", "y", "z"}},
        {"TextEventInfo", [] { return Value(runtime::make<ns::TextEventInfo>()); },
         {"type", "windowID", "text", "start", "length", "id"}},
        {"TouchEventInfo", [] { return Value(runtime::make<ns::TouchEventInfo>()); },
         {"type", "x", "y", "id", "dx", "dy", "pressure", "device"}},
        {"WindowEventInfo", [] { return Value(runtime::make<ns::WindowEventInfo>()); },
         {"type", "windowID", "width", "height", "x", "y"}},
    };
}

}  // namespace

TEST(EventInfo, NewRecordsAreZeroOrNullAndUnknownNamesAreInvalid) {
    for (const auto& c : records()) {
        Value record = c.make();
        for (const auto& f : c.fields) {
            Value v = runtime::native::valField(record, f);
            if (f == "text" || f == "file") {
                EXPECT_TRUE(v.isNull()) << c.name << "." << f;
            } else {
                EXPECT_TRUE(v.isNumber()) << c.name << "." << f;
                EXPECT_EQ(v.toFloat(), 0.0) << c.name << "." << f;
            }
        }
        try {
            runtime::native::allocField(record, "nope", Value(1));
            FAIL() << c.name;
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), "Invalid field:nope");
        }
        EXPECT_THROW((void)runtime::native::valField(record, "nope"), runtime::Exception);
    }
}

TEST(EventInfo, SettingByNameConvertsToTheFieldType) {
    auto window = runtime::make<ns::WindowEventInfo>();
    auto key = runtime::make<ns::KeyEventInfo>();
    auto drop = runtime::make<ns::DropEventInfo>();
    struct Case {
        std::function<void()> set;
        std::function<Value()> get;
        Value expected;
        bool isFloat;
    };
    const Case cases[] = {
        {[&] { window->setField("windowID", Value(3.9)); }, [&] { return Value(window->windowID); }, Value(3), false},
        {[&] { window->setField("x", Value(-2.7)); }, [&] { return Value(window->x); }, Value(-2), false},
        {[&] { window->setField("width", Value(true)); }, [&] { return Value(window->width); }, Value(1), false},
        {[&] { key->setField("keyCode", Value(13)); }, [&] { return Value(key->keyCode); }, Value(13.0), true},
        {[&] { key->setField("keyCode", Value(1073741906.0)); }, [&] { return Value(key->keyCode); },
         Value(1073741906.0), true},
        {[&] { key->setField("modifier", Value(0x0300)); }, [&] { return Value(key->modifier); }, Value(0x0300), false},
        {[&] { drop->setField("file", Value("a.png")); }, [&] { return drop->field("file"); }, Value("a.png"), false},
        {[&] { drop->setField("file", Value()); }, [&] { return drop->field("file"); }, Value(), false},
    };
    for (const auto& c : cases) {
        c.set();
        Value got = c.get();
        EXPECT_TRUE(got == c.expected) << got.toString() << " vs " << c.expected.toString();
        if (c.isFloat) {
            EXPECT_TRUE(got.isFloat());
        }
    }
}

TEST(EventInfo, CloneCopiesWhatTheConstructorTakes) {
    ns::TextEventInfo text(1, 4, std::string("ab"), 2, 3);
    text.id = 7;
    auto copy = text.clone();
    EXPECT_EQ(copy->id, 0);
    EXPECT_EQ(copy->type, 1);
    EXPECT_EQ(copy->windowID, 4);
    EXPECT_EQ(copy->text, std::optional<std::string>("ab"));
    EXPECT_EQ(copy->start, 2);
    EXPECT_EQ(copy->length, 3);

    ns::MouseEventInfo mouse(3, 9, 1.5, -2.5, 2, 0.25, -0.25, 2);
    auto m = mouse.clone();
    EXPECT_NE(m.get(), &mouse);
    for (const char* f : {"type", "windowID", "x", "y", "button", "movementX", "movementY", "clickCount"})
        EXPECT_TRUE(m->field(f) == mouse.field(f)) << f;

    ns::TouchEventInfo touch(2, 0.5, 0.25, 11, 0.1, 0.2, 0.9, 5);
    auto t = touch.clone();
    for (const char* f : {"type", "x", "y", "id", "dx", "dy", "pressure", "device"})
        EXPECT_TRUE(t->field(f) == touch.field(f)) << f;
}
