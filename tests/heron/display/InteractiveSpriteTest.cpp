#include <gtest/gtest.h>

#include <vector>

#include "DisplayListFixture.h"
#include "heron/display/InteractiveObject.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"

using heron::display::DisplayObject;
using heron::display::InteractiveObject;
using heron::display::Shape;
using heron::display::Sprite;
using heron::display::Stage;
using runtime::make;
using runtime::Ref;

namespace {

using Interactive = testsupport::DisplayListFixture;

TEST_F(Interactive, TabAndMouseFocusSwitches) {
    auto object = make<InteractiveObject>();
    std::vector<InteractiveObject*> stack;
    EXPECT_FALSE(object->get_tabEnabled());
    EXPECT_EQ(object->get_tabIndex(), -1);
    object->__tabTest(stack);
    EXPECT_TRUE(stack.empty());
    EXPECT_FALSE(object->__allowMouseFocus());

    object->__tabEnabled = true;
    object->__tabTest(stack);
    EXPECT_EQ(stack.size(), 1u);
    EXPECT_TRUE(object->__allowMouseFocus());
    object->mouseEnabled = false;
    EXPECT_FALSE(object->__allowMouseFocus());
    object->__tabTest(stack);
    EXPECT_EQ(stack.size(), 2u);
}

TEST_F(Interactive, InteractiveChainNearestFirst) {
    auto root = make<Sprite>();
    auto parent = make<Sprite>();
    auto object = make<Sprite>();
    root->addChild(parent.get());
    parent->addChild(object.get());
    EXPECT_TRUE(object->__getInteractive(nullptr));
    std::vector<DisplayObject*> stack;
    object->__getInteractive(&stack);
    EXPECT_EQ(stack, (std::vector<DisplayObject*>{object.get(), parent.get(), root.get()}));
    EXPECT_FALSE(make<Shape>()->__getInteractive(nullptr));
}

TEST_F(Interactive, HitTestSwitches) {
    auto object = make<InteractiveObject>();
    testsupport::DisplayListFixture::giveBounds(*(object->__graphics = make<heron::display::Graphics>(object.get())),
                                                0, 0, 10, 10);
    object->mouseEnabled = false;
    EXPECT_FALSE(object->__hitTest(5, 5, false, nullptr, true, object.get()));
    EXPECT_TRUE(object->__hitTest(5, 5, false, nullptr, false, object.get()));
    object->__isMask = true;
    EXPECT_FALSE(object->__hitTest(5, 5, false, nullptr, false, object.get()));
    object->__isMask = false;
    auto hidden = make<InteractiveObject>();
    hidden->set_visible(false);
    EXPECT_FALSE(object->__hitTest(5, 5, false, nullptr, false, hidden.get()));
}

TEST_F(Interactive, SpriteGraphicsButtonModeAndCursor) {
    auto s = make<Sprite>();
    EXPECT_EQ(s->__graphics, nullptr);
    auto& graphics = s->get_graphics();
    EXPECT_EQ(&s->get_graphics(), &graphics);
    EXPECT_EQ(graphics.__owner, s.get());

    EXPECT_FALSE(s->get_buttonMode());
    EXPECT_TRUE(s->useHandCursor);
    EXPECT_FALSE(s->get_tabEnabled());
    EXPECT_EQ(s->__getCursor(), nullptr);
    s->__buttonMode = true;
    EXPECT_TRUE(s->get_tabEnabled());
    EXPECT_STREQ(s->__getCursor(), "button");
    s->useHandCursor = false;
    EXPECT_EQ(s->__getCursor(), nullptr);
    EXPECT_TRUE(s->get_tabEnabled());
    s->__tabEnabled = false;
    EXPECT_FALSE(s->get_tabEnabled());
}

TEST_F(Interactive, ConstructorHookRunsOnceForTheNextSprite) {
    int runs = 0;
    Sprite* seen = nullptr;
    Sprite::__constructor = [&](Sprite* s) {
        ++runs;
        seen = s;
    };
    auto first = make<Sprite>();
    auto second = make<Sprite>();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, first.get());
}

TEST_F(Interactive, LeavingTheStageEndsOnlyItsOwnDrag) {
    auto stage = make<Stage>();
    auto dragged = make<Sprite>();
    auto other = make<Sprite>();
    stage->addChild(dragged.get());
    stage->addChild(other.get());
    stage->__dragObject = dragged;
    stage->__dragBounds = make<heron::geom::Rectangle>(0, 0, 1, 1);
    stage->removeChild(other.get());
    EXPECT_EQ(stage->__dragObject, dragged);
    stage->removeChild(dragged.get());
    EXPECT_EQ(stage->__dragObject, nullptr);
    EXPECT_EQ(stage->__dragBounds, nullptr);

    // stopDrag clears whatever is dragged, but only from a sprite on the stage.
    stage->addChild(other.get());
    stage->__dragObject = dragged;
    dragged->stopDrag();
    EXPECT_EQ(stage->__dragObject, dragged);
    other->stopDrag();
    EXPECT_EQ(stage->__dragObject, nullptr);
}

TEST_F(Interactive, FocusEventsFollowTheMove) {
    auto stage = make<Stage>();
    auto a = make<Sprite>();
    auto b = make<Sprite>();
    stage->addChild(a.get());
    stage->addChild(b.get());
    auto note = [&](const char* who) {
        return [this, who, &stage](heron::events::Event& e) {
            log.push_back(std::string(who) + ":" + e.type + ":" + std::to_string(e.eventPhase) +
                          (stage->get_focus() ? ":focused" : ":none"));
        };
    };
    a->addEventListener("focusOut", note("a"));
    b->addEventListener("focusIn", note("b"));
    stage->addEventListener("focusIn", note("stage"), true);
    stage->set_focus(a.get());
    log.clear();
    stage->set_focus(a.get());
    EXPECT_TRUE(log.empty());
    stage->set_focus(b.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a:focusOut:2:focused", "stage:focusIn:1:focused", "b:focusIn:2:focused"}));
}

}  // namespace
