#include <gtest/gtest.h>

#include <vector>

#include "DisplayListFixture.h"
#include "heron/Lib.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/LoaderInfo.h"
#include "heron/display/Stage.h"
#include "heron/errors/TypeError.h"
#include "heron/filters/BitmapFilter.h"

using heron::display::DisplayObject;
using heron::display::Sprite;
using heron::display::Stage;
using heron::filters::BitmapFilter;
using heron::geom::Rectangle;
using runtime::make;
using runtime::Ref;

namespace {

using Appearance = testsupport::DisplayListFixture;

std::vector<Ref<BitmapFilter>> oneFilter() { return {make<BitmapFilter>()}; }

TEST_F(Appearance, AlphaClampsAndMarksUnlessCached) {
    auto object = make<DisplayObject>();
    EXPECT_EQ(object->set_alpha(1.5), 1);
    EXPECT_FALSE(object->__renderDirty);  // unchanged: 1 already
    EXPECT_EQ(object->set_alpha(-0.5), 0);
    EXPECT_TRUE(object->__renderDirty);

    auto filtered = make<DisplayObject>();
    filtered->set_filters(oneFilter());
    filtered->__renderDirty = false;
    EXPECT_TRUE(filtered->get_cacheAsBitmap());
    filtered->set_alpha(0.5);
    EXPECT_EQ(filtered->get_alpha(), 0.5);
    EXPECT_FALSE(filtered->__renderDirty);
}

TEST_F(Appearance, VisibleAndFiltersMarkOnlyOnChange) {
    auto object = make<DisplayObject>();
    object->set_visible(true);
    EXPECT_FALSE(object->__renderDirty);

    object->set_filters(std::vector<Ref<BitmapFilter>>{});
    EXPECT_FALSE(object->__renderDirty);
    auto original = make<BitmapFilter>();
    object->set_filters(std::vector<Ref<BitmapFilter>>{original});
    EXPECT_TRUE(object->__renderDirty);
    ASSERT_TRUE(object->__filters);
    EXPECT_NE((*object->__filters)[0], original);  // its own clone
    EXPECT_TRUE((*object->__filters)[0]->__renderDirty);
    object->__renderDirty = false;
    object->set_filters(std::vector<Ref<BitmapFilter>>{});
    EXPECT_FALSE(object->__filters);
    EXPECT_TRUE(object->__renderDirty);
}

TEST_F(Appearance, MaskLinksAndUnlinksBothObjects) {
    auto target = make<Sprite>();
    auto mask = make<DisplayObject>();
    target->set_mask(mask.get());
    EXPECT_TRUE(mask->__isMask);
    EXPECT_EQ(mask->__maskTarget, target.get());
    EXPECT_TRUE(target->__transformDirty);
    EXPECT_TRUE(target->__renderDirty);

    target->__update(false, true);
    target->__renderDirty = false;
    target->set_mask(mask.get());
    EXPECT_FALSE(target->__transformDirty);  // same mask: nothing

    target->set_mask(nullptr);
    EXPECT_FALSE(mask->__isMask);
    EXPECT_EQ(mask->__maskTarget, nullptr);
    EXPECT_TRUE(mask->__transformDirty);
    EXPECT_TRUE(target->__transformDirty);
}

TEST_F(Appearance, ScrollRectIsCopiedBothWays) {
    auto object = make<DisplayObject>();
    auto rect = make<Rectangle>(1, 2, 3, 4);
    object->set_scrollRect(rect.get());
    rect->x = 99;
    auto first = object->get_scrollRect();
    auto second = object->get_scrollRect();
    EXPECT_EQ(first->x, 1);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->equals(second.get()));

    object->__update(false, false);
    Rectangle equal(1, 2, 3, 4);
    object->set_scrollRect(&equal);
    EXPECT_FALSE(object->__transformDirty);
    object->set_scrollRect(nullptr);
    EXPECT_TRUE(object->__transformDirty);
    EXPECT_EQ(object->get_scrollRect(), nullptr);
}

TEST_F(Appearance, TransformAssignment) {
    auto object = make<DisplayObject>();
    try {
        object->set_transform(nullptr);
        FAIL() << "no throw";
    } catch (const heron::errors::TypeError& e) {
        EXPECT_EQ(e.toString(), "Parameter transform must be non-null.");
    }
    EXPECT_EQ(object->__objectTransform, nullptr);

    auto source = make<DisplayObject>();
    source->set_x(12);
    source->set_rotation(90);
    source->get_transform()->__colorTransform->alphaMultiplier = 0.5;
    auto own = object->set_transform(source->get_transform());
    EXPECT_EQ(own, object->get_transform());
    EXPECT_EQ(object->get_x(), 12);
    EXPECT_NEAR(object->get_rotation(), 90, 1e-12);
    EXPECT_EQ(own->__colorTransform->alphaMultiplier, 0.5);

    // With the object cached, a change in alpha multiplier alone is not taken.
    auto cached = make<DisplayObject>();
    cached->__cacheAsBitmap = true;
    cached->set_transform(source->get_transform());
    EXPECT_EQ(cached->get_transform()->__colorTransform->alphaMultiplier, 1);
    source->get_transform()->__colorTransform->redOffset = 3;
    cached->set_transform(source->get_transform());
    EXPECT_EQ(cached->get_transform()->__colorTransform->alphaMultiplier, 0.5);
}

TEST_F(Appearance, LoaderInfoIsTheRootClipsWhileOnAStage) {
    auto root = heron::Lib::get_current();
    root->__loaderInfo = heron::display::LoaderInfo::create(nullptr);
    auto stage = make<Stage>();
    auto object = make<DisplayObject>();
    EXPECT_EQ(object->get_loaderInfo(), nullptr);
    stage->addChild(object.get());
    EXPECT_EQ(object->get_loaderInfo(), root->__loaderInfo.get());
}

}  // namespace
