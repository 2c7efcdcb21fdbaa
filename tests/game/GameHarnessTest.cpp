// The game harness itself: the program's start-up on the offscreen driver, one update step of
// 1/60 s per frame, a seeded random generator, SDL input reaching the framework and frames read
// back from the GL context; shown with a tiny state that paints one colour per step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

#include "finch/FinG.h"
#include "finch/FinCamera.h"
#include "finch/FinGame.h"
#include "finch/FinSprite.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/FinState.h"
#include "finch/input/FinInputState.h"
#include "finch/input/gamepad/FinGamepad.h"
#include "finch/input/gamepad/FinGamepadManager.h"
#include "finch/input/keyboard/FinKey.h"
#include "finch/input/keyboard/FinKeyboard.h"
#include "game/GameHarness.h"
#include "heron/display/Application.h"
#include "heron/display/Graphics.h"
#include "heron/display/Shape.h"
#include "heron/display/Stage.h"
#include "heron/events/MouseEvent.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Value.h"
#include "wren/ui/Window.h"

namespace {

using finch::FinG;
using finch::input::FinInputState;
using finch::input::keyboard::FinKey;
using testsupport::GameHarness;

// Paints the whole game one colour, a new one every step, and notes what each step saw.
struct ColourState : finch::FinState {
    static uint32_t colourOf(int step) { return 0xFF000000u | (static_cast<uint32_t>(step * 40) % 256 << 16) | 0x60A0u; }

    void create() override {
        shape = runtime::make<heron::display::Shape>();
        FinG::game->addChild(shape.get());
    }
    void update(double elapsed) override {
        ++steps;
        stepTimes.push_back(elapsed);
        if (onStep) onStep();
        FinState::update(elapsed);
    }
    void draw() override {
        auto& g = shape->get_graphics();
        g.clear();
        g.beginFill(static_cast<int32_t>(colourOf(steps) & 0xFFFFFF), 1);
        g.drawRect(0, 0, FinG::width, FinG::height);
        FinState::draw();
    }
    void destroy() override {
        if (shape && shape->parent) shape->parent->removeChild(shape.get());
        FinState::destroy();
    }

    runtime::Ref<heron::display::Shape> shape;
    int steps = 0;
    std::vector<double> stepTimes;
    std::function<void()> onStep;
};

class GameHarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.start());
        state = runtime::make<ColourState>();
        game.switchTo(runtime::Value(state));
        ASSERT_EQ(FinG::get_state(), state.get());
    }
    GameHarness game;
    runtime::Ref<ColourState> state;
};

TEST_F(GameHarnessTest, EveryFrameIsOneStepOfASixtiethAndIsReadBack) {
    ASSERT_EQ(state->steps, 1) << "the switch's own frame";
    const int32_t start = GameHarness::clock();
    for (int frame = 2; frame <= 120; ++frame) {
        game.frames(1);
        ASSERT_EQ(state->steps, frame);
        if (frame % 40 == 0) {
            SCOPED_TRACE(frame);
            constexpr int32_t w = GameHarness::kWidth, h = GameHarness::kHeight;
            for (const auto& [x, y] : {std::pair{0, 0}, {w / 2, h / 2}, {w - 1, h - 1}}) {
                EXPECT_EQ(game.pixel(x, y), ColourState::colourOf(frame));
            }
        }
    }
    for (double elapsed : state->stepTimes) ASSERT_EQ(elapsed, 1.0 / 60);
    // The clock keeps to the steps' time, to the millisecond.
    EXPECT_NEAR(GameHarness::clock() - start, 119 * 1000.0 / 60, 1.0);
    const int before = game.presented();
    game.seconds(0.5);
    EXPECT_EQ(state->steps, 150);
    EXPECT_EQ(game.presented(), before + 30);
}

TEST_F(GameHarnessTest, TheRandomGeneratorIsSeededAtEveryStart) {
    EXPECT_EQ(FinG::random->initialSeed, GameHarness::kSeed);
    const int32_t first = FinG::random->int_(0, 1000000);
    game.game()->_resetGame = true;  // a game reset draws a new seed, then the harness's again
    game.frames(1);
    EXPECT_EQ(FinG::random->initialSeed, GameHarness::kSeed);
    EXPECT_EQ(FinG::random->int_(0, 1000000), first);
}

