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
        {"--window-y=+16", false, "y", 16},
    };
    for (const Case& c : cases) {
        Value attributes = parse({c.argument});
        Value record = c.inContext ? attributes.field("context") : attributes;
        Value got = record.field(c.field);
        EXPECT_EQ(got.type(), c.expected.type()) << c.argument;
        EXPECT_EQ(got, c.expected) << c.argument;
    }
}

// Every numeric key takes a whole decimal number in its range and nothing else: each form below
// is either read as the number it plainly is or refused, keeping the setting, with one line.
TEST(ParseArguments, NumbersAreWholeDecimalsInRangeOrRefused) {
    enum Kind { SIZE, COUNT, POSITION };
    struct Key {
        const char* key;
        const char* field;
        bool inContext;
        Kind kind;
        const char* expected;  // what a refusal says the value should have been
    };
    const Key keys[] = {
        {"width", "width", false, SIZE, "a whole number from 1 to 2147483647"},
        {"height", "height", false, SIZE, "a whole number from 1 to 2147483647"},
        {"colorDepth", "colorDepth", true, SIZE, "a whole number from 1 to 2147483647"},
        {"antialiasing", "antialiasing", true, COUNT, "a whole number from 0 to 2147483647"},
        {"x", "x", false, POSITION, "a whole number from -2147483648 to 2147483647"},
        {"y", "y", false, POSITION, "a whole number from -2147483648 to 2147483647"},
    };
    struct Case {
        const char* value;
        // What each kind of key reads, or null for a refusal: size, count (antialiasing), position.
        Value asSize, asCount, asPosition;
    };
    const Case cases[] = {
        {"800", 800, 800, 800},
        {"'800'", 800, 800, 800},
        {"+800", 800, 800, 800},
        {"0800", 800, 800, 800},
        {"2147483647", 2147483647, 2147483647, 2147483647},
        {"0", Value(), 0, 0},
        {"-0", Value(), 0, 0},
        {"-20", Value(), Value(), -20},
        {"-2147483648", Value(), Value(), static_cast<int32_t>(-2147483648LL)},
        {"2147483648", Value(), Value(), Value()},
        {"-2147483649", Value(), Value(), Value()},
        {"4294967297", Value(), Value(), Value()},
        {"99999999999999999999999", Value(), Value(), Value()},
        {"1e3", Value(), Value(), Value()},
        {"1E3", Value(), Value(), Value()},
        {"0x10", Value(), Value(), Value()},
        {"0X10", Value(), Value(), Value()},
        {"0b101", Value(), Value(), Value()},
        {"12.0", Value(), Value(), Value()},
        {"12abc", Value(), Value(), Value()},
        {"12 ", Value(), Value(), Value()},
        {" 12", Value(), Value(), Value()},
        {"abc", Value(), Value(), Value()},
        {"", Value(), Value(), Value()},
        {"+", Value(), Value(), Value()},
        {"-", Value(), Value(), Value()},
        {"--5", Value(), Value(), Value()},
        {"'", Value(), Value(), Value()},
    };
    for (const Key& key : keys) {
        for (const Case& c : cases) {
            const std::string argument = std::string("--window-") + key.key + "=" + c.value;
            SCOPED_TRACE(argument);
            const Value& expected = key.kind == SIZE ? c.asSize : key.kind == COUNT ? c.asCount : c.asPosition;
            Value attributes = Value::object();
            Value context = Value::object();
            attributes.setField("context", context);
            (key.inContext ? context : attributes).setField(key.field, 7);
            testing::internal::CaptureStderr();
            parse({argument}, attributes);
            const std::string said = testing::internal::GetCapturedStderr();
            const Value got = (key.inContext ? context : attributes).field(key.field);
            if (expected.isNull()) {
                EXPECT_EQ(got, Value(7));
                std::string value = c.value;
                if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') value = value.substr(1, value.size() - 2);
                EXPECT_EQ(said, std::string("[wren.system.System] WARNING: --window-") + key.key + "=" + value + " is not " +
                                    key.expected + ", keeping 7\n");
            } else {
                EXPECT_EQ(got.type(), expected.type());
                EXPECT_EQ(got, expected);
                EXPECT_EQ(said, "");
            }
        }
    }
}

