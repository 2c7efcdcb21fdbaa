#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayListFixture.h"
#include "heron/display/SimpleButton.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/events/MouseEvent.h"
#include "runtime/ClassInfo.h"

using heron::display::DisplayObject;
using heron::display::SimpleButton;
using heron::display::Sprite;
using heron::display::Stage;
using heron::events::MouseEvent;
using runtime::make;
using runtime::Ref;

namespace {

struct Button : testsupport::DisplayListFixture {
    Ref<DisplayObject> up = shape(0, 0, 10, 10);
    Ref<DisplayObject> over = shape(0, 0, 10, 10);
    Ref<DisplayObject> down = shape(0, 0, 10, 10);
    Ref<DisplayObject> hit = shape(0, 0, 10, 10);

    static void send(SimpleButton& b, const char* type, bool buttonDown = false) {
        auto event = make<MouseEvent>(type, true, false, 0, 0, nullptr, false, false, false, buttonDown);
        b.dispatchEvent(*event);
    }
};

TEST_F(Button, StatesFollowThePointer) {
    auto b = make<SimpleButton>(up.get(), over.get(), down.get(), hit.get());
    struct Step {
        const char* type;
        bool buttonDown;
        DisplayObject* shown;
        bool cursor;
    };
    const Step steps[] = {
        {"mouseOver", false, over.get(), true}, {"mouseDown", false, down.get(), true},
        {"mouseUp", false, over.get(), true},   {"mouseOut", false, up.get(), true},
        {"mouseOver", true, up.get(), false},   {"mouseUp", false, over.get(), true},
        {"mouseOut", false, up.get(), true},    {"mouseOver", true, up.get(), false},
        {"mouseOut", false, up.get(), true},
    };
    EXPECT_EQ(b->__currentState, up);
    EXPECT_EQ(up->__renderParent, b.get());
    EXPECT_EQ(b->__drawableType, 6);
    EXPECT_TRUE(b->get_tabEnabled());
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(i++) + " " + s.type);
        send(*b, s.type, s.buttonDown);
        EXPECT_EQ(b->__currentState.get(), s.shown);
        EXPECT_EQ(b->__getCursor() != nullptr, s.cursor);
    }
    EXPECT_EQ(over->__renderParent, nullptr);
}

TEST_F(Button, DisabledAndEmptyButtons) {
    auto b = make<SimpleButton>(up.get(), over.get(), down.get(), hit.get());
    b->enabled = false;
    send(*b, "mouseDown");
    EXPECT_EQ(b->__currentState, up);
    send(*b, "mouseOver");
    EXPECT_EQ(b->__currentState, up);
    EXPECT_EQ(b->__getCursor(), nullptr);
    send(*b, "mouseUp");
    EXPECT_EQ(b->__currentState, up);
    EXPECT_EQ(up->__renderParent, b.get());

    auto empty = make<SimpleButton>();
    ASSERT_TRUE(empty->get_upState());
    ASSERT_TRUE(empty->get_hitTestState());
    EXPECT_NE(empty->get_upState(), empty->get_hitTestState());
    EXPECT_EQ(empty->get_overState(), nullptr);
    EXPECT_FALSE(empty->__hitTest(0, 0, false, nullptr, false, empty.get()));
    send(*empty, "mouseOver");
    EXPECT_EQ(empty->__currentState.get(), empty->get_upState());
    send(*empty, "mouseDown");
    EXPECT_EQ(empty->__currentState, nullptr);
    heron::geom::Rectangle r;
    heron::geom::Matrix m;
    empty->__getBounds(r, m);  // no current state: measures nothing, and does not fail
    EXPECT_FALSE(empty->__hitTestMask(0, 0));
    send(*empty, "mouseUp");
    EXPECT_EQ(empty->__currentState.get(), empty->get_upState());
}

TEST_F(Button, HitTestThroughTheHitTestState) {
    // An interactive hit area reports the hit object itself, which the button then stands for.
    hit = sprite(0, 0, 10, 10);
    auto b = make<SimpleButton>(up.get(), over.get(), down.get(), hit.get());
    b->__update(false, true);
    EXPECT_TRUE(b->__hitTest(5, 5, false, nullptr, false, b.get()));
    auto marker = make<DisplayObject>();
    std::vector<DisplayObject*> stack{marker.get()};
    EXPECT_TRUE(b->__hitTest(5, 5, false, &stack, true, b.get()));
    EXPECT_EQ(stack, (std::vector<DisplayObject*>{marker.get(), b.get()}));
    std::vector<DisplayObject*> doubled{b.get(), b.get()};
    b->__hitTest(50, 50, false, &doubled, true, b.get());
    EXPECT_EQ(doubled, std::vector<DisplayObject*>{b.get()});

    // Without a hit-test state, only an interactive test can report the current state's hit.
    b->set_hitTestState(nullptr);
    EXPECT_EQ(hit->__renderParent, nullptr);
    EXPECT_FALSE(b->__hitTest(5, 5, false, nullptr, false, b.get()));
    EXPECT_TRUE(b->__hitTest(5, 5, false, nullptr, true, b.get()));
}

TEST_F(Button, StatesLeaveTheirContainerAndAreReachedOnce) {
    auto stage = make<Stage>();
    auto holder = make<Sprite>();
    holder->addChild(over.get());
    holder->addEventListener("removed", record("holder"));
    auto b = make<SimpleButton>(up.get(), over.get(), down.get(), up.get());
    send(*b, "mouseOver");
    EXPECT_EQ(over->parent, nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"holder:removed:3"});

    // The up state is both current and hit-test state now.
    send(*b, "mouseOut");
    int updates = 0;
    struct Counting : DisplayObject {
        int* count = nullptr;
        void __update(bool t, bool c) override {
            ++*count;
            DisplayObject::__update(t, c);
        }
    };
    auto counted = make<Counting>();
    counted->count = &updates;
    auto shared = make<SimpleButton>(counted.get(), nullptr, nullptr, counted.get());
    shared->__update(false, true);
    EXPECT_EQ(updates, 1);
    stage->addChild(shared.get());
    EXPECT_EQ(counted->stage, stage.get());
    stage->removeChild(shared.get());
    EXPECT_EQ(counted->stage, nullptr);
}

TEST_F(Button, StateWorldStateComesThroughTheButton) {
    auto b = make<SimpleButton>(up.get(), over.get(), down.get(), hit.get());
    b->set_x(40);
    b->set_alpha(0.5);
    b->__update(false, true);
    EXPECT_EQ(up->__renderTransform->tx, 40);
    EXPECT_EQ(up->__worldAlpha, 0.5);
    {
        auto gone = make<SimpleButton>(up.get());
        EXPECT_EQ(up->__renderParent, gone.get());
    }
    EXPECT_EQ(up->__renderParent, nullptr);
}

TEST_F(Button, ByNameWithAHook) {
    SimpleButton* seen = nullptr;
    SimpleButton::__constructor = [&](SimpleButton* b) { seen = b; };
    const auto* info = runtime::ClassInfo::forName("heron.display.SimpleButton");
    ASSERT_NE(info, nullptr);
    auto made = info->create(std::vector<runtime::Value>{runtime::Value(up)});
    EXPECT_EQ(seen, made.get());
    EXPECT_EQ(info->getProperty(*made, "upState").as<DisplayObject>(), up);
    EXPECT_TRUE(SimpleButton::__constructor.isNull());
    SimpleButton::__constructor = nullptr;
}

}  // namespace
