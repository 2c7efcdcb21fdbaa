// The script language's token and constant enumerations, created by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minscript/ScriptEnum.h"
#include "runtime/Exception.h"

using minscript::ScriptEnum;
using runtime::Value;

namespace {

std::string failure(const ScriptEnum& e, const char* name, const std::vector<Value>* args) {
    try {
        (void)e.createByName(name, args);
    } catch (const runtime::Exception& error) {
        return error.message();
    }
    return "no failure";
}

TEST(ScriptEnums, ConstructorListsAndCounts) {
    const ScriptEnum& token = ScriptEnum::token();
    EXPECT_EQ(token.constructorNames(),
              (std::vector<std::string>{"TEof", "TConst", "TId", "TOp", "TPOpen", "TPClose", "TBrOpen", "TBrClose", "TDot",
                                        "TQuestionDot", "TComma", "TSemicolon", "TBkOpen", "TBkClose", "TQuestion",
                                        "TDoubleDot", "TMeta", "TPrepro"}));
    EXPECT_EQ(ScriptEnum::constant().constructorNames(), (std::vector<std::string>{"CInt", "CFloat", "CString"}));
    EXPECT_EQ(runtime::EnumInfo::forName("minscript.Token"), &token.info());
    EXPECT_EQ(runtime::EnumInfo::forName("minscript.Const"), &ScriptEnum::constant().info());
    struct Case {
        const char* name;
        int32_t count;
    };
    for (const Case& c : {Case{"TEof", 0}, Case{"TConst", 1}, Case{"TPrepro", 1}, Case{"TDoubleDot", 0}, Case{"__", 0},
                          Case{"TNothing", -1}, Case{"CInt", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(token.argCount(c.name), c.count);
    }
    EXPECT_TRUE(token.lookup("TNothing").isNull());
    EXPECT_TRUE(token.lookup("__").isNull());
}

TEST(ScriptEnums, FailureTexts) {
    const std::vector<Value> one{Value("x")};
    const std::vector<Value> none;
    struct Case {
        const ScriptEnum* e;
        const char* name;
        const std::vector<Value>* args;
        const char* text;
    };
    const Case cases[] = {
        {&ScriptEnum::token(), "TEof", &one, "Invalid enum arg count for Token_obj.TEof: expected 0, got 1"},
        {&ScriptEnum::token(), "TId", nullptr, "Invalid enum arg count for Token_obj.TId: expected 1, got 0"},
        {&ScriptEnum::token(), "TId", &none, "Invalid enum arg count for Token_obj.TId: expected 1, got 0"},
        {&ScriptEnum::token(), "TNothing", nullptr, "Invalid enum arg count for Token_obj.TNothing: expected -1, got 0"},
        {&ScriptEnum::token(), "__", nullptr, "Invalid enum constructor for Token_obj: __"},
        {&ScriptEnum::constant(), "__", &none, "Invalid enum constructor for Const_obj: __"},
        {&ScriptEnum::constant(), "CNothing", &one, "Invalid enum arg count for Const_obj.CNothing: expected -1, got 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failure(*c.e, c.name, c.args), c.text);
    }
}

TEST(ScriptEnums, NullaryValuesAreSharedAndOthersNew) {
    const ScriptEnum& token = ScriptEnum::token();
    const std::vector<Value> none;
    const Value eof = token.createByName("TEof", nullptr);
    EXPECT_EQ(eof.asEnum(), token.createByName("TEof", &none).asEnum());
    EXPECT_EQ(eof.asEnum(), token.lookup("TEof").asEnum());
    EXPECT_EQ(token.describe(*token.createByName("TDot", nullptr).asEnum()), "Token.TDot");

    const std::vector<Value> letter{Value("a")};
    const Value first = token.createByName("TId", &letter);
    const Value second = token.createByName("TId", &letter);
    ASSERT_TRUE(first.isEnum());
    EXPECT_NE(first.asEnum(), second.asEnum());
    EXPECT_EQ(first.asEnum()->constructorName(), "TId");
    EXPECT_EQ(first.asEnum()->args, std::vector<Value>{Value("a")});
    EXPECT_EQ(token.describe(*first.asEnum()), "Token.TId");
}

TEST(ScriptEnums, ArgumentConversions) {
    const ScriptEnum& token = ScriptEnum::token();
    const ScriptEnum& constant = ScriptEnum::constant();
    const Value cint = constant.lookup("CInt").call(std::vector<Value>{Value(7.9)});
    struct Case {
        const ScriptEnum* e;
        const char* name;
        Value argument;
        Value stored;
    };
    const Case cases[] = {
        {&constant, "CInt", Value(7.9), Value(7)},
        {&constant, "CInt", Value(), Value(0)},
        {&constant, "CFloat", Value(2), Value(2.0)},
        {&constant, "CFloat", Value(), Value(0.0)},
        {&constant, "CString", Value("s"), Value("s")},
        {&token, "TOp", Value(3), Value("3")},
        {&token, "TMeta", Value("m"), Value("m")},
        {&token, "TConst", Value(5), Value()},
        {&token, "TConst", cint, cint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Value> args{c.argument};
        const Value made = c.e->createByName(c.name, &args);
        ASSERT_TRUE(made.isEnum());
        ASSERT_EQ(made.asEnum()->args.size(), 1u);
        EXPECT_EQ(made.asEnum()->args[0], c.stored);
    }
    const std::vector<Value> text{Value("hello")};
    EXPECT_EQ(constant.describe(*constant.createByName("CString", &text).asEnum()), "Const.CString");
}

}  // namespace

namespace {

// The runtime's own creation by name (reflection, saved data) takes the same texts and conversions.
TEST(ScriptEnums, CreatedThroughTheRuntime) {
    struct Case {
        const char* type;
        const char* name;
        std::vector<Value> args;
        const char* failure;
        Value stored;
    };
    const Case cases[] = {
        {"minscript.Token", "TEof", {Value("x")}, "Invalid enum arg count for Token_obj.TEof: expected 0, got 1", {}},
        {"minscript.Token", "__", {}, "Invalid enum constructor for Token_obj: __", {}},
        {"minscript.Const", "CNothing", {}, "Invalid enum arg count for Const_obj.CNothing: expected -1, got 0", {}},
        {"minscript.Token", "TId", {Value(5)}, nullptr, Value("5")},
        {"minscript.Token", "TConst", {Value(2.5)}, nullptr, Value()},
        {"minscript.Const", "CInt", {Value(-7.9)}, nullptr, Value(-7)},
        {"minscript.Const", "CInt", {Value(4294967297.0)}, nullptr, Value(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const runtime::EnumInfo* info = runtime::EnumInfo::forName(c.type);
        ASSERT_NE(info, nullptr);
        if (c.failure) {
            try {
                (void)info->create(c.name, c.args);
                ADD_FAILURE() << "no failure";
            } catch (const runtime::Exception& error) {
                EXPECT_EQ(error.message(), c.failure);
            }
            continue;
        }
        const Value made = info->create(c.name, c.args);
        ASSERT_TRUE(made.isEnum());
        ASSERT_EQ(made.asEnum()->args.size(), 1u);
        EXPECT_EQ(made.asEnum()->args[0], c.stored);
    }
    EXPECT_EQ(runtime::EnumInfo::forName("minscript.Token")->create("TDot").asEnum(),
              ScriptEnum::token().lookup("TDot").asEnum());
}

}  // namespace
