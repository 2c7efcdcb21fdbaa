#include <gtest/gtest.h>

#include "runtime/NativeEntry.h"

namespace {

int32_t addTwo(int32_t a, int32_t b) { return a + b; }
runtime::Value echo(const runtime::Value& v, const std::string& s) { return runtime::Value(v.toString() + s); }

NATIVE_ENTRY(test_native_add, "iii", addTwo);
NATIVE_ENTRY(test_native_echo, "oso", echo);

}  // namespace

TEST(NativeEntry, RegisteredEntriesAreFoundAndCallable) {
    const auto* add = runtime::native::findEntry("test_native_add");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->signature, "iii");
    auto fn = reinterpret_cast<runtime::native::FunctionType<"iii">>(add->function);
    EXPECT_EQ(fn(2, 3), 5);

    const auto* e = runtime::native::findEntry("test_native_echo");
    ASSERT_NE(e, nullptr);
    auto echoFn = reinterpret_cast<runtime::native::FunctionType<"oso">>(e->function);
    EXPECT_EQ(echoFn(runtime::Value(7), "!").asString(), "7!");

    EXPECT_EQ(runtime::native::findEntry("test_native_missing"), nullptr);
}
