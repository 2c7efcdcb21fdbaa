#include <gtest/gtest.h>

#include <vector>

#include "finch/util/FinDestroyUtil.h"
#include "finch/util/IFinPooled.h"
#include "finch/util/LabelValuePair.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Sprite.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::util::FinDestroyUtil;
using runtime::Ref;
using runtime::Value;

struct Pooled : runtime::Object, finch::util::IFinPooled {
    void destroy() override { ++destroyed; }
    void put() override { ++puts; }
    int destroyed = 0;
    int puts = 0;
};

TEST(FinDestroyUtilTest, ReleasesNullSafelyAndEmptiesArrays) {
    Ref<Pooled> none;
    EXPECT_EQ(FinDestroyUtil::destroy(none), nullptr);
    auto a = runtime::make<Pooled>();
    auto b = runtime::make<Pooled>();
    Ref<Pooled> field = a;
    field = FinDestroyUtil::destroy(field);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(a->destroyed, 1);

    std::vector<Ref<Pooled>> items{a, nullptr, b};
    FinDestroyUtil::destroyArray(&items);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(a->destroyed, 2);
    EXPECT_EQ(b->destroyed, 1);

    items = {a, nullptr, b};
    FinDestroyUtil::putArray(&items);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(a->puts, 1);
    EXPECT_EQ(FinDestroyUtil::put(b), nullptr);
    EXPECT_EQ(b->puts, 2);
    EXPECT_EQ(FinDestroyUtil::destroyArray<Pooled>(nullptr), nullptr);
}

TEST(FinDestroyUtilTest, DisposesBitmapsOfAnotherSizeOnly) {
    struct Case {
        double width, height;
        bool kept;
    };
    for (const Case& c : {Case{32, 32, true}, Case{32, 16, false}, Case{32.5, 32, false}}) {
        SCOPED_TRACE(c.height);
        auto bitmap = runtime::make<heron::display::BitmapData>(32, 32);
        auto result = FinDestroyUtil::disposeIfNotEqual(bitmap, c.width, c.height);
        EXPECT_EQ(result == bitmap, c.kept);
        EXPECT_EQ(bitmap->width, c.kept ? 32 : 0) << "disposed";
    }
    EXPECT_EQ(FinDestroyUtil::disposeIfNotEqual(nullptr, 1, 1), nullptr);
    auto bitmap = runtime::make<heron::display::BitmapData>(4, 4);
    EXPECT_EQ(FinDestroyUtil::dispose(bitmap), nullptr);
    EXPECT_EQ(bitmap->width, 0);
}

TEST(FinDestroyUtilTest, RemovesOnlyAContainedChild) {
    auto parent = runtime::make<heron::display::Sprite>();
    auto child = runtime::make<heron::display::Sprite>();
    auto stranger = runtime::make<heron::display::Sprite>();
    parent->addChild(child.get());
    FinDestroyUtil::removeChild(parent.get(), stranger.get());
    FinDestroyUtil::removeChild(nullptr, child.get());
    EXPECT_EQ(parent->get_numChildren(), 1);
    FinDestroyUtil::removeChild(parent.get(), child.get());
    EXPECT_EQ(parent->get_numChildren(), 0);
}

TEST(FinDestroyUtilTest, ByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.util.FinDestroyUtil");
    ASSERT_NE(info, nullptr);
    auto a = runtime::make<Pooled>();
    Value array = Value::array({Value(a), Value(), Value(a)});
    const Value arg[] = {array};
    EXPECT_TRUE(info->getStatic("destroyArray").call(arg).isNull());
    EXPECT_EQ(a->destroyed, 2);
    EXPECT_TRUE(array.asArray()->items.empty());
    const Value one[] = {Value(a)};
    info->getStatic("put").call(one);
    EXPECT_EQ(a->puts, 1);
    const Value none[] = {Value()};
    EXPECT_TRUE(info->getStatic("destroy").call(none).isNull());
    auto bitmap = runtime::make<heron::display::BitmapData>(32, 32);
    const Value sized[] = {Value(bitmap), Value(32), Value(32)};
    EXPECT_EQ(info->getStatic("disposeIfNotEqual").call(sized), Value(bitmap));
}

TEST(LabelValuePairTest, PoolHandsBackDestroyedPairs) {
    auto& pool = finch::util::LabelValuePair::_pool;
    auto pair = pool->get();
    pair->label = "x";
    pair->value = Value(10);
    pool->put(pair);
    EXPECT_FALSE(pair->label.has_value());
    EXPECT_TRUE(pair->value.isNull());
    EXPECT_EQ(pool->get(), pair);

    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.util.LabelValuePair");
    ASSERT_NE(info, nullptr);
    Value byName(info->create());
    byName.setField("label", Value("visible"));
    EXPECT_EQ(byName.field("label"), Value("visible"));
    byName.field("destroy").call();
    EXPECT_TRUE(byName.field("label").isNull());
    EXPECT_EQ(info->getStatic("_pool").asObject(), Value(pool).asObject());
}

}  // namespace
