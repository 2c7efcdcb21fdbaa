// Filter records: defaults, clones that copy nothing, and the no-op application.
#include <gtest/gtest.h>

#include "heron/display/BitmapData.h"
#include "heron/display/DisplayObjectRenderer.h"
#include "heron/display/Shader.h"
#include "heron/display/Sprite.h"
#include "heron/filters/BitmapFilter.h"
#include "runtime/ClassInfo.h"

using heron::filters::BitmapFilter;

TEST(BitmapFilter, ClonesHaveTheDefaultsAndEachObjectGetsItsOwn) {
    auto filter = runtime::make<BitmapFilter>();
    BitmapFilter::classInfo().setField(*filter, "__leftExtension", runtime::Value(4));
    filter->__preserveObject = true;
    filter->__smooth = false;
    auto clone = filter->clone();
    EXPECT_EQ(clone->__leftExtension, 0);
    EXPECT_TRUE(clone->__needSecondBitmapData);
    EXPECT_FALSE(clone->__preserveObject);
    EXPECT_TRUE(clone->__smooth);
    EXPECT_EQ(clone->__shaderBlendMode, 10);
    EXPECT_EQ(clone->__numShaderPasses, 0);

    auto source = runtime::make<heron::display::BitmapData>(4, 4);
    EXPECT_EQ(filter->__applyFilter(runtime::make<heron::display::BitmapData>(4, 4), source, nullptr, nullptr), source);
    EXPECT_EQ(filter->__initShader(nullptr, 0, nullptr), nullptr);

    auto one = runtime::make<heron::display::Sprite>();
    auto two = runtime::make<heron::display::Sprite>();
    one->set_filters(std::vector<runtime::Ref<BitmapFilter>>{filter});
    two->set_filters(std::vector<runtime::Ref<BitmapFilter>>{filter});
    ASSERT_TRUE(one->__filters && two->__filters);
    EXPECT_NE((*one->__filters)[0], filter);
    EXPECT_NE((*one->__filters)[0], (*two->__filters)[0]);
    EXPECT_TRUE((*one->__filters)[0]->__renderDirty);
}
