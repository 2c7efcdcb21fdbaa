#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/Json.h"
#include "runtime/Value.h"
#include "wren/system/System.h"

using runtime::Value;
using wren::system::System;

namespace {

Value parse(std::vector<std::string> arguments, Value attributes = Value::object()) {
    System::__parseArguments(attributes, arguments);
    return attributes;
}

}  // namespace

TEST(ParseArguments, EveryKeyWritesItsFieldWithItsConversion) {
    struct Case {
        const char* argument;
        bool inContext;
        const char* field;
        Value expected;
    };
    const Case cases[] = {
        {"--window-allow-high-dpi=true", false, "allowHighDPI", true},
        {"--window-always-on-top=true", false, "alwaysOnTop", true},
        {"--window-antialiasing=4", true, "antialiasing", 4},
        {"--window-background=0xFF0000", true, "background", 16711680},
        {"--window-borderless=true", false, "borderless", true},
        {"--window-colorDepth=32", true, "colorDepth", 32},
        {"--window-depth=false", true, "depth", false},
        {"--window-depth-buffer=true", true, "depth", true},
        {"--window-fullscreen=true", false, "fullscreen", true},
        {"--window-hardware=false", true, "hardware", false},
        {"--window-height='600'", false, "height", 600},
        {"--window-hidden=true", false, "hidden", true},
        {"--window-maximized=true", false, "maximized", true},
        {"--window-minimized=true", false, "minimized", true},
        {"--window-render-type=cairo", true, "type", "cairo"},
        {"--window-renderer=opengl", true, "type", "opengl"},
        {"--window-render-version=2", true, "version", "2"},
        {"--window-renderer-version=3", true, "version", "3"},
        {"--window-resizable=true", false, "resizable", true},
        {"--window-stencil=true", true, "stencil", true},
        {"--window-stencil-buffer=false", true, "stencil", false},
        {"--window-vsync=true", true, "vsync", true},
        {"--window-width=800", false, "width", 800},
        {"--window-x=-20", false, "x", -20},
        {"--window-y=+0x10", false, "y", 16},
    };
    for (const Case& c : cases) {
        Value attributes = parse({c.argument});
        Value record = c.inContext ? attributes.field("context") : attributes;
        Value got = record.field(c.field);
        EXPECT_EQ(got.type(), c.expected.type()) << c.argument;
        EXPECT_EQ(got, c.expected) << c.argument;
    }
}

TEST(ParseArguments, FlagAndIntegerRules) {
    struct Case {
        const char* value;
        Value flag;
        Value integer;
    };
    const Case cases[] = {
        {"true", true, Value()},
        {"TRUE", false, Value()},
        {"True", false, Value()},
        {"1", false, 1},
        {"yes", false, Value()},
        {"", false, Value()},
        {"12abc", false, 12},
        {"abc", false, Value()},
        {"  42", false, 42},
        {"-7", false, -7},
        {"0x1f", false, 31},
        {"-0X10", false, -16},
        {"0x", false, Value()},
        {"\"5\"", false, 5},
        {"'9\"", false, 9},
        {"'", false, Value()},
    };
    for (const Case& c : cases) {
        Value attributes = parse({std::string("--window-fullscreen=") + c.value, std::string("--window-x=") + c.value});
        EXPECT_EQ(attributes.field("fullscreen"), c.flag) << c.value;
        // A value without digits leaves the setting as it was.
        EXPECT_EQ(attributes.hasField("x"), !c.integer.isNull()) << c.value;
        EXPECT_EQ(attributes.field("x").type(), c.integer.type()) << c.value;
        EXPECT_EQ(attributes.field("x"), c.integer) << c.value;
    }
    // The background alone reads "" and "null" as no colour.
    for (const char* value : {"", "null"}) {
        Value attributes = parse({std::string("--window-background=") + value});
        EXPECT_TRUE(attributes.field("context").hasField("background"));
        EXPECT_TRUE(attributes.field("context").field("background").isNull()) << value;
    }
}

