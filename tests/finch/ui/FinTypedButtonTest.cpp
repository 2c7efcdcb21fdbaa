// The framework button under the mouse: statuses, events and label follow-up, driven by the
// window's own mouse reports through the stage and the framework mouse of a game object, one
// update step at a time (the mouse first, then the buttons, as the game's step runs them).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FinInputs.h"
#include "FrameworkImages.h"
#include "StageFixture.h"
#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/animation/FinAnimation.h"
#include "finch/animation/FinAnimationController.h"
#include "finch/graphics/frames/FinFrame.h"
#include "finch/input/FinInputState.h"
#include "finch/input/mouse/FinMouse.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/ui/FinTypedButton.h"
#include "finch/ui/_FinButton/FinButtonState_Impl_.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/ui/Mouse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace {

using finch::CameraList;
using finch::FinCamera;
using finch::FinG;
using finch::FinGame;
using finch::FinSprite;
using finch::math::FinPoint;
using finch::ui::FinButtonState;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using TypedButton = finch::ui::FinTypedButton<FinSprite>;
using S = finch::input::FinInputState;

constexpr int32_t kLeftButton = 0;
constexpr int32_t kRightButton = 2;

struct TypedButtons : testsupport::StageFixture {
    void SetUp() override {
        StageFixture::SetUp();
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        stage->addChild(heron::Lib::get_current());
        game = make<FinGame>(0, 0, Value(), 60, 60, true);
        heron::Lib::get_current()->addChild(game.get());
        game->ticks = 1000;
        mouse = FinG::mouse;
        camera = make<FinCamera>(0, 0, 400, 300, 1);
        FinG::camera = camera;
        cameras = make<CameraList>();
        cameras->items.push_back(camera);
    }
    void TearDown() override {
        for (const Ref<TypedButton>& b : buttons) {
            if (b->input) b->destroy();
        }
        buttons.clear();
        FinG::camera = nullptr;
        if (game && game->parent) game->parent->removeChild(game.get());
        game = nullptr;
        mouse = nullptr;
        FinG::updateFramerate = 0;
        FinG::drawFramerate = 0;
        while (!FinG::cameras->list.empty()) FinG::cameras->remove(FinG::cameras->list.front());
        testsupport::dropInputManagers();
        FinG::bitmap->reset();
        heron::ui::Mouse::show();
        StageFixture::TearDown();
    }

    // A button at (100, 50), 80 × 20, seen through the test's cameras, that logs its events.
    Ref<TypedButton> button(double x = 100, double y = 50) {
        Ref<TypedButton> b = make<TypedButton>(x, y);
        b->set_cameras(cameras);
        const std::string tag = buttons.empty() ? "" : std::to_string(buttons.size());
        b->onDown->callback = [this, tag] { log.push_back("down" + tag); };
        b->onUp->callback = [this, tag] { log.push_back("up" + tag); };
        b->onOver->callback = [this, tag] { log.push_back("over" + tag); };
        b->onOut->callback = [this, tag] { log.push_back("out" + tag); };
        buttons.push_back(b);
        return b;
    }
    void moveTo(double x, double y) {
        pointerX = x;
        pointerY = y;
        window->onMouseMove->dispatch(x, y);
    }
    void press(int32_t which = kLeftButton) { window->onMouseDown->dispatch(pointerX, pointerY, which); }
    void release(int32_t which = kLeftButton) { window->onMouseUp->dispatch(pointerX, pointerY, which); }
    // One update step: the pending pointer move, the mouse, then every button.
    void step() {
        stage->__dispatchPendingMouseEvent();
        FinG::swipes.clear();
        mouse->update();
        // Not held by the loop: a callback may drop a button's last reference during its update.
        std::vector<TypedButton*> now;
        for (const Ref<TypedButton>& b : buttons) now.push_back(b.get());
        for (TypedButton* b : now) {
            if (b->exists && b->active) b->update(1.0 / 60);
        }
        game->ticks += 16;
    }
    // The log since the last call, joined by spaces.
    std::string events() {
        std::string out;
        for (const std::string& e : log) out += (out.empty() ? "" : " ") + e;
        log.clear();
        return out;
    }
    static std::string playing(TypedButton& b) {
        return b.animation->_curAnim && b.animation->_curAnim->name ? *b.animation->_curAnim->name : std::string("-");
    }

