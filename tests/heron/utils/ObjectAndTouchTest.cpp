// Dynamic reads that find a container's children first, dynamic equality, and the pooled touch
// records.
#include <gtest/gtest.h>

#include <cmath>

#include "heron/display/InteractiveObject.h"
#include "heron/display/Sprite.h"
#include "heron/utils/_Object/Object_Impl_.h"
#include "heron/utils/_internal/TouchData.h"
#include "wren/ui/Touch.h"

using heron::utils::_Object::Object_Impl_;
using runtime::Value;

TEST(DynamicObject, ChildrenHideFieldsOfTheSameNameAndNullsReadNull) {
    auto container = runtime::make<heron::display::Sprite>();
    container->set_alpha(0.5);
    EXPECT_EQ(Object_Impl_::__get(Value(container), std::string("alpha")).toFloat(), 0.5);
    EXPECT_TRUE(Object_Impl_::__get(Value(container), std::string("nothing")).isNull());

    auto first = runtime::make<heron::display::Sprite>();
    first->set_name(std::string("alpha"));
    auto second = runtime::make<heron::display::Sprite>();
    second->set_name(std::string("alpha"));
    container->addChild(first.get());
    container->addChild(second.get());
    EXPECT_EQ(Object_Impl_::__get(Value(container), std::string("alpha")).asObject().get(), first.get());

    auto record = Value::object();
    record.setField("color", Value(7));
    EXPECT_EQ(Object_Impl_::__get(record, std::string("color")).toInt32(), 7);
    EXPECT_TRUE(Object_Impl_::__get(Value(), std::string("x")).isNull());
    EXPECT_TRUE(Object_Impl_::__get(record, std::nullopt).isNull());
}

TEST(DynamicObject, EqualityComparesNumbersByValueAndObjectsByIdentity) {
    auto a = runtime::make<heron::display::Sprite>();
    auto b = runtime::make<heron::display::Sprite>();
    struct Case {
        Value x, y;
        bool equal;
    } cases[] = {
        {Value(1), Value(1.0), true},   {Value(true), Value(1), true}, {Value("1"), Value(1), false},
        {Value(), Value(), true},        {Value(), Value(0), false},    {Value(a), Value(a), true},
        {Value(a), Value(b), false},     {Value("ab"), Value("ab"), true}, {Value(std::nan("")), Value(std::nan("")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x.toString() + " == " + c.y.toString());
        EXPECT_EQ(Object_Impl_::__eq(c.x, c.y), c.equal);
    }
}

TEST(TouchRecords, PooledRecordsComeBackEmptyWithTheSameStack) {
    using heron::utils::_internal::TouchData;
    auto data = TouchData::__pool->get();
    data->touch = runtime::make<wren::ui::Touch>();
    data->touchDownTarget = runtime::make<heron::display::InteractiveObject>();
    data->rollOutStack.push_back(data->touchDownTarget);
    const auto* stack = &data->rollOutStack;
    TouchData::__pool->release(data);
    auto again = TouchData::__pool->get();
    EXPECT_FALSE(again->touch || again->touchDownTarget || again->touchOverTarget);
    EXPECT_TRUE(again->rollOutStack.empty());
    if (again == data) {
        EXPECT_EQ(&again->rollOutStack, stack);
    }
    TouchData::__pool->release(again);
}
