// The pointer's positions, the mouse buttons with their swipes, the wheel and the cursor, on the
// mouse a game object's construction makes, fed by the window's own mouse reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FinInputs.h"
#include "StageFixture.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/FinGame.h"
#include "finch/input/FinInputState.h"
#include "finch/input/FinSwipe.h"
#include "finch/FinObject.h"
#include "finch/input/mouse/FinMouse.h"
#include "finch/input/mouse/FinMouseEventManager.h"
#include "finch/system/frontEnds/PluginFrontEnd.h"
#include "finch/system/frontEnds/SignalFrontEnd.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/display/Bitmap.h"
#include "heron/ui/Mouse.h"
#include "runtime/ClassInfo.h"
#include "wren/ui/MouseWheelMode.h"

namespace {

using finch::FinCamera;
using finch::FinG;
using finch::FinGame;
using finch::input::FinSwipe;
using finch::input::mouse::FinMouse;
using finch::input::mouse::FinMouseButton;
using finch::math::FinPoint;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using S = finch::input::FinInputState;

struct Mice : testsupport::StageFixture {
    void SetUp() override {
        StageFixture::SetUp();
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        stage->addChild(heron::Lib::get_current());
        game = make<FinGame>(0, 0, Value(), 60, 60, true);
        heron::Lib::get_current()->addChild(game.get());
        game->ticks = 1000;
        mouse = FinG::mouse;
        camera = make<FinCamera>(0, 0, 640, 360, 1);
        FinG::camera = camera;
    }
    void TearDown() override {
        FinG::camera = nullptr;
        FinG::scaleMode->scale->set(1, 1);
        if (game && game->parent) game->parent->removeChild(game.get());
        game = nullptr;
        mouse = nullptr;
        FinG::updateFramerate = 0;
        FinG::drawFramerate = 0;
        // The game's first state switch made a default camera; the camera list outlives the test.
        while (!FinG::cameras->list.empty()) FinG::cameras->remove(FinG::cameras->list.front());
        testsupport::dropInputManagers();
        heron::ui::Mouse::show();
        StageFixture::TearDown();
    }
    // The pointer at a stage position, as the stage records it between updates.
    void pointAt(double x, double y) {
        stage->__mouseX = x;
        stage->__mouseY = y;
    }
    void down(int32_t button) { window->onMouseDown->dispatch(stage->__mouseX, stage->__mouseY, button); }
    void up(int32_t button) { window->onMouseUp->dispatch(stage->__mouseX, stage->__mouseY, button); }
    void step() {
        FinG::swipes.clear();
        mouse->update();
        game->ticks += 16;
    }
    static std::string text(const FinSwipe& s) {
        auto p = [](const FinPoint& point) { return Value(point.x).toString() + "," + Value(point.y).toString(); };
        return std::to_string(s.ID) + " " + p(*s.startPosition) + "@" + std::to_string(s._startTimeInTicks) + " -> " +
               p(*s.endPosition) + "@" + std::to_string(s._endTimeInTicks);
    }