    Ref<FinGame> game;
    Ref<finch::input::mouse::FinMouse> mouse;
    Ref<FinCamera> camera;
    Ref<CameraList> cameras;
    testsupport::FrameworkImages images;
    double pointerX = 0;
    double pointerY = 0;
    std::vector<Ref<TypedButton>> buttons;
    std::vector<std::string> log;
};

TEST_F(TypedButtons, ANewButtonShowsItsFirstFrameUntilItsFirstVisibleUpdate) {
    bool clicked = false;
    Ref<TypedButton> b = make<TypedButton>(10, 20, [&] { clicked = true; });
    buttons.push_back(b);
    b->set_cameras(cameras);
    EXPECT_EQ(b->x, 10);
    EXPECT_EQ(b->width, 80);
    EXPECT_EQ(b->height, 20);
    EXPECT_EQ(b->get_numFrames(), 4);
    EXPECT_EQ(b->animation->frameIndex, 0);
    EXPECT_EQ(playing(*b), "-");
    EXPECT_EQ(b->lastStatus, -1);
    EXPECT_EQ(b->status, FinButtonState::NORMAL);
    EXPECT_EQ(b->scrollFactor->x, 0);
    EXPECT_EQ(b->scrollFactor->y, 0);
    EXPECT_TRUE(std::isinf(b->maxInputMovement));
    EXPECT_EQ(b->mouseButtons, std::vector<int32_t>{-1});
    EXPECT_EQ(*b->labelAlphas, (std::vector<double>{0.8, 1.0, 0.5, 0.3}));
    ASSERT_EQ(b->labelOffsets->size(), 4u);
    EXPECT_EQ((*b->labelOffsets)[2]->y, 1);
    EXPECT_FALSE(b->checkTouchOverlap());
    b->onUp->fire();
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(b->onDown->callback);

    b->set_status(FinButtonState::DISABLED);
    EXPECT_EQ(b->animation->frameIndex, 0) << "set_status leaves the animation";
    step();
    EXPECT_EQ(playing(*b), "disabled");
    EXPECT_EQ(b->lastStatus, FinButtonState::DISABLED);
    b->animation->play(std::string("normal"));
    step();
    EXPECT_EQ(playing(*b), "normal") << "restarted only when the status changed";

    // Each status has its own one-frame animation.
    for (int32_t s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        b->set_status(s);
        b->updateStatusAnimation();
        EXPECT_EQ(playing(*b), *finch::ui::_FinButton::FinButtonState_Impl_::toString(s));
        EXPECT_EQ(b->animation->frameIndex, s);
    }
    b->set_status(9);
    b->updateStatusAnimation();
    EXPECT_EQ(playing(*b), "-") << "no name stops the animation";

    // A graphic of one frame shows it for every status.
    b->makeGraphic(40, 10, 0xFF00FF00u);
    b->set_status(FinButtonState::DISABLED);
    b->updateStatusAnimation();
    EXPECT_EQ(playing(*b), "disabled");
    EXPECT_EQ(b->animation->frameIndex, 0);
}