TEST_F(GameHarnessTest, KeysReachTheFrameworkKeyboardStepByStep) {
    const runtime::Ref<finch::input::keyboard::FinKeyboard> keys = FinG::keys;
    ASSERT_NE(keys, nullptr);
    std::vector<std::string> seen;
    state->onStep = [&] {
        std::string line;
        for (int32_t key : {FinKey::X, FinKey::ESCAPE, FinKey::LEFT}) {
            for (int32_t status : {FinInputState::JUST_PRESSED, FinInputState::PRESSED, FinInputState::JUST_RELEASED}) {
                line += keys->checkStatus(key, status) ? "1" : "0";
            }
            line += " ";
        }
        seen.push_back(line);
    };
    game.keyDown(FinKey::X);
    game.keyDown(FinKey::LEFT);
    game.frames(2);
    game.keyUp(FinKey::X);
    game.keyDown(FinKey::ESCAPE);
    game.frames(1);
    game.keyUp(FinKey::LEFT);
    game.keyUp(FinKey::ESCAPE);
    game.frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"110 000 110 ", "010 000 010 ", "001 110 010 ", "000 001 001 ",
                                              "000 000 000 "}));
}

TEST_F(GameHarnessTest, MouseEventsReachTheStageAtTheirPlace) {
    std::vector<std::string> seen;
    heron::events::EventListener note = [&](heron::events::Event& e) {
        auto& mouse = static_cast<heron::events::MouseEvent&>(e);
        seen.push_back(e.type + " " + std::to_string(static_cast<int>(mouse.stageX)) + "," +
                       std::to_string(static_cast<int>(mouse.stageY)));
    };
    for (const char* type : {"mouseMove", "mouseDown", "mouseUp"}) game.stage()->addEventListener(type, note);
    game.mouseMove(100, 200);
    game.frames(1);
    game.mouseDown();
    game.frames(1);
    game.mouseMove(640, 360);
    game.mouseUp();
    game.frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseMove 100,200", "mouseDown 100,200", "mouseMove 640,360",
                                              "mouseUp 640,360"}));
    for (const char* type : {"mouseMove", "mouseDown", "mouseUp"}) game.stage()->removeEventListener(type, note);
}

TEST_F(GameHarnessTest, AVirtualPadReachesTheFrameworkGamepads) {
    const runtime::Ref<finch::input::gamepad::FinGamepadManager> pads = FinG::gamepads;
    ASSERT_NE(pads, nullptr);
    const int pad = game.connectPad("XInput Controller");
    game.frames(1);
    const runtime::Ref<finch::input::gamepad::FinGamepad> gamepad = pads->firstActive;
    ASSERT_NE(gamepad, nullptr);
    EXPECT_EQ(gamepad->model, finch::input::gamepad::FinGamepadModel::XINPUT);
    // The framework's logical ids: 0 A, 7 start, 18 right trigger.
    std::vector<std::string> seen;
    state->onStep = [&] {
        std::string line;
        for (int32_t id : {0, 7, 18}) line += gamepad->hasState(id, FinInputState::PRESSED) ? "1" : "0";
        seen.push_back(line);
    };
    game.frames(1);
    game.padButton(pad, GameHarness::PAD_A, true);
    game.frames(1);
    game.padButton(pad, GameHarness::PAD_START, true);
    game.padAxis(pad, GameHarness::PAD_RIGHT_TRIGGER, 1);
    game.frames(1);
    game.padButton(pad, GameHarness::PAD_A, false);
    game.padButton(pad, GameHarness::PAD_START, false);
    game.padAxis(pad, GameHarness::PAD_RIGHT_TRIGGER, 0);
    game.frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"000", "100", "111", "000"}));
    game.disconnectPad(pad);
    game.frames(1);
    EXPECT_EQ(pads->firstActive, nullptr);
    EXPECT_FALSE(gamepad->connected);
}

}  // namespace

// The game's own drawing path in the real program: sprites in a state, drawn through the default
// camera into its canvas, rendered by the stage and read back from the window's context.
struct SpriteState : finch::FinState {
    void create() override {
        red = runtime::make<finch::FinSprite>(100, 50);
        red->makeGraphic(16, 16, 0xFFFF0000u);
        add(red);
        blue = runtime::make<finch::FinSprite>(600, 400);
        blue->makeGraphic(40, 20, 0xFF2040FFu);
        blue->scale->set(2, 2);
        add(blue);
    }
    runtime::Ref<finch::FinSprite> red;
    runtime::Ref<finch::FinSprite> blue;
};