    Ref<FinGame> game;
    Ref<FinMouse> mouse;
    Ref<FinCamera> camera;
};

TEST_F(Mice, PointerPositionsInEveryCoordinateSystem) {
    struct Case {
        const char* name;
        double scale, rawX, rawY, zoom, marginX, marginY, scrollX, scrollY;
        int32_t gameX, gameY, viewX, viewY, worldX, worldY;
    };
    const Case cases[] = {
        {"fractional scroll", 1, 100.7, 50.2, 1, 0, 0, 30.5, -10.25, 100, 50, 100, 50, 130, 39},
        {"zoom 2 with margins", 1, 100, 100, 2, 320, 180, 0, 0, 100, 100, 370, 230, 370, 230},
        {"scale 2", 2, 201, 0, 1, 0, 0, 0, 0, 100, 0, 100, 0, 100, 0},
        {"left of the game", 1, -0.75, -1.5, 1, 0, 0, 0, 0, 0, -1, 0, -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinG::scaleMode->scale->set(c.scale, c.scale);
        camera->zoom = c.zoom;
        camera->viewMarginX = c.marginX;
        camera->viewMarginY = c.marginY;
        camera->scroll->set(c.scrollX, c.scrollY);
        mouse->setRawPositionUnsafe(c.rawX, c.rawY);
        EXPECT_DOUBLE_EQ(mouse->_rawX, c.rawX / c.scale);
        EXPECT_EQ(mouse->gameX, c.gameX);
        EXPECT_EQ(mouse->gameY, c.gameY);
        EXPECT_EQ(mouse->viewX, c.viewX);
        EXPECT_EQ(mouse->viewY, c.viewY);
        EXPECT_EQ(mouse->x, c.worldX);
        EXPECT_EQ(mouse->y, c.worldY);
    }
    // The queries: a given point is reused, and the world position keeps the scroll's fraction.
    camera->zoom = 1;
    camera->viewMarginX = camera->viewMarginY = 0;
    camera->scroll->set(30.5, -10.25);
    mouse->setRawPositionUnsafe(100.7, 50.2);
    Ref<FinPoint> mine = FinPoint::fromPool();
    EXPECT_EQ(mouse->getViewPosition(nullptr, mine), mine);
    EXPECT_EQ(mouse->getWorldPosition(camera.get(), mine), mine);
    EXPECT_DOUBLE_EQ(mine->x, 130.5);
    EXPECT_DOUBLE_EQ(mine->y, 39.75);
    Ref<FinPoint> pooled = mouse->getGamePosition();
    EXPECT_EQ(pooled->x, 100);
    EXPECT_EQ(pooled->y, 50);
    pooled->put();
    mine->put();
}

TEST_F(Mice, ButtonsRememberTheirPressAndMakeSwipesOnRelease) {
    pointAt(40, 30);
    down(0);
    step();
    EXPECT_TRUE(mouse->_leftButton->get_justPressed());
    EXPECT_EQ(mouse->_leftButton->justPressedTimeInTicks, 1000);
    EXPECT_EQ(mouse->_leftButton->justPressedPosition->x, 40);
    step();
    pointAt(90, 70);
    up(0);
    step();
    ASSERT_EQ(FinG::swipes.size(), 1u);
    EXPECT_EQ(text(*FinG::swipes[0]), "-1 40,30@1000 -> 90,70@1032");

    // Down and up between steps: the press shows in the next step, the release and its swipe in
    // the one after. Two releases in one step: swipes in the order left, middle, right.
    down(2);
    up(2);
    down(1);
    up(1);
    step();
    EXPECT_TRUE(FinG::swipes.empty());
    EXPECT_TRUE(mouse->_middleButton->get_justPressed());
    EXPECT_TRUE(mouse->_rightButton->get_justPressed());
    step();
    ASSERT_EQ(FinG::swipes.size(), 2u);
    EXPECT_EQ(text(*FinG::swipes[0]), "-2 90,70@1048 -> 90,70@1064");
    EXPECT_EQ(text(*FinG::swipes[1]), "-3 90,70@1048 -> 90,70@1064");
    EXPECT_FALSE(mouse->_middleButton->get_pressed());

    const Ref<FinSwipe> swipe = FinG::swipes[0];
    const Ref<FinPoint> start = swipe->startPosition;
    swipe->destroy();
    EXPECT_FALSE(swipe->startPosition);
    EXPECT_FALSE(swipe->endPosition);
    EXPECT_TRUE(start->_inPool);

    EXPECT_EQ(FinMouseButton::getByID(-2), mouse->_middleButton.get());
    EXPECT_EQ(FinMouseButton::getByID(0), nullptr);
    EXPECT_EQ(FinMouseButton::getByID(-4), nullptr);
}

TEST_F(Mice, ADisabledMouseIgnoresButtonsAndTheWheelButStillFollowsThePointer) {
    down(0);
    step();
    mouse->enabled = false;
    up(0);
    down(2);
    window->onMouseWheel->dispatch(0, 3, wren::ui::MouseWheelMode::LINES);
    pointAt(12, 8);
    step();
    EXPECT_TRUE(mouse->_leftButton->get_pressed());
    EXPECT_FALSE(mouse->_rightButton->get_pressed());
    EXPECT_EQ(mouse->wheel, 0);
    EXPECT_EQ(mouse->viewX, 12);
    mouse->enabled = true;
    up(0);
    step();
    EXPECT_TRUE(mouse->_leftButton->get_justReleased());
}

TEST_F(Mice, TheWheelLastsOneStepAndKeepsTheLastDelta) {
    window->onMouseWheel->dispatch(0, 3, wren::ui::MouseWheelMode::LINES);
    step();
    EXPECT_EQ(mouse->wheel, 3);
    step();
    EXPECT_EQ(mouse->wheel, 0);
    window->onMouseWheel->dispatch(0, 3, wren::ui::MouseWheelMode::LINES);
    window->onMouseWheel->dispatch(0, -1, wren::ui::MouseWheelMode::LINES);
    step();
    EXPECT_EQ(mouse->wheel, -1);
}

TEST_F(Mice, LeavingTheWindowReleasesTheRightAndMiddleButtonsOnly) {
    down(0);
    down(2);
    step();
    heron::events::MouseEvent::__buttonDown = false;  // the stage only reports a leave with no left press
    window->onLeave->dispatch();
    step();
    EXPECT_TRUE(mouse->_rightButton->get_justReleased());
    EXPECT_TRUE(mouse->_leftButton->get_pressed());
    ASSERT_EQ(FinG::swipes.size(), 1u);
    EXPECT_EQ(FinG::swipes[0]->ID, -3);
}

TEST_F(Mice, CursorVisibilityWithTheSystemCursorAndFocus) {
    ASSERT_TRUE(mouse->cursor) << "the game's start shows the default arrow";
    auto* arrow = mouse->cursor->get_bitmapData();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->width, 24);
    EXPECT_EQ(arrow->height, 32);
    struct Case {
        bool visible, system, container, systemShown;
    };
    for (const Case c : {Case{true, false, true, false}, Case{true, true, false, true}, Case{false, false, false, false},
                         Case{false, true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.visible) + "/" + std::to_string(c.system));
        mouse->set_visible(true);
        mouse->set_useSystemCursor(c.system);
        mouse->set_visible(c.visible);
        EXPECT_EQ(mouse->cursorContainer->get_visible(), c.container);
        EXPECT_EQ(!heron::ui::Mouse::__hidden, c.systemShown);
    }
    mouse->set_useSystemCursor(false);
    mouse->set_visible(true);
    mouse->onFocusLost();
    EXPECT_FALSE(mouse->cursorContainer->get_visible());
    EXPECT_FALSE(heron::ui::Mouse::__hidden);
    mouse->onFocus();
    EXPECT_TRUE(mouse->visible);
    EXPECT_TRUE(mouse->cursorContainer->get_visible());
    EXPECT_TRUE(heron::ui::Mouse::__hidden);

    // Invisible, the container stays where it was; made visible, it is at the pointer again.
    pointAt(50, 60);
    step();
    EXPECT_EQ(mouse->cursorContainer->get_x(), 50);
    mouse->set_visible(false);
    pointAt(70, 80);
    step();
    EXPECT_EQ(mouse->cursorContainer->get_x(), 50);
    mouse->set_visible(true);
    step();
    EXPECT_EQ(mouse->cursorContainer->get_x(), 70);
    EXPECT_EQ(mouse->cursorContainer->get_y(), 80);
}

TEST_F(Mice, LoadTakesAClassABitmapDataAnAssetOrAnythingElse) {
    auto data = make<heron::display::BitmapData>(8, 6, true, 0xFFFF0000);
    mouse->load(Value(data), 0.5, -22, -22);
    const Ref<heron::display::Bitmap> first = mouse->cursor;
    EXPECT_EQ(first->get_bitmapData(), data.get()) << "that very object";
    EXPECT_EQ(first->get_x(), -22);
    EXPECT_EQ(first->get_scaleX(), 0.5);
    mouse->load(Value(3.5));
    EXPECT_EQ(mouse->cursor->get_bitmapData()->width, 24) << "a number gives the arrow";
    EXPECT_EQ(first->parent, nullptr) << "the first bitmap left the container";
    EXPECT_EQ(mouse->cursorContainer->get_numChildren(), 1);
    mouse->load(Value(&heron::display::Bitmap::classInfo()));
    EXPECT_EQ(mouse->cursor->get_bitmapData(), nullptr) << "a class that makes a bitmap";
    mouse->load(Value(&heron::display::BitmapData::classInfo()));
    ASSERT_NE(mouse->cursor->get_bitmapData(), nullptr) << "a class that makes no bitmap: the arrow";
    EXPECT_EQ(mouse->cursor->get_bitmapData()->width, 24);
}

TEST_F(Mice, DestroyWithoutAStageRemovesNothingAndFails) {
    auto lone = make<FinMouse>(make<heron::display::Sprite>());
    lone->_stage = nullptr;
    lone->destroy();
    EXPECT_FALSE(lone->_leftButton);
    EXPECT_FALSE(lone->cursorContainer);
}

// Registered objects hear of the pointer once per step, after the mouse: out, over, move, down,
// up, click, double click and wheel.
struct MouseEvents : Mice {
    void SetUp() override {
        Mice::SetUp();
        manager = make<finch::input::mouse::FinMouseEventManager>();
        cameras = make<finch::CameraList>();
        cameras->items.push_back(camera);
    }
    void TearDown() override {
        manager->destroy();
        manager = nullptr;
        Mice::TearDown();
    }
    // A 20 × 20 object at (x, y) on the test camera whose callbacks log "<name> <what>".
    Ref<finch::input::mouse::FinMouseEvent> watch(const std::string& name, double x, double y, bool children = true) {
        auto object = make<finch::FinObject>(x, y, 20, 20);
        object->set_cameras(cameras);
        auto note = [this, name](const char* what) {
            return finch::input::mouse::FinMouseEvent::Callback(
                [this, name, what](Ref<finch::FinObject>) { log.push_back(name + " " + what); });
        };
        auto event = make<finch::input::mouse::FinMouseEvent>(object, note("down"), note("up"), note("over"), note("out"),
                                                              children, true, false, std::nullopt);
        event->onMouseClick = note("click");
        event->onMouseDoubleClick = note("double");
        event->onMouseMove = note("move");
        event->onMouseWheel = note("wheel");
        return manager->add(event);
    }
    // One step at that tick count: the mouse, then the manager.
    std::vector<std::string> at(int32_t ticks) {
        log.clear();
        game->ticks = ticks;
        FinG::swipes.clear();
        mouse->update();
        manager->update(1.0 / 60);
        return log;
    }
    using Log = std::vector<std::string>;
    Ref<finch::input::mouse::FinMouseEventManager> manager;
    Ref<finch::CameraList> cameras;
    Log log;
};

TEST_F(MouseEvents, OverClickAndDoubleClickInTheirOrder) {
    auto a = watch("a", 10, 10);
    pointAt(15, 15);
    EXPECT_EQ(at(0), (Log{"a over", "a move"}));
    EXPECT_EQ(at(16), Log{});
    down(0);
    EXPECT_EQ(at(32), (Log{"a down"}));
    up(0);
    EXPECT_EQ(at(48), (Log{"a up", "a click"}));
    // The second release 500 ticks after the first makes a double click; at 501 it does not.
    for (int32_t gap : {500, 501}) {
        SCOPED_TRACE(gap);
        down(0);
        at(100 + 48);
        up(0);
        const Log second = at(48 + gap);
        EXPECT_EQ(second, gap == 500 ? (Log{"a up", "a click", "a double"}) : (Log{"a up", "a click"}));
        // Whatever happened, the next click starts afresh after a long pause.
        down(0);
        at(3000);
        up(0);
        at(3016);
        EXPECT_EQ(at(5000), Log{});
        manager->mouseClickedTime = 48;
        manager->_clickList = finch::input::mouse::FinMouseEventManager::Events{a};
    }

    // Pressed on, released off: no click.
    down(0);
    at(6000);
    pointAt(200, 200);
    up(0);
    EXPECT_EQ(at(6016), (Log{"a out"}));
}

TEST_F(MouseEvents, MouseChildrenHiddenObjectsAndTheVisibleArea) {
    auto top = watch("top", 10, 10, false);
    auto under = watch("under", 15, 15);
    pointAt(20, 20);
    EXPECT_EQ(at(0), (Log{"top over", "top move"})) << "a hit without mouseChildren ends the search";
    top->mouseChildren = true;
    EXPECT_EQ(at(16), (Log{"under over"}));
    top->object->set_visible(false);
    EXPECT_EQ(at(32), (Log{"top out"}));
    EXPECT_EQ(at(48), Log{}) << "out once";
    top->object->set_visible(true);

    // Zoomed, the view ends at the margins even where an object's rectangle reaches on.
    camera->set_zoom(2);
    camera->scroll->set(-150, -80);
    pointAt(2, 2);
    EXPECT_EQ(at(64), (Log{"under out", "top over", "top move"}));
    pointAt(0, 0);
    EXPECT_EQ(at(80), (Log{"top out"}));

    // A state switch drops every registration.
    FinG::signals->preStateSwitch->dispatch0();
    EXPECT_FALSE(top->object);
    EXPECT_FALSE(under->mouseButtons);
    EXPECT_TRUE(manager->_list->empty());
}

TEST_F(MouseEvents, TheFrameworkHasOneAmongItsPlugins) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.input.mouse.FinMouseEventManager");
    ASSERT_NE(info, nullptr);
    const auto global = finch::input::mouse::FinMouseEvent::globalManager;
    ASSERT_TRUE(global);
    EXPECT_EQ(FinG::plugins->list[2].get(), global.get());
    EXPECT_EQ(info->getField(*global, "maxDoubleClickDelay").toInt32(), 500);
    EXPECT_EQ(info->getField(*global, "mouseClickedTime").toInt32(), -1);
    // Buttons other than the three are skipped; a left entry twice presses twice.
    auto twice = watch("t", 0, 0);
    twice->mouseButtons = std::vector<int32_t>{-1, 7, -1};
    pointAt(5, 5);
    at(0);
    down(0);
    EXPECT_EQ(at(16), (Log{"t down", "t down"}));
}

}  // namespace