TEST_F(TypedButtons, StatusNamesAndCreationByName) {
    using finch::ui::_FinButton::FinButtonState_Impl_;
    const runtime::ClassInfo* impl = runtime::ClassInfo::forName("finch.ui._FinButton.FinButtonState_Impl_");
    ASSERT_TRUE(impl);
    const Value names[] = {Value("normal"), Value("highlight"), Value("pressed"), Value("disabled"), Value(), Value()};
    const int32_t states[] = {0, 1, 2, 3, 4, -1};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(states[i]);
        const Value arg[] = {Value(states[i])};
        EXPECT_EQ((*impl->getStatic("toString").asFunction())(arg), names[i]);
        EXPECT_EQ((*impl->getStatic("toInt").asFunction())(arg), Value(states[i]));
    }

    int32_t clicks = 0;
    const Value clickArgs[] = {Value(5), Value(6), Value(runtime::DynamicFunction([&](runtime::Args) {
                                   ++clicks;
                                   return Value();
                               }))};
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.ui.FinTypedButton");
    ASSERT_TRUE(info);
    Ref<TypedButton> b = Value(info->create(clickArgs)).as<TypedButton>();
    ASSERT_TRUE(b);
    buttons.push_back(b);
    EXPECT_EQ(b->x, 5);
    EXPECT_EQ(b->y, 6);
    b->onUp->fire();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(info->base(), &FinSprite::classInfo());

    // Status and label by name: property access runs the setters, field access does not.
    auto sprite = make<FinSprite>();
    info->setProperty(*b, "label", Value(sprite));
    EXPECT_EQ(b->_spriteLabel, sprite);
    EXPECT_EQ(sprite->x, 5);
    info->setProperty(*b, "status", Value(FinButtonState::PRESSED));
    EXPECT_EQ(sprite->alpha, 0.5);
    EXPECT_EQ(sprite->y, 7);
    info->setField(*b, "status", Value(FinButtonState::NORMAL));
    EXPECT_EQ(sprite->alpha, 0.5);
    info->setProperty(*b, "label", Value(make<FinPoint>(1, 1)));
    EXPECT_FALSE(b->label);
    EXPECT_FALSE(b->_spriteLabel);
    b->input->press();
    EXPECT_EQ(info->getProperty(*b, "justPressed"), Value(true));
    EXPECT_EQ(info->getProperty(*b, "pressed"), Value(true));
    EXPECT_EQ(info->getProperty(*b, "justReleased"), Value(false));

    // An event by name takes only a framework sound as its sound, or none.
    const runtime::ClassInfo* event = runtime::ClassInfo::forName("finch.ui._FinButton.FinButtonEvent");
    ASSERT_TRUE(event);
    const Value notASound[] = {Value(), Value(make<FinSprite>())};
    EXPECT_THROW((void)event->create(notASound), runtime::Exception);
    const Value eventArgs[] = {Value(), Value()};
    Ref<runtime::Object> e = event->create(eventArgs);
    EXPECT_EQ(event->getField(*e, "sound"), Value());
    EXPECT_EQ(event->getField(*e, "callback"), Value());
}

TEST_F(TypedButtons, AClickFiresDownInTheUpdateAndUpFromTheStageAtOnce) {
    Ref<TypedButton> b = button();
    moveTo(120, 60);
    step();
    EXPECT_EQ(events(), "over");
    EXPECT_EQ(b->status, FinButtonState::HIGHLIGHT);
    step();
    EXPECT_EQ(events(), "") << "a highlighted button under the pointer stays so";

    press();
    EXPECT_EQ(events(), "") << "the press is seen by the next update";
    step();
    EXPECT_EQ(events(), "down");
    EXPECT_EQ(b->status, FinButtonState::PRESSED);
    EXPECT_EQ(b->currentInput.get(), mouse->_leftButton.get());
    EXPECT_TRUE(b->get_justPressed());
    step();
    EXPECT_TRUE(b->get_pressed());
    EXPECT_FALSE(b->get_justPressed());

    release();
    EXPECT_EQ(events(), "up") << "the stage's mouseUp fires the click while the event is dispatched";
    EXPECT_EQ(b->status, FinButtonState::HIGHLIGHT);
    EXPECT_FALSE(b->currentInput);
    EXPECT_TRUE(b->get_justReleased());
    step();
    EXPECT_EQ(events(), "");

    moveTo(300, 200);
    step();
    EXPECT_EQ(events(), "out");
    EXPECT_EQ(b->status, FinButtonState::NORMAL);

    // The right and bottom edges lie outside, the left and top inside.
    const struct {
        double x, y;
        bool over;
    } edges[] = {{100, 50, true}, {179, 69, true}, {180, 60, false}, {120, 70, false}, {99, 60, false}};
    for (const auto& e : edges) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y);
        moveTo(e.x, e.y);
        step();
        EXPECT_EQ(b->status, e.over ? FinButtonState::HIGHLIGHT : FinButtonState::NORMAL);
        moveTo(300, 200);
        step();
        events();
    }
}