// A value that makes no sense keeps the setting it would have replaced, and an option that is
// not one is ignored; each says so in one line on standard error, naming the option.
TEST(ParseArguments, NonsenseIsRefusedWithALineNamingTheOption) {
    struct Case {
        const char* argument;
        const char* field;
        const char* line;  // empty: accepted without a word
    };
    const Case cases[] = {
        {"--window-width=abc", "width", "--window-width=abc is not a positive number, keeping 1280"},
        {"--window-width=0", "width", "--window-width=0 is not a positive number, keeping 1280"},
        {"--window-height=-5", "height", "--window-height=-5 is not a positive number, keeping 720"},
        {"--window-colorDepth=0x", "colorDepth", "--window-colorDepth=0x is not a positive number, keeping 32"},
        {"--window-x=left", "x", "--window-x=left is not a number, keeping the default"},
        {"--window-background=red", "background", "--window-background=red is not a number, keeping 0"},
        {"--window-title=Other", nullptr, "Unknown option --window-title, ignored"},
        {"--window-Width=9", "width", "Unknown option --window-Width, ignored"},
        {"--window-fullscreen", "fullscreen", "Option --window-fullscreen has no value, ignored"},
        {"--window-width=12abc", "width", ""},
        {"--window-x=-20", "x", ""},
        {"--window-background=", "background", ""},
        {"mode=fast", nullptr, ""},
        {"-v", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        Value attributes = Value::object();
        Value context = Value::object();
        attributes.setField("width", 1280);
        attributes.setField("height", 720);
        attributes.setField("fullscreen", false);
        context.setField("colorDepth", 32);
        context.setField("background", 0);
        attributes.setField("context", context);
        const Value before = runtime::json::parse(runtime::json::stringify(attributes));
        testing::internal::CaptureStderr();
        parse({c.argument}, attributes);
        const std::string said = testing::internal::GetCapturedStderr();
        if (*c.line) {
            EXPECT_EQ(said, std::string("[wren.system.System] WARNING: ") + c.line + "\n");
            EXPECT_EQ(runtime::json::stringify(attributes.field("context")), runtime::json::stringify(before.field("context")));
            for (const char* field : {"width", "height", "fullscreen", "x", "title", "Width"})
                EXPECT_EQ(attributes.field(field), before.field(field)) << field;
        } else {
            EXPECT_EQ(said, "");
        }
    }
    // Refusing one option does not stop the others.
    testing::internal::CaptureStderr();
    Value attributes = parse({"--window-width=abc", "--window-bogus=1", "--window-height=600"});
    EXPECT_EQ(attributes.field("height"), Value(600));
    EXPECT_FALSE(attributes.hasField("width"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
}

TEST(ParseArguments, OtherArgumentsBecomeParametersAndUnknownKeysAreIgnored) {
    Value attributes = parse({"-v", "=x", "mode=fast", "--window-title=Other", "--window-Width=9", "mode=slow",
                              "-level='3'"});
    Value parameters = attributes.field("parameters");
    EXPECT_EQ(parameters.field("mode"), Value("slow"));
    EXPECT_EQ(parameters.field("-level"), Value("3"));
    EXPECT_FALSE(attributes.hasField("title"));
    EXPECT_FALSE(attributes.hasField("Width"));
    EXPECT_FALSE(attributes.hasField("width"));
    EXPECT_TRUE(attributes.field("context").isAnonymous());

    // A parameter the record already holds is kept.
    Value given = Value::object();
    Value existing = Value::object();
    existing.setField("mode", Value("compiled"));
    given.setField("parameters", existing);
    parse({"mode=fast"}, given);
    EXPECT_EQ(given.field("parameters").field("mode"), Value("compiled"));
}

TEST(ParseArguments, WithoutOptionsTheRecordIsUntouched) {
    for (std::vector<std::string> arguments : {std::vector<std::string>{}, std::vector<std::string>{"-v", "-verbose"}}) {
        Value attributes = Value::object();
        attributes.setField("parameters", Value());
        parse(arguments, attributes);
        EXPECT_TRUE(attributes.field("parameters").isNull());
        EXPECT_FALSE(attributes.hasField("context"));
    }
}

TEST(ParseArguments, OptionsApplyInCommandLineOrderTheLastOneWinning) {
    struct Case {
        std::vector<std::string> arguments;
        const char* field;
        Value expected;
    };
    const Case cases[] = {
        {{"--window-depth=false", "--window-depth-buffer=true"}, "depth", true},
        {{"--window-depth-buffer=true", "--window-depth=false"}, "depth", false},
        {{"--window-renderer=cairo", "--window-render-type=opengl"}, "type", "opengl"},
        {{"--window-render-type=opengl", "--window-renderer=cairo"}, "type", "cairo"},
        // A repeated option counts where it was given last.
        {{"--window-stencil=true", "--window-stencil-buffer=false", "--window-stencil=true"}, "stencil", true},
    };
    for (const Case& c : cases) {
        Value attributes = parse(c.arguments);
        EXPECT_EQ(attributes.field("context").field(c.field), c.expected) << c.arguments.front();
    }
}
