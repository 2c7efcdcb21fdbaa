// The text-label button on the screen of the whole program: a "Play" button driven by the mouse
// through SDL's queue, the window and the stage, each of its four looks read back from the GL
// context: the face grey of its frame, where the label's text lies and how dark it is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinState.h"
#include "finch/input/mouse/FinMouse.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/ui/FinButton.h"
#include "finch/ui/FinButtonState.h"
#include "game/GameHarness.h"

namespace {

using finch::FinG;
using finch::ui::FinButton;
using finch::ui::FinButtonState;
using testsupport::GameHarness;

constexpr int32_t kLeft = 300;
constexpr int32_t kTop = 200;
// The label's dark grey, 0x333333.
constexpr double kInk = 0x33;

struct ButtonState : finch::FinState {
    void create() override {
        // The game's own pointer picture would lie over the button.
        FinG::mouse->set_visible(false);
        cameras = runtime::make<finch::CameraList>();
        cameras->items.push_back(FinG::camera);
        play = runtime::make<FinButton>(kLeft, kTop, std::string("Play"), [this] { log.push_back("up"); });
        play->onDown->callback = [this] { log.push_back("down"); };
        play->onOver->callback = [this] { log.push_back("over"); };
        play->onOut->callback = [this] { log.push_back("out"); };
        play->set_cameras(cameras);
        add(play);
    }
    std::string events() {
        std::string out;
        for (const std::string& e : log) out += (out.empty() ? "" : " ") + e;
        log.clear();
        return out;
    }

    runtime::Ref<finch::CameraList> cameras;
    runtime::Ref<FinButton> play;
    std::vector<std::string> log;
};

// What the last frame shows of the button.
struct Look {
    uint32_t face = 0;        // a face pixel left of the text
    int32_t inkTop = -1;      // first row with text, from the button's top
    int32_t inkLeft = -1;     // first and last column with text, from the button's left
    int32_t inkRight = -1;
    double alpha = 0;         // the text's strength over the face
};

Look look(const GameHarness& game) {
    Look l;
    l.face = game.pixel(kLeft + 6, kTop + 10);
    const double face = l.face & 0xFF;
    int32_t darkest = 255;
    for (int32_t y = 2; y < 18; ++y) {
        for (int32_t x = 2; x < 78; ++x) {
            const int32_t grey = static_cast<int32_t>(game.pixel(kLeft + x, kTop + y) & 0xFF);
            if (grey >= face - 8) continue;
            if (l.inkTop < 0) l.inkTop = y;
            if (l.inkLeft < 0 || x < l.inkLeft) l.inkLeft = x;
            if (x > l.inkRight) l.inkRight = x;
            if (grey < darkest) darkest = grey;
        }
    }
    l.alpha = (face - darkest) / (face - kInk);
    return l;
}

uint32_t grey(uint32_t level) { return 0xFF000000u | level << 16 | level << 8 | level; }

class ButtonScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.start());
        state = runtime::make<ButtonState>();
        game.switchTo(runtime::Value(state));
        ASSERT_EQ(FinG::get_state(), state.get());
        away();
    }
    void away() {
        game.mouseMove(20, 20);
        game.frames(1);
    }
    void over() {
        game.mouseMove(kLeft + 12, kTop + 8);
        game.frames(1);
    }
    GameHarness game;
    runtime::Ref<ButtonState> state;
};

TEST_F(ButtonScreen, PlayShowsItsFourLooksUnderTheMouse) {
    FinButton& play = *state->play;
    ASSERT_TRUE(play.label);
    EXPECT_EQ(play.label->x, kLeft);
    EXPECT_EQ(play.label->y, kTop + 3);

    const Look normal = look(game);
    EXPECT_EQ(normal.face, grey(192));
    ASSERT_GE(normal.inkTop, 3) << "the text lies below the label's top";
    EXPECT_NEAR((normal.inkLeft + normal.inkRight) / 2.0, 39.5, 2.5) << "centred";
    EXPECT_NEAR(normal.alpha, 0.8, 0.04);

    over();
    EXPECT_EQ(state->events(), "over");
    const Look highlight = look(game);
    EXPECT_EQ(highlight.face, grey(211));
    EXPECT_EQ(highlight.inkTop, normal.inkTop);
    EXPECT_NEAR(highlight.alpha, 1.0, 0.04);

    game.mouseDown();
    game.frames(1);
    EXPECT_EQ(state->events(), "down");
    const Look pressed = look(game);
    EXPECT_EQ(pressed.face, grey(161));
    EXPECT_EQ(pressed.inkTop, normal.inkTop + 1) << "the label drops one pixel";
    EXPECT_EQ(pressed.inkLeft, normal.inkLeft);
    EXPECT_NEAR(pressed.alpha, 0.5, 0.04);

    game.mouseUp();
    game.frames(1);
    EXPECT_EQ(state->events(), "up");
    EXPECT_EQ(look(game).face, grey(211));

    play.set_status(FinButtonState::DISABLED);
    game.frames(1);
    const Look disabled = look(game);
    EXPECT_EQ(disabled.face, grey(192));
    EXPECT_EQ(game.pixel(kLeft + 6, kTop + 1), grey(192)) << "flat: no lit top edge";
    EXPECT_EQ(disabled.inkTop, normal.inkTop);
    EXPECT_NEAR(disabled.alpha, 0.3, 0.04);

    // Disabled, then hidden: nothing the mouse does fires anything.
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide);
        play.set_visible(!hide);
        game.mouseDown();
        game.frames(1);
        away();
        over();
        game.mouseUp();
        game.frames(1);
        EXPECT_EQ(state->events(), "");
        play.set_status(FinButtonState::NORMAL);
    }
    EXPECT_EQ(game.pixel(kLeft + 6, kTop + 10), game.pixel(20, 20)) << "hidden: only the background";
}

TEST_F(ButtonScreen, LeavingSwipingBackAndASecondCamera) {
    FinButton& play = *state->play;
    EXPECT_EQ(look(game).face, grey(192));

    // Press, leave: out; the release away fires nothing.
    over();
    game.mouseDown();
    game.frames(1);
    away();
    game.mouseUp();
    game.frames(1);
    EXPECT_EQ(state->events(), "over down out");
    EXPECT_EQ(look(game).face, grey(192));

    // Press, leave while held, come back: pressed again by the swipe, and the release clicks.
    over();
    game.mouseDown();
    game.frames(1);
    away();
    over();
    EXPECT_EQ(state->events(), "over down out down");
    EXPECT_EQ(look(game).face, grey(161));
    game.mouseUp();
    game.frames(1);
    EXPECT_EQ(state->events(), "up");

    // Seen through two cameras at the pointer, one press is two presses.
    // It draws nothing: the input goes through every camera of the button, shown or not.
    auto second = runtime::make<finch::FinCamera>(0, 0, FinG::width, FinG::height, 1);
    second->visible = false;
    FinG::cameras->add(second, false);
    state->cameras->items.push_back(second);
    game.mouseDown();
    game.frames(1);
    EXPECT_EQ(state->events(), "down down");
    game.mouseUp();
    game.frames(1);
    EXPECT_EQ(state->events(), "up");
    EXPECT_EQ(play.status, FinButtonState::HIGHLIGHT);
    state->cameras->items.pop_back();
    FinG::cameras->remove(second);
}

}  // namespace
