#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "DisplayListFixture.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/geom/Transform.h"

using heron::display::DisplayObject;
using heron::display::Sprite;
using heron::display::Stage;
using runtime::make;
using runtime::Ref;

namespace {

using DisplayObjectModel = testsupport::DisplayListFixture;

TEST_F(DisplayObjectModel, NamesCountEveryDisplayClassAndDefaultsRead) {
    DisplayObject::__instanceCount = 0;
    auto first = make<DisplayObject>();
    auto second = make<Sprite>();
    EXPECT_EQ(first->get_name(), "instance1");
    EXPECT_EQ(second->get_name(), "instance2");

    EXPECT_EQ(first->get_x(), 0);
    EXPECT_EQ(first->get_y(), 0);
    EXPECT_EQ(first->get_scaleX(), 1);
    EXPECT_EQ(first->get_scaleY(), 1);
    EXPECT_EQ(first->get_rotation(), 0);
    EXPECT_EQ(first->get_alpha(), 1);
    EXPECT_TRUE(first->get_visible());
    EXPECT_FALSE(first->get_cacheAsBitmap());
    EXPECT_EQ(first->get_mask(), nullptr);
    EXPECT_EQ(first->get_scrollRect(), nullptr);
    EXPECT_EQ(first->__drawableType, 1);
    EXPECT_EQ(second->__drawableType, 4);
    EXPECT_FALSE(first->__children);
}

TEST_F(DisplayObjectModel, InitStageAdoptsExactlyTheNextObject) {
    auto stage = make<Stage>();
    DisplayObject::__initStage = stage;
    auto adopted = make<DisplayObject>();
    auto next = make<DisplayObject>();
    EXPECT_EQ(DisplayObject::__initStage, nullptr);
    EXPECT_EQ(adopted->stage, stage.get());
    EXPECT_EQ(adopted->parent, stage.get());
    // After the root clip, which a new stage adopts first.
    EXPECT_EQ(stage->get_numChildren(), 2);
    EXPECT_EQ(stage->getChildAt(1), adopted.get());
    EXPECT_EQ(next->parent, nullptr);
}

TEST_F(DisplayObjectModel, CleanupWithoutCachesOnlyDropsTheCairoContext) {
    auto object = make<DisplayObject>();
    object->__cleanup();
    EXPECT_EQ(object->__graphics, nullptr);
    EXPECT_FALSE(object->__renderDirty);
}

TEST_F(DisplayObjectModel, RotationWrapsIntoMinus180To180) {
    const std::pair<double, double> cases[] = {{190, -170}, {-190, 170}, {360, 0},     {540, 180},
                                               {-540, -180}, {180, 180}, {-180, -180}, {725, 5}};
    for (auto [in, out] : cases) {
        SCOPED_TRACE(in);
        auto object = make<DisplayObject>();
        EXPECT_EQ(object->set_rotation(in), out);
        EXPECT_EQ(object->get_rotation(), out);
    }
}

TEST_F(DisplayObjectModel, RotationSetToTheHeldValueMarksNothing) {
    auto object = make<DisplayObject>();
    object->set_rotation(10);
    object->__update(false, false);
    object->set_rotation(10);
    EXPECT_FALSE(object->__transformDirty);
    // 370 is not the held 10 before wrapping, so it stores 10 and marks.
    EXPECT_EQ(object->set_rotation(370), 10);
    EXPECT_TRUE(object->__transformDirty);
}

TEST_F(DisplayObjectModel, MatrixFollowsScaleAndRotation) {
    auto object = make<DisplayObject>();
    object->set_rotation(90);
    object->set_scaleX(2);
    const auto& m = *object->__transform;
    EXPECT_NEAR(m.a, 0, 1e-15);
    EXPECT_EQ(m.b, 2);
    EXPECT_EQ(m.c, -1);
    EXPECT_NEAR(m.d, 0, 1e-15);

    // Negative scale: flips the matrix and reads back as set; no rotation b stays exactly 0.
    auto flipped = make<DisplayObject>();
    flipped->set_scaleX(-2);
    flipped->set_scaleY(-0.5);
    flipped->set_x(7);
    EXPECT_EQ(flipped->get_scaleX(), -2);
    EXPECT_EQ(flipped->get_scaleY(), -0.5);
    EXPECT_EQ(flipped->__transform->a, -2);
    EXPECT_EQ(flipped->__transform->d, -0.5);
    EXPECT_EQ(flipped->__transform->b, 0);
    EXPECT_EQ(flipped->__transform->tx, 7);
    flipped->set_rotation(180);
    EXPECT_NEAR(flipped->__transform->a, 2, 1e-15);
    EXPECT_NEAR(flipped->__transform->d, 0.5, 1e-15);
    EXPECT_EQ(flipped->get_scaleX(), -2);
}

TEST_F(DisplayObjectModel, PositionMarksOnlyOnChangeAndNaNAlwaysDiffers) {
    auto object = make<DisplayObject>();
    object->set_x(0);
    EXPECT_FALSE(object->__transformDirty);
    object->set_x(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(object->__transformDirty);
    object->__update(true, false);
    object->set_x(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(object->__transformDirty);
}

TEST_F(DisplayObjectModel, DirtyMarksWalkUpUntilAnAncestorIsAlreadyDirty) {
    auto root = make<Sprite>();
    auto middle = make<Sprite>();
    auto leaf = make<DisplayObject>();
    root->addChild(middle.get());
    middle->addChild(leaf.get());
    for (DisplayObject* o : {static_cast<DisplayObject*>(root.get()), static_cast<DisplayObject*>(middle.get()), leaf.get()}) {
        o->__update(false, false);
        o->__renderDirty = false;
    }
    root->__worldTransformInvalid = false;

    leaf->set_x(5);
    EXPECT_TRUE(leaf->__transformDirty);
    EXPECT_TRUE(leaf->__worldTransformInvalid);
    EXPECT_FALSE(leaf->__renderDirty);  // its own drawing did not change
    EXPECT_TRUE(middle->__renderDirty);
    EXPECT_TRUE(root->__renderDirty);

    // A second change before the update does nothing more, even after the ancestors were cleaned.
    middle->__renderDirty = false;
    root->__renderDirty = false;
    leaf->set_x(6);
    EXPECT_FALSE(middle->__renderDirty);

    // The walk stops at the first ancestor already dirty.
    leaf->__update(true, false);
    middle->__renderDirty = true;
    leaf->set_y(1);
    EXPECT_FALSE(root->__renderDirty);

    // Invalidation of a container reaches the subtree once.
    middle->__worldTransformInvalid = false;
    leaf->__worldTransformInvalid = false;
    root->__worldTransformInvalid = false;
    root->__setWorldTransformInvalid();
    EXPECT_TRUE(leaf->__worldTransformInvalid);
}

TEST_F(DisplayObjectModel, RenderableAfterUpdate) {
    struct Case {
        const char* name;
        void (*setup)(DisplayObject& object, Sprite& parent);
        bool renderable;
    };
    const Case cases[] = {
        {"plain", [](DisplayObject&, Sprite&) {}, true},
        {"scaleX 0", [](DisplayObject& o, Sprite&) { o.set_scaleX(0); }, false},
        {"scaleY 0", [](DisplayObject& o, Sprite&) { o.set_scaleY(0); }, false},
        {"hidden", [](DisplayObject& o, Sprite&) { o.set_visible(false); }, false},
        {"a mask", [](DisplayObject& o, Sprite&) { o.__isMask = true; }, false},
        {"parent is a mask", [](DisplayObject&, Sprite& p) { p.__isMask = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = make<Sprite>();
        auto object = make<DisplayObject>();
        parent->addChild(object.get());
        c.setup(*object, *parent);
        parent->__update(false, true);
        EXPECT_EQ(object->__renderable, c.renderable);
    }
}

TEST_F(DisplayObjectModel, UpdateComposesWorldAndRenderState) {
    auto parent = make<Sprite>();
    auto child = make<DisplayObject>();
    parent->addChild(child.get());
    parent->set_x(100);
    parent->set_scaleX(2);
    parent->set_alpha(0.5);
    parent->__blendMode = 3;
    child->set_x(10);
    child->set_alpha(0.5);
    child->get_transform()->__colorTransform->redOffset = 4;
    parent->get_transform()->__colorTransform->redOffset = 6;
    parent->get_transform()->__colorTransform->greenMultiplier = 0.5;

    parent->__update(false, true);
    EXPECT_EQ(child->__worldTransform->tx, 120);
    EXPECT_EQ(child->__worldTransform->a, 2);
    EXPECT_EQ(child->__worldAlpha, 0.25);
    EXPECT_TRUE(child->__worldAlphaChanged);
    EXPECT_EQ(child->__worldColorTransform->redOffset, 10);
    EXPECT_EQ(child->__worldColorTransform->greenMultiplier, 0.5);
    EXPECT_EQ(child->__worldBlendMode, 3);
    EXPECT_FALSE(child->__transformDirty);
    EXPECT_FALSE(child->__worldTransformInvalid);

    parent->__update(false, true);
    EXPECT_FALSE(child->__worldAlphaChanged);

    // Without a render parent the object's own values stand.
    auto alone = make<DisplayObject>();
    alone->set_alpha(0.3);
    alone->__update(false, false);
    EXPECT_EQ(alone->__worldAlpha, 0.3);
    EXPECT_TRUE(alone->__worldColorTransform->__isDefault(false));
}

TEST_F(DisplayObjectModel, ScrollRectShiftsOnlyTheRenderMatrix) {
    auto object = make<DisplayObject>();
    heron::geom::Rectangle rect(10, 20, 50, 50);
    object->set_scrollRect(&rect);
    object->__update(false, false);
    EXPECT_EQ(object->__renderTransform->tx, -10);
    EXPECT_EQ(object->__renderTransform->ty, -20);
    EXPECT_EQ(object->__worldTransform->tx, 0);
    EXPECT_EQ(object->__worldTransform->ty, 0);
}

TEST_F(DisplayObjectModel, MaskOffTheListInheritsFromItsTarget) {
    auto target = make<Sprite>();
    auto mask = make<DisplayObject>();
    target->set_alpha(0.5);
    target->get_transform()->__colorTransform->blueOffset = 9;
    target->set_mask(mask.get());
    target->__update(false, true);
    EXPECT_EQ(mask->__worldAlpha, 0.5);
    EXPECT_EQ(mask->__worldColorTransform->blueOffset, 9);
    EXPECT_FALSE(mask->__renderable);
}

TEST_F(DisplayObjectModel, WorldTransformBetweenFramesUpdatesTheChainBelowTheStage) {
    auto stage = make<Stage>();
    auto outer = make<Sprite>();
    auto inner = make<DisplayObject>();
    stage->addChild(outer.get());
    outer->addChild(inner.get());
    outer->set_x(30);
    inner->set_y(4);
    const auto& world = inner->__getWorldTransform();
    EXPECT_EQ(world.tx, 30);
    EXPECT_EQ(world.ty, 4);
    EXPECT_FALSE(outer->__transformDirty);
    EXPECT_EQ(&inner->__getRenderTransform(), inner->__renderTransform.get());

    // Off any stage, the chain is brought up to date from its root.
    auto root = make<Sprite>();
    auto leaf = make<DisplayObject>();
    root->addChild(leaf.get());
    root->set_y(8);
    EXPECT_EQ(leaf->__getWorldTransform().ty, 8);
}

TEST_F(DisplayObjectModel, BackLinksNeverOutliveTheirOwner) {
    Ref<DisplayObject> child = make<DisplayObject>();
    Ref<DisplayObject> mask = make<DisplayObject>();
    Ref<heron::geom::Transform> transform;
    {
        auto parent = make<Sprite>();
        parent->addChild(child.get());
        parent->set_mask(mask.get());
        transform = parent->get_transform();
    }
    EXPECT_EQ(child->parent, nullptr);
    EXPECT_FALSE(mask->__isMask);
    EXPECT_EQ(mask->__maskTarget, nullptr);
    EXPECT_EQ(transform->get_matrix(), nullptr);

    {
        auto stage = make<Stage>();
        stage->addChild(child.get());
        EXPECT_EQ(child->stage, stage.get());
    }
    EXPECT_EQ(child->stage, nullptr);
    EXPECT_EQ(child->parent, nullptr);
}

}  // namespace
