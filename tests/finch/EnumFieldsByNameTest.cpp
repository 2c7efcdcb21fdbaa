// Members that hold a value of one of the framework's enumerations, written by name, and the
// arguments of constructors and methods that take one: a value of that enumeration or its index is
// taken; anything else is refused (and a member kept).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FinTextFixture.h"
#include "finch/effects/particles/FinEmitterMode.h"
#include "finch/input/actions/FinInputDevice.h"
#include "finch/input/actions/FinInputType.h"
#include "finch/input/gamepad/FinGamepadEnums.h"
#include "finch/text/FinTextBorderStyle.h"
#include "finch/util/FinVerticalAlign.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exception.h"

namespace {

using runtime::ClassInfo;
using runtime::EnumInfo;
using runtime::Value;

Value made(const char* className, std::vector<Value> args = {}) {
    const ClassInfo* info = ClassInfo::forName(className);
    return info ? Value(info->create(args)) : Value();
}

// The text among them needs the framework's fonts.
class EnumFieldsByName : public testsupport::FinTextTestBase<> {};

TEST_F(EnumFieldsByName, TakeTheirOwnValuesAndIndexesAndRefuseTheRest) {
    using namespace finch::input::gamepad;
    struct Case {
        Value object;
        const char* name;
        const EnumInfo& values;
        bool property = false;  // written through the property setter
        bool nullable = false;  // holds no value when written null
    };
    const Value manager = made("finch.input.gamepad.FinGamepadManager");
    const Value pad = made("finch.input.gamepad.FinGamepad", {Value(0), manager});
    const std::vector<Case> cases = {
        {made("finch.effects.particles.FinTypedEmitter"), "launchMode", finch::effects::particles::finEmitterModeEnum()},
        {made("finch.input.actions.FinActionManager"), "resetOnStateSwitch", *runtime::EnumInfo::forName("finch.input.actions.ResetPolicy")},
        {manager, "acceptMode", finGamepadAcceptModeEnum()},
        {pad, "deadZoneMode", finGamepadDeadZoneModeEnum()},
        {pad, "model", finGamepadModelEnum()},
        {pad, "model", finGamepadModelEnum(), true},
        {pad, "attachment", finGamepadAttachmentEnum(), false, true},
        {made("finch.input.gamepad.mappings.WiiRemoteMapping"), "attachment", finGamepadAttachmentEnum()},
        {made("finch.input.gamepad.FinTypedGamepadAnalogStick"), "mode", finAnalogToDigitalModeEnum()},
        {made("finch.text.FinText"), "borderStyle", finch::text::finTextBorderStyleEnum(), true, true},
    };
    const auto count = [](const EnumInfo& e) { return static_cast<int32_t>(e.constructors().size()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.property ? " as a property" : "") + " of " + c.object.classOf()->name());
        const auto write = [&](const Value& v) { c.property ? c.object.setProperty(c.name, v) : c.object.setField(c.name, v); };
        const auto index = [&] {
            const runtime::EnumValue* e = c.object.field(c.name).asEnum();
            return e && e->type == &c.values ? e->index : -1;
        };
        write(Value(c.values.singleton(1)));
        EXPECT_EQ(index(), 1);
        write(Value(0));
        EXPECT_EQ(index(), 0);
        if (c.nullable) {
            write(Value());
            EXPECT_TRUE(c.object.field(c.name).isNull());
            write(Value(0));
        }
        const std::string name = c.values.constructors()[1].name;
        std::vector<Value> refused = {Value(count(c.values)), Value(-1), Value(name),
                                      Value(finch::util::finVerticalAlignEnum().singleton(1)), Value(true), Value::object()};
        if (!c.nullable) refused.emplace_back();
        for (const Value& v : refused) {
            SCOPED_TRACE(v.toString());
            EXPECT_THROW(write(v), runtime::Exception);
            EXPECT_EQ(index(), 0);
        }
    }
}

// Each constructor that takes an enumeration, called by name with the given value in its place; the
// made object's member reads back the value it took.
TEST_F(EnumFieldsByName, ArgumentsTakeTheirOwnValuesAndIndexesAndRefuseTheRest) {
    using finch::input::actions::finInputDeviceEnum;
    using finch::input::actions::finInputTypeEnum;
    struct Case {
        const char* what;
        const EnumInfo& values;
        std::function<Value(const Value&)> call;  // the enumeration the result holds
        bool nullKeepsTheDefault = false;        // a setting left out
    };
    const auto create = [](const char* className, const char* field, std::function<std::vector<Value>(const Value&)> args) {
        return [=](const Value& v) { return made(className, args(v)).field(field); };
    };
    const Case cases[] = {
        {"an action's type", finInputTypeEnum(),
         create("finch.input.actions.FinAction", "type", [](const Value& v) { return std::vector<Value>{v, Value("jump")}; })},
        {"an action input's type", finInputTypeEnum(),
         create("finch.input.actions.FinActionInput", "type", [](const Value& v) {
             return std::vector<Value>{v, Value(finInputDeviceEnum().singleton(0)), Value(1), Value(2)};
         })},
        {"an action input's device", finInputDeviceEnum(),
         create("finch.input.actions.FinActionInput", "device", [](const Value& v) {
             return std::vector<Value>{Value(finInputTypeEnum().singleton(0)), v, Value(1), Value(2)};
         })},
        {"a digital action input's device", finInputDeviceEnum(),
         create("finch.input.actions.FinActionInputDigital", "device",
                [](const Value& v) { return std::vector<Value>{v, Value(1), Value(2)}; })},
        {"an analog stick's mode", finch::input::gamepad::finAnalogToDigitalModeEnum(),
         create("finch.input.gamepad.FinTypedGamepadAnalogStick", "mode", [](const Value& v) {
             Value settings = Value::object();
             settings.setField("mode", v);
             return std::vector<Value>{Value(0), Value(1), settings};
         }),
         true},
    };
    const auto count = [](const EnumInfo& e) { return static_cast<int32_t>(e.constructors().size()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(Value(c.values.singleton(1))), Value(c.values.singleton(1)));
        EXPECT_EQ(c.call(Value(0)), Value(c.values.singleton(0)));
        std::vector<Value> refused = {Value(count(c.values)), Value(-1), Value(1.5), Value(4294967297.0),
                                      Value(c.values.constructors()[1].name),
                                      Value(finch::util::finVerticalAlignEnum().singleton(1)), Value::object()};
        if (!c.nullKeepsTheDefault) refused.emplace_back();
        for (const Value& v : refused) {
            SCOPED_TRACE(v.toString());
            EXPECT_THROW((void)c.call(v), runtime::Exception);
        }
    }
}

}  // namespace
