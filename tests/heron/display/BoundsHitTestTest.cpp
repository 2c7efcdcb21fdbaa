#include <gtest/gtest.h>

#include <vector>

#include "DisplayListFixture.h"
#include "heron/Lib.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/filters/BitmapFilter.h"

using heron::display::DisplayObject;
using heron::display::Shape;
using heron::display::Sprite;
using heron::display::Stage;
using heron::geom::Rectangle;
using runtime::make;
using runtime::Ref;

namespace {

using Bounds = testsupport::DisplayListFixture;
using HitTest = testsupport::DisplayListFixture;

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

TEST_F(Bounds, EmptyObjectMeasuresNothing) {
    auto object = make<DisplayObject>();
    auto other = make<Sprite>();
    other->set_x(50);
    EXPECT_EQ(object->get_width(), 0);
    EXPECT_EQ(object->get_height(), 0);
    expectRect(*object->getBounds(other.get()), 0, 0, 0, 0);
}

TEST_F(Bounds, SizeIncludesScaleAndRotationButNotPosition) {
    auto s = shape(0, 0, 10, 20);
    s->set_x(100);
    s->set_rotation(90);
    EXPECT_NEAR(s->get_width(), 20, 1e-9);
    EXPECT_NEAR(s->get_height(), 10, 1e-9);
    s->set_rotation(0);
    s->set_scaleX(-3);
    EXPECT_NEAR(s->get_width(), 30, 1e-9);
    // Own space: no position, scale or rotation.
    expectRect(*s->getBounds(nullptr), 0, 0, 10, 20);
    expectRect(*s->getBounds(s.get()), 0, 0, 10, 20);
}

TEST_F(Bounds, SettingWidthScalesFromTheUntransformedSize) {
    auto s = shape(0, 0, 50, 10);
    s->set_scaleX(7);
    s->set_width(100);
    EXPECT_EQ(s->get_scaleX(), 2);
    s->set_width(50);
    EXPECT_EQ(s->get_scaleX(), 1);
    s->set_height(5);
    EXPECT_EQ(s->get_scaleY(), 0.5);
}

TEST_F(Bounds, GetBoundsInAnotherObjectsSpace) {
    auto container = make<Sprite>();
    auto s = shape(0, 0, 10, 10);
    container->addChild(s.get());
    container->set_x(100);
    s->set_x(5);
    s->set_scaleY(2);
    auto other = make<Sprite>();
    other->set_x(50);
    other->set_scaleX(0.5);
    expectRect(*s->getBounds(container.get()), 5, 0, 10, 20);
    expectRect(*s->getBounds(other.get()), 110, 0, 20, 20);
}

TEST_F(Bounds, ContainerSkipsZeroScaleChildrenAndMasksOutsideGetBounds) {
    auto container = make<Sprite>();
    auto a = shape(0, 0, 10, 10);
    auto flat = shape(100, 100, 10, 10);
    auto mask = shape(-50, -50, 10, 10);
    flat->set_scaleX(0);
    container->addChild(a.get());
    container->addChild(flat.get());
    container->addChild(mask.get());
    a->set_mask(mask.get());
    heron::geom::Matrix identity;
    Rectangle plain;
    container->__getBounds(plain, identity);
    expectRect(plain, -50, -50, 60, 60);
    Rectangle render;
    container->__getRenderBounds(render, identity);
    expectRect(render, 0, 0, 10, 10);
    Rectangle filtered;
    container->__getFilterBounds(filtered, identity);
    expectRect(filtered, 0, 0, 10, 10);
}

TEST_F(Bounds, ScrollRectReplacesContentInRenderBounds) {
    for (bool withGraphics : {true, false}) {
        SCOPED_TRACE(withGraphics);
        Ref<DisplayObject> object = withGraphics ? Ref<DisplayObject>(shape(-100, -100, 500, 500)) : make<DisplayObject>();
        Rectangle scroll(5, 5, 20, 10);
        object->set_scrollRect(&scroll);
        heron::geom::Matrix m(2, 0, 0, 2, 1, 1);
        Rectangle r;
        object->__getRenderBounds(r, m);
        expectRect(r, 11, 11, 40, 20);
    }
}

TEST_F(Bounds, FiltersGrowRenderBoundsByTheirExtensions) {
    auto s = shape(0, 0, 10, 10);
    auto filter = make<heron::filters::BitmapFilter>();
    filter->__leftExtension = 2;
    filter->__rightExtension = 3;
    filter->__topExtension = 4;
    filter->__bottomExtension = 5;
    s->__filters = std::vector<Ref<heron::filters::BitmapFilter>>{filter};
    heron::geom::Matrix identity;
    Rectangle r;
    s->__getFilterBounds(r, identity);
    expectRect(r, -2, -4, 15, 19);
}

TEST_F(HitTest, ShapeHitGatedByVisibilityMaskAndMaskRole) {
    auto s = shape(0, 0, 10, 10);
    std::vector<DisplayObject*> stack;
    EXPECT_TRUE(s->__hitTest(5, 5, false, &stack, false, s.get()));
    EXPECT_EQ(stack, std::vector<DisplayObject*>{s.get()});
    // On the left edge: outside (the recording's test is strict).
    EXPECT_FALSE(s->__hitTest(0, 5, false, nullptr, false, s.get()));

    s->set_visible(false);
    EXPECT_FALSE(s->__hitTest(5, 5, false, nullptr, false, s.get()));
    s->set_visible(true);

    auto mask = shape(0, 0, 4, 4);
    s->set_mask(mask.get());
    EXPECT_TRUE(s->__hitTest(2, 2, false, nullptr, false, s.get()));
    EXPECT_FALSE(s->__hitTest(6, 6, false, nullptr, false, s.get()));
    // A mask is never hit itself.
    EXPECT_FALSE(mask->__hitTest(2, 2, false, nullptr, false, mask.get()));
}

TEST_F(HitTest, ContainerScrollRectClipsChildren) {
    auto container = make<Sprite>();
    auto child = shape(0, 0, 100, 100);
    container->addChild(child.get());
    Rectangle scroll(10, 10, 20, 20);
    container->set_scrollRect(&scroll);
    container->set_x(50);
    container->__update(false, true);
    // Stage (55, 5) is container-local (15, 15) inside the scroll rect, child-local (15, 15).
    EXPECT_TRUE(container->__hitTest(55, 5, false, nullptr, false, container.get()));
    // Stage (75, 5) is local (35, 15): outside the scroll rect although the child covers it.
    EXPECT_FALSE(container->__hitTest(75, 5, false, nullptr, false, container.get()));
}

TEST_F(HitTest, InteractiveContainerStackOrder) {
    for (bool mouseEnabled : {true, false}) {
        SCOPED_TRACE(mouseEnabled);
        auto container = make<Sprite>();
        auto back = sprite(0, 0, 10, 10);
        auto front = shape(0, 0, 10, 10);
        container->addChild(back.get());
        container->addChild(front.get());
        container->mouseEnabled = mouseEnabled;
        auto marker = make<DisplayObject>();
        std::vector<DisplayObject*> stack{marker.get()};
        EXPECT_TRUE(container->__hitTest(5, 5, false, &stack, true, container.get()));
        ASSERT_EQ(stack.size(), 3u);
        EXPECT_EQ(stack[0], marker.get());
        EXPECT_EQ(stack[1], container.get());
        EXPECT_EQ(stack[2], back.get());
    }
    auto container = make<Sprite>();
    auto child = sprite(0, 0, 10, 10);
    container->addChild(child.get());
    container->mouseChildren = false;
    std::vector<DisplayObject*> stack;
    EXPECT_TRUE(container->__hitTest(5, 5, false, &stack, true, container.get()));
    EXPECT_EQ(stack, std::vector<DisplayObject*>{container.get()});
}

TEST_F(HitTest, MouseAndGlobalToLocal) {
    auto stage = make<Stage>();
    auto s = shape(0, 0, 10, 10);
    stage->addChild(s.get());
    s->set_x(100);
    s->set_y(50);
    s->set_scaleX(2);
    stage->__mouseX = 110;
    stage->__mouseY = 60;
    EXPECT_EQ(s->get_mouseX(), 5);
    EXPECT_EQ(s->get_mouseY(), 10);
    heron::geom::Point p(120, 50);
    s->__globalToLocal(p, p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 0);

    s->set_scaleX(0);
    EXPECT_EQ(s->get_mouseX(), -100);
    EXPECT_EQ(s->get_mouseY(), -50);
}

TEST_F(HitTest, SpriteHitAreaAndScrollRect) {
    auto button = sprite(0, 0, 10, 10);
    auto area = sprite(100, 100, 10, 10);
    area->mouseEnabled = false;
    button->hitArea = area;
    std::vector<DisplayObject*> stack;
    // Own graphics are ignored once a hit area is set; the hit area reports the button.
    EXPECT_TRUE(button->__hitTest(105, 105, false, &stack, true, button.get()));
    EXPECT_EQ(stack, std::vector<DisplayObject*>{button.get()});
    EXPECT_FALSE(area->mouseEnabled);

    // A clickable hit area never stands in.
    area->mouseEnabled = true;
    EXPECT_FALSE(button->__hitTestHitArea(105, 105, false, nullptr, true, button.get()));
    EXPECT_TRUE(area->mouseEnabled);
    area->mouseEnabled = false;

    // Outside the scroll rect, the hit area is still asked.
    Rectangle scroll(0, 0, 1, 1);
    button->set_scrollRect(&scroll);
    EXPECT_TRUE(button->__hitTest(105, 105, false, nullptr, true, button.get()));

    // Switched off for input altogether: nothing, even over the hit area.
    button->mouseEnabled = false;
    button->mouseChildren = false;
    EXPECT_FALSE(button->__hitTest(105, 105, false, nullptr, true, button.get()));
}

TEST_F(HitTest, SpriteOwnGraphicsWithStack) {
    auto s = sprite(0, 0, 10, 10);
    s->mouseEnabled = false;
    std::vector<DisplayObject*> stack;
    EXPECT_TRUE(s->__hitTest(5, 5, false, &stack, true, s.get()));
    EXPECT_TRUE(stack.empty());
    s->mouseEnabled = true;
    EXPECT_TRUE(s->__hitTest(5, 5, false, &stack, true, s.get()));
    EXPECT_EQ(stack, std::vector<DisplayObject*>{s.get()});

    // A child hit with a stack and interactiveOnly false answers false but is recorded.
    auto parent = make<Sprite>();
    auto child = shape(0, 0, 10, 10);
    parent->addChild(child.get());
    std::vector<DisplayObject*> all;
    EXPECT_FALSE(parent->__hitTest(5, 5, false, &all, false, parent.get()));
    EXPECT_EQ(all, std::vector<DisplayObject*>{child.get()});
}

TEST_F(HitTest, SingularRenderMatrixTestsTheScrollRectAtMinusTranslation) {
    auto s = sprite(0, 0, 10, 10);
    s->set_x(-5);
    s->set_y(-5);
    s->set_scaleX(0);
    // Every pointer position maps to (5, 5): inside this rect, wherever the pointer is.
    Rectangle inside(0, 0, 10, 10);
    s->set_scrollRect(&inside);
    EXPECT_TRUE(s->__hitTest(999, -999, false, nullptr, false, s.get()));
    // The rect's origin moves the render translation to (-5, -25): (5, 25) misses this one.
    Rectangle away(20, 20, 10, 10);
    s->set_scrollRect(&away);
    EXPECT_FALSE(s->__hitTest(25, 25, false, nullptr, false, s.get()));
}

}  // namespace