TEST_F(TypedButtons, LeavingWhileHeldThenSwipingBackPressesWithoutCapture) {
    Ref<TypedButton> b = button();
    moveTo(120, 60);
    press();
    step();
    EXPECT_EQ(events(), "down");
    moveTo(300, 200);
    step();
    EXPECT_EQ(events(), "out");
    EXPECT_EQ(b->status, FinButtonState::NORMAL);
    EXPECT_EQ(b->currentInput.get(), mouse->_leftButton.get()) << "leaving keeps the capture";

    moveTo(130, 60);
    step();
    EXPECT_EQ(events(), "down") << "held, not just pressed: a swipe";
    EXPECT_EQ(b->status, FinButtonState::PRESSED);
    release();
    EXPECT_EQ(events(), "up");

    // Press, leave and release away: the release fires nothing.
    press();
    step();
    moveTo(300, 200);
    step();
    EXPECT_EQ(events(), "down out");
    release();
    step();
    EXPECT_EQ(events(), "");
    EXPECT_EQ(b->status, FinButtonState::NORMAL);
}

TEST_F(TypedButtons, WithoutSwipingAHeldButtonOnlyHighlightsAndAStaleCaptureClicksOnRelease) {
    Ref<TypedButton> b = button();
    b->allowSwiping = false;
    moveTo(300, 200);
    press();
    step();
    moveTo(120, 60);
    step();
    EXPECT_EQ(events(), "over");
    release();
    step();
    EXPECT_EQ(events(), "") << "no capture, no click";

    // Pressed here, left, released elsewhere: the capture is still recorded.
    press();
    step();
    moveTo(300, 200);
    step();
    release();
    step();
    EXPECT_EQ(events(), "down out");
    ASSERT_EQ(b->currentInput.get(), mouse->_leftButton.get());
    press();
    step();
    moveTo(120, 60);
    step();
    EXPECT_EQ(events(), "over");
    release();
    EXPECT_EQ(events(), "") << "the stage's listener acts on pressed buttons only";
    step();
    EXPECT_EQ(events(), "up") << "the captured release over the button clicks";
    EXPECT_EQ(b->status, FinButtonState::HIGHLIGHT);
    EXPECT_FALSE(b->currentInput);
}

TEST_F(TypedButtons, TwoCamerasPressTwiceButHighlightOnce) {
    auto second = make<FinCamera>(0, 0, 400, 300, 1);
    second->scroll->set(35, 12);
    cameras->items.push_back(second);
    Ref<TypedButton> b = button();
    moveTo(120, 60);
    step();
    EXPECT_EQ(events(), "over");
    press();
    step();
    EXPECT_EQ(events(), "down down");
    release();
    EXPECT_EQ(events(), "up");
    second->destroy();
}

TEST_F(TypedButtons, MovingTooFarFromThePressLetsGoOfIt) {
    for (const bool swiping : {false, true}) {
        SCOPED_TRACE(swiping);
        Ref<TypedButton> b = button();
        b->maxInputMovement = 10;
        b->allowSwiping = swiping;
        moveTo(110, 55);
        step();
        press();
        step();
        EXPECT_EQ(events(), "over down");
        moveTo(121, 55);
        step();
        EXPECT_EQ(events(), "out") << "11 view pixels: the camera sees no overlap";
        EXPECT_FALSE(b->currentInput);
        step();
        EXPECT_EQ(events(), swiping ? "down" : "over");
        release();
        step();
        EXPECT_EQ(events(), swiping ? "up" : "");
        moveTo(300, 200);
        step();
        events();
        b->destroy();
        buttons.clear();
    }
}

