#include <gtest/gtest.h>

#include "finch/FinState.h"
#include "finch/FinSubState.h"
#include "finch/util/typeLimit/_NextState/InitialState_Impl_.h"
#include "finch/util/typeLimit/_NextState/NextState_Impl_.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::FinState;
using finch::util::typeLimit::_NextState::InitialState_Impl_;
using finch::util::typeLimit::_NextState::NextState_Impl_;
using runtime::Ref;
using runtime::Value;

const runtime::ClassInfo* stateClass() { return &FinState::classInfo(); }

TEST(NextStateTest, CreateInstanceOfEachForm) {
    auto state = runtime::make<FinState>();
    EXPECT_EQ(NextState_Impl_::createInstance(Value(state)), state);

    Ref<FinState> a = NextState_Impl_::createInstance(Value(stateClass()));
    Ref<FinState> b = NextState_Impl_::createInstance(Value(stateClass()));
    ASSERT_TRUE(a);
    EXPECT_NE(a, b);

    Value maker(runtime::DynamicFunction([state](runtime::Args) { return Value(state); }));
    EXPECT_EQ(NextState_Impl_::createInstance(maker), state);
    Value notAState(runtime::DynamicFunction([](runtime::Args) { return Value(5); }));
    EXPECT_EQ(NextState_Impl_::createInstance(notAState), nullptr);
    EXPECT_THROW((void)NextState_Impl_::createInstance(Value()), runtime::Exception);
}

TEST(NextStateTest, ConstructorsMakeFreshStates) {
    auto state = runtime::make<FinState>();
    Value ctor = NextState_Impl_::getConstructor(Value(state));
    ASSERT_TRUE(ctor.isFunction());
    Ref<FinState> first = ctor.call().as<FinState>();
    Ref<FinState> second = ctor.call().as<FinState>();
    ASSERT_TRUE(first);
    EXPECT_NE(first, state);
    EXPECT_NE(first, second);
    EXPECT_EQ(NextState_Impl_::getConstructor(Value(stateClass())), Value(stateClass()));

    Value fromClass = InitialState_Impl_::toNextState(Value(stateClass()));
    ASSERT_TRUE(fromClass.isFunction());
    EXPECT_NE(fromClass.call().as<FinState>(), fromClass.call().as<FinState>());
    EXPECT_EQ(InitialState_Impl_::toNextState(ctor), ctor);
    EXPECT_TRUE(InitialState_Impl_::fromType(Value(5)).isNull());
}

TEST(NextStateTest, ByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.util.typeLimit._NextState.NextState_Impl_");
    ASSERT_NE(info, nullptr);
    const Value args[] = {Value(stateClass())};
    EXPECT_TRUE(info->getStatic("createInstance").call(args).as<FinState>());
    EXPECT_EQ(info->getStatic("fromMaker").call(args), args[0]);
    ASSERT_NE(runtime::ClassInfo::forName("finch.util.typeLimit._NextState.InitialState_Impl_"), nullptr);
}

}  // namespace