// A colour is a number of at most three bytes, in decimal or after "0x"; "" and "null" are none.
TEST(ParseArguments, TheBackgroundIsAColourOrNothing) {
    struct Case {
        const char* value;
        Value expected;  // 7 (the setting kept) when refused
        bool refused;
    };
    const Case cases[] = {
        {"0xFF0000", 16711680, false}, {"0XffFFff", 0xFFFFFF, false}, {"0x00FF0000", 16711680, false},
        {"255", 255, false},           {"0", 0, false},                {"", Value(), false},
        {"null", Value(), false},      {"0x1000000", 7, true},         {"16777216", 7, true},
        {"-1", 7, true},               {"-0x10", 7, true},             {"0x", 7, true},
        {"0xFG", 7, true},             {"red", 7, true},               {"1e3", 7, true},
        {"#FF0000", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Value attributes = Value::object();
        Value context = Value::object();
        context.setField("background", 7);
        attributes.setField("context", context);
        testing::internal::CaptureStderr();
        parse({std::string("--window-background=") + c.value}, attributes);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(context.hasField("background"));
        EXPECT_EQ(context.field("background").type(), c.expected.type());
        EXPECT_EQ(context.field("background"), c.expected);
        EXPECT_EQ(said, c.refused ? std::string("[wren.system.System] WARNING: --window-background=") + c.value +
                                        " is not a colour from 0 to 0xFFFFFF, or null, keeping 7\n"
                                  : std::string());
    }
}

// A flag is true for "true" alone, as before; a value that is neither "true" nor "false" is said
// to be read as false.
TEST(ParseArguments, FlagsAreTrueOnlyForTrueAndOtherWordsAreNamed) {
    for (const char* value : {"true", "false", "TRUE", "True", "1", "yes", "", "'true'"}) {
        SCOPED_TRACE(value);
        testing::internal::CaptureStderr();
        Value attributes = parse({std::string("--window-fullscreen=") + value});
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string plain = value == std::string("'true'") ? "true" : value;
        EXPECT_EQ(attributes.field("fullscreen"), Value(plain == "true"));
        EXPECT_EQ(said, plain == "true" || plain == "false"
                            ? std::string()
                            : "[wren.system.System] WARNING: --window-fullscreen=" + plain +
                                  " is not true or false, read as false\n");
    }
}

// A value that makes no sense keeps the setting it would have replaced, and an option that is
// not one is ignored; each says so in one line on standard error, naming the option. Options the
// program does not know are named too, bare words and option-like parameters among them.
TEST(ParseArguments, NonsenseIsRefusedWithALineNamingTheOption) {
    struct Case {
        const char* argument;
        const char* field;
        const char* line;  // empty: accepted without a word
    };
    const Case cases[] = {
        {"--window-width=abc", "width", "--window-width=abc is not a whole number from 1 to 2147483647, keeping 1280"},
        {"--window-width=0", "width", "--window-width=0 is not a whole number from 1 to 2147483647, keeping 1280"},
        {"--window-height=-5", "height", "--window-height=-5 is not a whole number from 1 to 2147483647, keeping 720"},
        {"--window-colorDepth=0x", "colorDepth", "--window-colorDepth=0x is not a whole number from 1 to 2147483647, keeping 32"},
        {"--window-x=left", "x", "--window-x=left is not a whole number from -2147483648 to 2147483647, keeping the default"},
        {"--window-background=red", "background", "--window-background=red is not a colour from 0 to 0xFFFFFF, or null, keeping 0"},
        {"--window-width=12abc", "width", "--window-width=12abc is not a whole number from 1 to 2147483647, keeping 1280"},
        {"--window-title=Other", nullptr, "Unknown option --window-title, ignored"},
        {"--window-Width=9", "width", "Unknown option --window-Width, ignored"},
        {"--window-fullscreen", "fullscreen", "Option --window-fullscreen has no value, ignored"},
        {"--bogus", nullptr, "Unknown option --bogus, ignored"},
        {"-x", nullptr, "Unknown option -x, ignored"},
        {"foo", nullptr, "Unknown option foo, ignored"},
        {"=x", nullptr, "Unknown option =x, ignored"},
        {"--bogus=1", nullptr, "Unknown option --bogus, ignored"},
        {"foo=bar", nullptr, "Unknown option foo, ignored"},
        {"mode=fast", nullptr, "Unknown option mode, ignored"},
        {"--window-renderer=bogus", "type", "--window-renderer=bogus is not cairo, opengl, opengles or webgl, keeping the default"},
        {"--window-render-type=OpenGL", "type", "--window-render-type=OpenGL is not cairo, opengl, opengles or webgl, keeping the default"},
        {"--window-width=\x1b[2J", "width", "--window-width=\\u001B[2J is not a whole number from 1 to 2147483647, keeping 1280"},
        {"--window-x=-20", "x", ""},
        {"--window-background=", "background", ""},
        {"-v", nullptr, ""},
        {"-verbose", nullptr, ""},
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