TEST_F(TypedButtons, DisabledAndHiddenButtonsFireNothing) {
    Ref<TypedButton> b = button();
    auto sprite = make<FinSprite>();
    b->set_label(sprite);
    b->set_status(FinButtonState::DISABLED);
    EXPECT_DOUBLE_EQ(sprite->alpha, 0.3);
    for (int round = 0; round < 2; ++round) {
        moveTo(120, 60);
        step();
        press();
        step();
        moveTo(300, 200);
        step();
        moveTo(120, 60);
        release();
        step();
    }
    EXPECT_EQ(events(), "");
    EXPECT_EQ(b->status, FinButtonState::DISABLED);
    EXPECT_EQ(playing(*b), "disabled");
    EXPECT_EQ(b->input->current, S::RELEASED);
    b->set_status(FinButtonState::NORMAL);
    step();
    EXPECT_EQ(events(), "over");

    // Hidden: the status stays, the stage's listener does nothing, the button's input advances.
    press();
    step();
    EXPECT_EQ(events(), "down");
    b->set_visible(false);
    moveTo(300, 200);
    step();
    EXPECT_EQ(b->input->current, S::PRESSED);
    release();
    step();
    press();
    step();
    EXPECT_EQ(events(), "");
    EXPECT_EQ(b->status, FinButtonState::PRESSED);
    release();
}

TEST_F(TypedButtons, OtherMouseButtonsAndADisabledMouse) {
    Ref<TypedButton> b = button();
    b->mouseButtons = {-3, 7};
    moveTo(120, 60);
    step();
    press(kLeftButton);
    step();
    EXPECT_EQ(events(), "over");
    release(kLeftButton);
    press(kRightButton);
    step();
    EXPECT_EQ(events(), "down");
    EXPECT_EQ(b->currentInput.get(), mouse->_rightButton.get());
    release(kRightButton);
    EXPECT_EQ(events(), "") << "the stage's mouseUp is the left button's";
    step();
    EXPECT_EQ(events(), "up");

    moveTo(300, 200);
    step();
    events();
    mouse->enabled = false;
    moveTo(120, 60);
    step();
    EXPECT_EQ(events(), "");
    EXPECT_EQ(b->status, FinButtonState::NORMAL);
    mouse->enabled = true;
}

