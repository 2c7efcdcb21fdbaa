// A nullable value reached into while it holds nothing, and an object argument that must be there
// but is null, are the runtime's catchable "Null Object Reference" (never a read of storage that
// holds no value); a nullable that holds a value, or is only tested, reads as the optional it is.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/ValueConversions.h"

using runtime::Nullable;

namespace nullable_test {

// Runs `reach` and returns the message of the runtime's error it threw, or "" if it threw none.
std::string errorOf(const std::function<void()>& reach) {
    try {
        reach();
    } catch (const runtime::Exception& e) {
        return e.message();
    }
    return "";
}

TEST(Nullable, ReachingIntoNothingIsTheNullReferenceError) {
    struct Case {
        const char* what;
        std::function<void()> reach;
    };
    Nullable<std::string> text;
    const Nullable<std::string> constText;
    Nullable<std::vector<int>> numbers;
    Nullable<std::map<int, int>> table = std::map<int, int>{{1, 2}};
    table = std::nullopt;  // written null, as a caller by name does
    const std::vector<Case> cases = {
        {"operator*", [&] { (void)*text; }},
        {"operator->", [&] { (void)text->size(); }},
        {"value()", [&] { (void)text.value(); }},
        {"const operator*", [&] { (void)*constText; }},
        {"const operator->", [&] { (void)constText->size(); }},
        {"const value()", [&] { (void)constText.value(); }},
        {"operator* of a temporary", [] { (void)std::string(*Nullable<std::string>()); }},
        {"an array's element", [&] { (void)(*numbers)[0]; }},
        {"a map written null", [&] { (void)table->find(1); }},
        {"an object that must be there",
         [] { (void)runtime::fromArgument<runtime::Ref<runtime::Object>>(runtime::Value(), false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.reach), "Null Object Reference");
    }
}

TEST(Nullable, AValueOrItsAbsenceReadsAsTheOptional) {
    Nullable<std::string> text;
    EXPECT_FALSE(text.has_value());
    EXPECT_EQ(text.value_or("none"), "none");
    EXPECT_TRUE(text == std::optional<std::string>());

    text = "auto";
    EXPECT_EQ(*text, "auto");
    EXPECT_EQ(text->size(), 4u);
    text->append("!");
    EXPECT_EQ(text.value(), "auto!");
    EXPECT_EQ(std::move(text).operator*(), "auto!");

    const Nullable<std::string> copy = std::optional<std::string>("x");
    EXPECT_TRUE(copy == Nullable<std::string>("x"));
    EXPECT_FALSE(copy == Nullable<std::string>());
    EXPECT_TRUE(copy == std::optional<std::string>("x"));

    // A present object passes the argument conversion as itself.
    const auto object = runtime::make<runtime::Object>();
    EXPECT_EQ(runtime::fromArgument<runtime::Ref<runtime::Object>>(runtime::Value(object), false).get(), object.get());
}

}  // namespace nullable_test
