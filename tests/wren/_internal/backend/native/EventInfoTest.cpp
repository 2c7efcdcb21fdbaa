#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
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
    std::vector<std::string> fields;
};

const RecordCase kRecords[] = {
    {"ApplicationEventInfo", {"type", "deltaTime"}},
    {"ClipboardEventInfo", {"type"}},
    {"DropEventInfo", {"type", "file"}},
    {"GamepadEventInfo", {"type", "id", "button", "axis", "axisValue"}},
    {"JoystickEventInfo", {"type", "id", "index", "eventValue", "x", "y"}},
    {"KeyEventInfo", {"type", "windowID", "keyCode", "modifier"}},
    {"MouseEventInfo", {"type", "windowID", "x", "y", "button", "movementX", "movementY", "clickCount"}},
    {"RenderEventInfo", {"type"}},
    {"SensorEventInfo", {"type", "id", "x", "y", "z"}},
    {"TextEventInfo", {"type", "windowID", "text", "start", "length", "id"}},
    {"TouchEventInfo", {"type", "x", "y", "id", "dx", "dy", "pressure", "device"}},
    {"WindowEventInfo", {"type", "windowID", "width", "height", "x", "y"}},
};

const runtime::ClassInfo& classOf(const char* shortName) {
    const auto* info = runtime::ClassInfo::forName(std::string("wren._internal.backend.native.") + shortName);
    if (!info) throw std::runtime_error(std::string("not registered: ") + shortName);
    return *info;
}

}  // namespace

TEST(EventInfo, RecordsAreCreatedByNameWithZeroOrNullFieldsAndRefuseUnknownNames) {
    for (const auto& c : kRecords) {
        const auto& info = classOf(c.name);
        EXPECT_EQ(info.instanceFields(), c.fields) << c.name;
        for (Value record : {Value(info.create()), Value(info.createEmpty())}) {
            for (const auto& f : c.fields) {
                Value v = record.field(f);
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
        }
        // Constructor arguments by name come in the constructor's order.
        std::vector<Value> args;
        for (size_t i = 0; i < c.fields.size(); ++i)
            args.push_back(c.fields[i] == "text" || c.fields[i] == "file" ? Value("t") : Value(int32_t(i + 1)));
        Value made(info.create(args));
        for (size_t i = 0; i < c.fields.size(); ++i) {
            if (std::string(c.name) == "TextEventInfo" && c.fields[i] == "id") {
                EXPECT_EQ(made.field("id").toInt32(), 0) << "not a constructor argument";
            } else {
                EXPECT_TRUE(made.field(c.fields[i]) == args[i]) << c.name << "." << c.fields[i];
            }
        }
        // clone through reflection makes a record of the same class.
        Value copy = made.field("clone").call();
        EXPECT_EQ(copy.asObject()->getClass(), &info);
        EXPECT_NE(copy.asObject(), made.asObject());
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
        {[&] { Value(window).setField("windowID", Value(3.9)); }, [&] { return Value(window->windowID); }, Value(3),
         false},
        {[&] { Value(window).setField("x", Value(-2.7)); }, [&] { return Value(window->x); }, Value(-2), false},
        {[&] { Value(window).setField("width", Value(true)); }, [&] { return Value(window->width); }, Value(1), false},
        {[&] { Value(key).setField("keyCode", Value(13)); }, [&] { return Value(key->keyCode); }, Value(13.0), true},
        {[&] { Value(key).setField("keyCode", Value(1073741906.0)); }, [&] { return Value(key->keyCode); },
         Value(1073741906.0), true},
        {[&] { Value(key).setField("modifier", Value(0x0300)); }, [&] { return Value(key->modifier); }, Value(0x0300),
         false},
        {[&] { Value(drop).setField("file", Value("a.png")); }, [&] { return Value(drop).field("file"); },
         Value("a.png"), false},
        {[&] { Value(drop).setField("file", Value()); }, [&] { return Value(drop).field("file"); }, Value(), false},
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
    auto text = runtime::make<ns::TextEventInfo>(1, 4, std::string("ab"), 2, 3);
    text->id = 7;
    auto copy = text->clone();
    EXPECT_EQ(copy->id, 0);
    EXPECT_EQ(copy->type, 1);
    EXPECT_EQ(copy->windowID, 4);
    EXPECT_EQ(copy->text, std::optional<std::string>("ab"));
    EXPECT_EQ(copy->start, 2);
    EXPECT_EQ(copy->length, 3);

    auto mouse = runtime::make<ns::MouseEventInfo>(3, 9, 1.5, -2.5, 2, 0.25, -0.25, 2);
    auto m = mouse->clone();
    EXPECT_NE(m.get(), mouse.get());
    for (const char* f : {"type", "windowID", "x", "y", "button", "movementX", "movementY", "clickCount"})
        EXPECT_TRUE(Value(m).field(f) == Value(mouse).field(f)) << f;

    auto touch = runtime::make<ns::TouchEventInfo>(2, 0.5, 0.25, 11, 0.1, 0.2, 0.9, 5);
    auto t = touch->clone();
    for (const char* f : {"type", "x", "y", "id", "dx", "dy", "pressure", "device"})
        EXPECT_TRUE(Value(t).field(f) == Value(touch).field(f)) << f;
}