TEST_F(TypedButtons, TheLabelFollowsStatusPositionAlphaAndScrollFactor) {
    Ref<TypedButton> b = button(10, 20);
    auto sprite = make<FinSprite>(500, 500);
    Ref<FinPoint> ownScroll = sprite->scrollFactor;
    b->set_label(sprite);
    EXPECT_TRUE(ownScroll->_inPool);
    EXPECT_EQ(sprite->scrollFactor, b->scrollFactor);
    EXPECT_EQ(sprite->x, 10);
    EXPECT_EQ(sprite->y, 20);
    EXPECT_EQ(sprite->alpha, 1) << "set_label leaves the alpha";
    b->scrollFactor->set(0.5, 0.25);
    EXPECT_EQ(sprite->scrollFactor->x, 0.5);
    b->set_label(sprite);
    EXPECT_FALSE(b->scrollFactor->_inPool) << "the same label again keeps the shared point";

    b->set_alpha(0.5);
    const struct {
        int32_t status;
        double alpha, y;
    } cases[] = {{FinButtonState::HIGHLIGHT, 0.5, 20}, {FinButtonState::PRESSED, 0.25, 21}, {FinButtonState::NORMAL, 0.4, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        b->set_status(c.status);
        EXPECT_DOUBLE_EQ(sprite->alpha, c.alpha);
        EXPECT_EQ(sprite->y, c.y);
    }
    b->pixelPerfectPosition = true;
    b->set_x(10.7);
    EXPECT_EQ(sprite->x, 10);
    b->pixelPerfectPosition = false;
    b->set_x(10.7);
    EXPECT_DOUBLE_EQ(sprite->x, 10.7);

    // A status without table entries leaves the label; a null offset counts as (0, 0).
    b->set_status(FinButtonState::PRESSED);
    b->set_status(7);
    EXPECT_DOUBLE_EQ(sprite->alpha, 0.25);
    EXPECT_EQ(sprite->y, 21);
    (*b->labelOffsets)[1]->put();
    (*b->labelOffsets)[1] = nullptr;
    b->set_y(30);
    b->set_status(FinButtonState::HIGHLIGHT);
    EXPECT_EQ(sprite->y, 30);
    EXPECT_DOUBLE_EQ(sprite->x, 10.7);
}

TEST_F(TypedButtons, ACallbackThatDestroysItsButtonEndsThatStep) {
    struct Case {
        const char* name;
        bool dropLastReference;
    };
    for (const Case c : {Case{"destroy", false}, Case{"destroy and drop", true}}) {
        SCOPED_TRACE(c.name);
        Ref<TypedButton> b = button();
        Ref<TypedButton> other = button(100, 50);
        // A second camera would run the transition again on the destroyed button.
        auto second = make<FinCamera>(0, 0, 400, 300, 1);
        cameras->items.push_back(second);
        FinSprite* labelSeen = nullptr;
        auto sprite = make<FinSprite>();
        b->set_label(sprite);
        const runtime::Weak<TypedButton> watch(b.get());
        b->onDown->callback = [&, c] {
            log.push_back("down");
            Ref<TypedButton> self = watch.lock();
            self->destroy();
            labelSeen = self->_spriteLabel.get();
            if (c.dropLastReference) {
                buttons.erase(buttons.begin());
                b = nullptr;
            }
        };
        moveTo(120, 60);
        press();
        step();
        EXPECT_EQ(events(), "down down1 down1") << "once, then the other button through both cameras";
        EXPECT_FALSE(labelSeen);
        EXPECT_FALSE(sprite->exists);
        EXPECT_EQ(watch.lock() == nullptr, c.dropLastReference);
        release();
        EXPECT_EQ(events(), "up1");
        other->destroy();
        second->destroy();
        cameras->items.pop_back();
        buttons.clear();
        b = nullptr;
        moveTo(300, 200);
        step();
    }

    // The click's callback destroys its button from within the stage's dispatch.
    Ref<TypedButton> b = button();
    b->onUp->callback = [&] {
        log.push_back("up");
        buttons.clear();
        b->destroy();
        b = nullptr;
    };
    moveTo(120, 60);
    press();
    step();
    release();
    EXPECT_EQ(events(), "down up");
    press();
    release();
    EXPECT_EQ(events(), "");
}

TEST_F(TypedButtons, DestroyReturnsItsPointsAndLeavesTheStage) {
    Ref<TypedButton> b = button();
    auto sprite = make<FinSprite>();
    b->set_label(sprite);
    const Ref<FinPoint> pressedOffset = (*b->labelOffsets)[2];
    const Ref<finch::ui::_FinButton::FinButtonEvent> down = b->onDown;
    moveTo(120, 60);
    press();
    step();
    EXPECT_EQ(events(), "down");
    b->destroy();
    EXPECT_FALSE(b->label);
    EXPECT_FALSE(sprite->exists);
    EXPECT_FALSE(b->onUp);
    EXPECT_FALSE(down->callback);
    EXPECT_FALSE(b->labelOffsets);
    EXPECT_FALSE(b->labelAlphas);
    EXPECT_TRUE(pressedOffset->_inPool);
    EXPECT_FALSE(b->input);
    EXPECT_EQ(b->mouseButtons, std::vector<int32_t>{-1});
    EXPECT_FALSE(b->get_pressed());
    release();
    EXPECT_EQ(events(), "") << "no listener on the stage any more";
}

}  // namespace
