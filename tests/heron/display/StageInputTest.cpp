#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "heron/display/Sprite.h"
#include "heron/events/MouseEvent.h"
#include "heron/events/TouchEvent.h"
#include "heron/geom/Point.h"
#include "wren/ui/MouseWheelMode.h"
#include "wren/ui/Touch.h"

using heron::display::Sprite;
using heron::events::Event;
using heron::events::MouseEvent;
using runtime::make;
using runtime::Ref;
using wren::ui::MouseWheelMode;

namespace {

// Two 100 × 100 sprites side by side on a 400 × 300 stage: A at (0, 0), B at (200, 0).
struct StageInput : testsupport::StageFixture {
    Ref<Sprite> a = sprite(0, 0, 100, 100);
    Ref<Sprite> b = sprite(200, 0, 100, 100);

    void SetUp() override {
        StageFixture::SetUp();
        stage->addChild(a.get());
        stage->addChild(b.get());
    }
    void listen(Sprite& on, const std::string& name, std::initializer_list<const char*> types) {
        for (const char* type : types) on.addEventListener(type, record(name));
    }
    void press(double x, double y, int32_t button = 0) { window->onMouseDown->dispatch(x, y, button); }
    void release(double x, double y, int32_t button = 0) { window->onMouseUp->dispatch(x, y, button); }
    void move(double x, double y) {
        window->onMouseMove->dispatch(x, y);
        app->onUpdate->dispatch(16);
    }
};

// The scratch points a pointer event borrows go back to their pool whichever way the handler
// ends; a caller by name can make giving them back fail, or make the press call itself without end.
TEST_F(StageInput, APressWhosePointsCannotGoBackIsTheRuntimesError) {
    const runtime::Value pool(heron::geom::Point::__pool);
    const runtime::Value clean = pool.field("clean");
    pool.setField("clean", runtime::Value());
    EXPECT_THROW(press(10, 10), runtime::Exception) << "the pool's clean function written null";
    pool.setField("clean", clean);

    const runtime::Value onMouseDown = runtime::Value(window).field("onMouseDown");
    const runtime::Value again = onMouseDown.field("dispatch");
    onMouseDown.field("add").call(std::vector<runtime::Value>{again});
    EXPECT_THROW(press(10, 10), runtime::Exception) << "a press that presses again";
    onMouseDown.field("remove").call(std::vector<runtime::Value>{again});
    press(10, 10);
    release(10, 10);
}

TEST_F(StageInput, ClickAndDoubleClickAtTheFiveHundredMillisecondEdge) {
    a->doubleClickEnabled = true;
    listen(*a, "A", {"mouseDown", "mouseUp", "click", "doubleClick"});
    struct Case {
        int32_t gap;
        bool doubled;
    };
    for (const Case c : {Case{499, true}, Case{500, false}}) {
        SCOPED_TRACE(c.gap);
        stage->__lastClickTime = 0;
        stage->__lastClickTarget = nullptr;
        now = 10000;
        press(10, 10);
        release(10, 10);
        now += c.gap;
        log.clear();
        press(10, 10);
        release(10, 10);
        std::vector<std::string> expected{"A:mouseDown:2", "A:mouseUp:2", "A:click:2"};
        if (c.doubled) expected.push_back("A:doubleClick:2");
        EXPECT_EQ(log, expected);
    }
}

TEST_F(StageInput, APressElsewhereForgetsTheFirstClick) {
    a->doubleClickEnabled = true;
    listen(*a, "A", {"doubleClick"});
    press(10, 10);
    release(10, 10);
    press(250, 10);
    release(250, 10);
    press(10, 10);
    release(10, 10);
    EXPECT_TRUE(log.empty());
}

TEST_F(StageInput, AReleaseOverAnotherObjectSendsReleaseOutsideToThePressedOneAndNoClick) {
    listen(*a, "A", {"mouseDown", "mouseUp", "releaseOutside", "click"});
    listen(*b, "B", {"mouseUp", "click"});
    press(10, 10);
    release(250, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"A:mouseDown:2", "A:releaseOutside:2", "B:mouseUp:2"}));
    EXPECT_FALSE(MouseEvent::__buttonDown);
}

TEST_F(StageInput, MovingBetweenSiblingsGivesMoveOutRollOutRollOverOverInOrder) {
    move(350, 250);  // the empty stage first: nothing rolled into yet
    listen(*a, "A", {"mouseMove", "mouseOut", "mouseOver", "rollOut", "rollOver"});
    listen(*b, "B", {"mouseMove", "mouseOut", "mouseOver", "rollOut", "rollOver"});
    move(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"A:mouseMove:2", "A:rollOver:2", "A:mouseOver:2"}));
    log.clear();
    move(250, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"B:mouseMove:2", "A:mouseOut:2", "A:rollOut:2", "B:rollOver:2",
                                             "B:mouseOver:2"}));
}