TEST(GameHarnessSprites, SpritesThroughTheDefaultCameraReachTheWindow) {
    GameHarness game;
    ASSERT_TRUE(game.start());
    auto state = runtime::make<SpriteState>();
    game.switchTo(runtime::Value(state));
    ASSERT_TRUE(FinG::renderTile);
    FinG::camera->bgColor = static_cast<int32_t>(0xFF102030u);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        game.frames(2);
        const int32_t dx = 10 * round;
        EXPECT_EQ(game.pixel(100 + dx, 50), 0xFFFF0000u);
        EXPECT_EQ(game.pixel(115 + dx, 65), 0xFFFF0000u);
        EXPECT_EQ(game.pixel(116 + dx, 58), 0xFF102030u);
        // 40 x 20 scaled 2 about its centre (620, 410): 80 x 40 from (580, 390).
        EXPECT_EQ(game.pixel(581, 391), 0xFF2040FFu);
        EXPECT_EQ(game.pixel(658, 428), 0xFF2040FFu);
        EXPECT_EQ(game.pixel(578, 410), 0xFF102030u);
        EXPECT_EQ(game.pixel(1270, 710), 0xFF102030u);
        if (HasFailure()) game.savePicture("/tmp/camera_sprites.png");
        state->red->x += 10;
    }
    // The next switch releases the sprites' graphics and the cache drops them.
    const runtime::Ref<finch::graphics::FinGraphic> redGraphic = state->red->graphic;
    game.switchTo(runtime::Value(runtime::make<finch::FinState>()));
    EXPECT_TRUE(redGraphic->isDestroyed());
}

// The window closed as a caller by name can close it, mid-game: the exit that announces is the
// harness's to cancel, and its frames still return, with no render left to end them; so they do
// whatever a write by name made of the lists whose listeners end a frame. Each runs in a child,
// which a frame that never returned would leave to its watchdog.
TEST(GameHarnessWindowClosed, FramesStillReturnAfterTheWindowIsClosedByName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* how;
        void (*close)(GameHarness&);
    } cases[] = {
        {"its close", [](GameHarness& game) {
             const runtime::Ref<wren::ui::Window> window(&game.window());
             window->getClass()->findMethod("close")->call(*window, {});
         }},
        {"its close event dispatched", [](GameHarness& game) {
             wren::ui::Window& window = game.window();
             const runtime::Ref<runtime::Object> event = window.getClass()->getField(window, "onClose").asObject();
             event->getClass()->findMethod("dispatch")->call(*event, {});
         }},
        {"the application's window list emptied", [](GameHarness& game) {
             heron::display::Application& app = game.application();
             app.getClass()->setField(app, "__windows", runtime::Value::array());
         }},
        // Flags written as a non-list make every registration of the update list one-shot.
        {"its backend's close, with the update list's flags written", [](GameHarness& game) {
             heron::display::Application& app = game.application();
             wren::ui::Window& window = game.window();
             const runtime::Ref<runtime::Object> backend = window.getClass()->getField(window, "__backend").asObject();
             backend->getClass()->findMethod("close")->call(*backend, {});
             const runtime::Ref<runtime::Object> updates = app.getClass()->getField(app, "onUpdate").asObject();
             updates->getClass()->setField(*updates, "__repeat", runtime::Value(0.5));
         }},
        // Not closed: the render list made one-shot must not leave the next frames without an end.
        {"no close, with the render list's flags written", [](GameHarness& game) {
             wren::ui::Window& window = game.window();
             const runtime::Ref<runtime::Object> renders = window.getClass()->getField(window, "onRender").asObject();
             renders->getClass()->setField(*renders, "__repeat", runtime::Value(0.5));
         }},
    };
    // Only a frame that never returns spends this much of the child's processor time, however
    // busy the machine is.
    const auto guardAgainstAFrameThatNeverReturns = [] {
        const itimerval guard{{0, 0}, {600, 0}};
        setitimer(ITIMER_PROF, &guard, nullptr);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        EXPECT_EXIT(
            {
                guardAgainstAFrameThatNeverReturns();
                GameHarness game;
                if (!game.start()) std::_Exit(2);
                game.switchTo(runtime::Value(runtime::make<ColourState>()));
                c.close(game);
                game.frames(3);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// A closed window has left the application with its stage: the harness answers null for it, as
// it does before the game starts, instead of reading what is gone.
TEST(GameHarnessWindowClosed, TheStageIsNullOnceTheWindowIsClosed) {
    const struct {
        const char* how;
        void (*close)(GameHarness&);
    } cases[] = {
        {"its close button, the program kept running by a listener", [](GameHarness& game) {
             heron::display::Application* app = &game.application();
             app->onExit->add([app](int32_t) { app->onExit->cancel(); });
             game.closeWindow();
         }},
        {"its close by name", [](GameHarness& game) {
             const runtime::Ref<wren::ui::Window> window(&game.window());
             window->getClass()->findMethod("close")->call(*window, {});
             game.frames(1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        GameHarness game;
        EXPECT_EQ(game.stage(), nullptr) << "before the start";
        ASSERT_TRUE(game.start());
        ASSERT_NE(game.stage(), nullptr);
        c.close(game);
        EXPECT_TRUE(game.application().__windows.empty());
        EXPECT_EQ(game.stage(), nullptr);
    }
}