TEST_F(StageInput, MovesBetweenUpdatesArriveAsOneMouseMoveAtTheNewestPosition) {
    std::vector<std::string> seen;
    stage->addEventListener("mouseMove", [&](Event& e) {
        const auto& m = static_cast<MouseEvent&>(e);
        seen.push_back(std::to_string(int(m.stageX)) + "," + std::to_string(int(m.stageY)));
    });
    window->__scale = 2;  // window units become pixels, and the stage maps them back
    stage->__resize();
    window->onMouseMove->dispatch(10, 10);
    window->onMouseMove->dispatch(20, 30);
    window->onMouseMove->dispatch(40.7, 50.2);
    EXPECT_TRUE(seen.empty());
    app->onUpdate->dispatch(16);
    app->onUpdate->dispatch(16);
    EXPECT_EQ(seen, (std::vector<std::string>{"40,50"}));
    EXPECT_DOUBLE_EQ(stage->__mouseX, 40.5);  // 81 window pixels at two per unit
}

TEST_F(StageInput, WheelDeltaAndItsPreventedDefaultCancelTheWindowEvent) {
    std::vector<int32_t> deltas;
    a->addEventListener("mouseWheel", [&](Event& e) {
        deltas.push_back(static_cast<MouseEvent&>(e).delta);
        e.preventDefault();
    });
    int later = 0;
    window->onMouseWheel->add([&](double, double, MouseWheelMode) { ++later; });
    move(10, 10);
    window->__scale = 2;
    window->onMouseWheel->dispatch(0, 3.9, MouseWheelMode::LINES);
    window->onMouseWheel->dispatch(0, -2.5, MouseWheelMode::PIXELS);
    EXPECT_EQ(deltas, (std::vector<int32_t>{3, -5}));
    EXPECT_EQ(later, 0);
}

TEST_F(StageInput, WithoutTheContextMenuSecondaryPressesStillDispatchButStopTheWindowEvent) {
    stage->showDefaultContextMenu = false;
    listen(*a, "A", {"rightMouseDown", "rightMouseUp", "rightClick"});
    int later = 0;
    window->onMouseDown->add([&](double, double, int32_t) { ++later; });
    press(10, 10, 2);
    release(10, 10, 2);
    press(10, 10, 3);  // buttons above 2 are ignored
    EXPECT_EQ(log, (std::vector<std::string>{"A:rightMouseDown:2", "A:rightMouseUp:2", "A:rightClick:2"}));
    EXPECT_EQ(later, 1);
}

TEST_F(StageInput, PressingMovesFocusToTheTargetWhenItTakesMouseFocus) {
    a->__tabEnabled = true;
    press(10, 10);
    EXPECT_EQ(stage->get_focus(), a.get());
    a->addEventListener("mouseFocusChange", [](Event& e) { e.preventDefault(); });
    press(250, 10);
    EXPECT_EQ(stage->get_focus(), a.get());
}

TEST_F(StageInput, TouchPointsTakeTurnsAsPrimaryAndTapTheirTarget) {
    std::vector<std::string> seen;
    for (const char* type : {"touchBegin", "touchEnd", "touchTap"}) {
        a->addEventListener(type, [&](Event& e) {
            const auto& t = static_cast<heron::events::TouchEvent&>(e);
            seen.push_back(e.type + " " + std::to_string(t.touchPointID) + (t.isPrimaryTouchPoint ? " primary" : ""));
        });
    }
    // Fractions of the 400 × 300 window: (0.05, 0.1) lies on A.
    auto one = make<wren::ui::Touch>(0.05, 0.1, 1);
    auto two = make<wren::ui::Touch>(0.05, 0.1, 2);
    auto three = make<wren::ui::Touch>(0.05, 0.1, 3);
    wren::ui::Touch::onStart->dispatch(one);
    wren::ui::Touch::onStart->dispatch(two);
    wren::ui::Touch::onEnd->dispatch(one);
    wren::ui::Touch::onStart->dispatch(three);
    wren::ui::Touch::onCancel->dispatch(two);
    EXPECT_EQ(seen, (std::vector<std::string>{"touchBegin 1 primary", "touchBegin 2", "touchEnd 1 primary",
                                              "touchTap 1 primary", "touchBegin 3 primary", "touchEnd 2",
                                              "touchTap 2"}));
    EXPECT_EQ(stage->__touchData.size(), 1u);

    // After the window has closed a touch has nothing to be measured against: it is ignored.
    seen.clear();
    stage->__onWrenWindowClose(window.get());
    wren::ui::Touch::onEnd->dispatch(three);
    EXPECT_TRUE(seen.empty());
}

TEST_F(StageInput, ADraggedSpriteFollowsThePointerInsideItsBoundsAndKnowsItsDropTarget) {
    stage->__dragObject = a;
    stage->__dragOffsetX = -5;
    stage->__dragBounds = make<heron::geom::Rectangle>(0, 0, 150, 150);
    move(250, 40);
    EXPECT_DOUBLE_EQ(a->get_x(), 150);  // 245 held to the right edge
    EXPECT_DOUBLE_EQ(a->get_y(), 40);
    EXPECT_EQ(a->dropTarget, b);
    stage->__stopDrag(a.get());
    EXPECT_FALSE(stage->__dragObject);
}

}  // namespace
