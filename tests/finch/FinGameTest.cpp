#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <algorithm>
#include "EndsWithin.h"
#include "FinInputs.h"
#include "ScopedAssign.h"
#include "StageFixture.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/FinObject.h"
#include "finch/FinState.h"
#include "finch/_FinGame/FinIntroSplash.h"
#include "finch/input/FinSwipe.h"
#include "finch/input/keyboard/FinKeyboard.h"
#include "finch/system/FinSplash.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "heron/Lib.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/display/MovieClip.h"
#include "heron/display/NativeWindow.h"
#include "heron/display/NativeWindowInitOptions.h"
#include "heron/display/Sprite.h"
#include "heron/text/TextField.h"
#include "runtime/ClassInfo.h"
#include "runtime/ImageLimit.h"
#include "runtime/Limits.h"
#include "runtime/Weak.h"
#include "system/LogCapture.h"
#include "wren/graphics/RenderContext.h"

using finch::FinG;
using finch::FinGame;
using finch::FinState;
using runtime::make;
using runtime::Ref;

namespace {

using Log = std::vector<std::string>;

// A state maker: a function that returns a new state.
template <class F>
runtime::Value maker(F make) {
    return runtime::Value(runtime::DynamicFunction([make](runtime::Args) { return runtime::Value(make()); }));
}

// A state that logs its steps ("A update 0.0166667") and draws, and can run a hook in its update.
struct LoggedState : FinState {
    LoggedState(std::string name, Log* log) : name(std::move(name)), log(log) {}
    void create() override { log->push_back(name + " create"); }
    void update(double elapsed) override {
        log->push_back(name + " update " + runtime::Value(elapsed).toString());
        if (onUpdate) {
            auto hook = onUpdate;
            hook();
        }
        FinState::update(elapsed);
    }
    void draw() override {
        log->push_back(name + " draw");
        FinState::draw();
    }
    void destroy() override {
        log->push_back(name + " destroy");
        FinState::destroy();
    }
    void onResize(int32_t width, int32_t height) override {
        log->push_back(name + " resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    std::string name;
    Log* log;
    std::function<void()> onUpdate;
};

struct Games : testsupport::StageFixture {
    void SetUp() override {
        StageFixture::SetUp();
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        FinG::updateFramerate = 0;
        FinG::drawFramerate = 0;
        stage->addChild(heron::Lib::get_current());
    }
    void TearDown() override {
        for (auto& [signal, listener] : signalListeners) signal->remove(listener);
        signalListeners.clear();
        if (game && game->parent) game->parent->removeChild(game.get());
        game = nullptr;
        nativeWindow = nullptr;
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        FinG::updateFramerate = 0;
        FinG::drawFramerate = 0;
        FinG::reset();
        finch::FinObject::defaultPixelPerfectPosition = false;
        // The game's state switches made a default camera; the camera list outlives the test.
        while (!FinG::cameras->list.empty()) FinG::cameras->remove(FinG::cameras->list.front());
        FinG::camera = nullptr;
        testsupport::dropInputManagers();
        StageFixture::TearDown();
    }

    // A game on the stage whose clock reads `clock`, made at time 0, with a logged state "A".
    void start(int32_t updateRate, int32_t drawRate, bool skipSplash = true) {
        clock = 0;
        game = make<FinGame>(0, 0, maker([this] { return first = make<LoggedState>("A", &log); }), updateRate, drawRate,
                             skipSplash);
        game->getTimer = [this] { return clock; };
        heron::Lib::get_current()->addChild(game.get());
    }
    // One stage frame at `at` ms after the start; answers the steps it ran.
    int stepsAt(int32_t at) {
        clock = at;
        const size_t before = countUpdates();
        frame(16);
        return static_cast<int>(countUpdates() - before);
    }
    size_t countUpdates() const {
        size_t n = 0;
        for (const auto& line : log) n += line.find(" update ") != std::string::npos;
        return n;
    }
    size_t countDraws() const {
        size_t n = 0;
        for (const auto& line : log) n += line.ends_with(" draw");
        return n;
    }
    void followWithNativeWindow() {
        auto options = make<heron::display::NativeWindowInitOptions>();
        options->__window = window;
        nativeWindow = make<heron::display::NativeWindow>(options);
    }

    // Every global signal logs its name ("preUpdate"), the two with arguments their values too
    // ("preStateCreate A", "gameResized 500x350"; a state that is not a logged one by its class name).
    void listenToSignals() {
        const auto& s = *FinG::signals;
        const std::pair<const char*, Ref<finch::util::_FinSignal::FinBaseSignal>> all[] = {
            {"preStateSwitch", s.preStateSwitch}, {"postStateSwitch", s.postStateSwitch}, {"preStateCreate", s.preStateCreate},
            {"gameResized", s.gameResized},       {"preGameReset", s.preGameReset},       {"postGameReset", s.postGameReset},
            {"preGameStart", s.preGameStart},     {"postGameStart", s.postGameStart},     {"preUpdate", s.preUpdate},
            {"postUpdate", s.postUpdate},         {"preDraw", s.preDraw},                 {"postDraw", s.postDraw},
            {"focusGained", s.focusGained},       {"focusLost", s.focusLost}};
        for (const auto& [name, signal] : all) {
            std::string label = name;
            runtime::DynamicFunction listener([this, label](runtime::Args a) {
                std::string line = label;
                if (label == "preStateCreate") {
                    if (auto logged = a[0].as<LoggedState>()) line += " " + logged->name;
                    else if (auto other = a[0].as<FinState>()) line += " " + std::string(other->getClass()->name());
                    else line += " ?";
                }
                if (label == "gameResized") line += " " + a[0].toString() + "x" + a[1].toString();
                log.push_back(line);
                return runtime::Value();
            });
            signal->add(listener);
            signalListeners.emplace_back(signal, listener);
        }
    }

    std::vector<std::pair<Ref<finch::util::_FinSignal::FinBaseSignal>, runtime::DynamicFunction>> signalListeners;
    int32_t clock = 0;
    Ref<FinGame> game;
    Ref<LoggedState> first;
    Ref<heron::display::NativeWindow> nativeWindow;
    Log log;
};

TEST_F(Games, StartMakesTheFirstStateBeforeAnyFrame) {
    start(60, 60);
    EXPECT_EQ(log, (Log{"A create", "A resize 400x300"}));
    EXPECT_EQ(FinG::get_state(), first.get());
    EXPECT_EQ(FinG::game.get(), game.get());
    EXPECT_EQ(FinG::width, 400);
    EXPECT_EQ(FinG::height, 300);
    EXPECT_EQ(stage->get_frameRate(), 60);
    EXPECT_EQ(game->_inputContainer->parent, game.get());
    EXPECT_EQ(FinG::worldBounds->width, 420);
    // A software context: pixels are copied, and new objects take whole-pixel positions.
    EXPECT_TRUE(FinG::renderBlit);
    EXPECT_FALSE(FinG::renderTile);
}

struct LoopCase {
    const char* name;
    int32_t updateRate, drawRate;
    double stepMS, cap;
    std::vector<int32_t> frameTimes;
    std::vector<int> steps;
    double accumulatorAfter;  // -1: not checked
};

// One game per case: a game taken off the stage keeps its stage listeners, as it should.
struct Loops : Games, ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, FixedStepLoopTable) {
    const LoopCase& c = GetParam();
    start(c.updateRate, c.drawRate);
    EXPECT_DOUBLE_EQ(game->_stepMS, c.stepMS);
    EXPECT_DOUBLE_EQ(game->_stepSeconds, c.stepMS / 1000);
    EXPECT_DOUBLE_EQ(game->_maxAccumulation, c.cap);
    std::vector<int> steps;
    for (int32_t at : c.frameTimes) steps.push_back(stepsAt(at));
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(countDraws(), c.frameTimes.size());
    if (c.accumulatorAfter >= 0) {
        EXPECT_NEAR(game->_accumulator, c.accumulatorAfter, 1e-9);
    }
    EXPECT_DOUBLE_EQ(FinG::elapsed, c.stepMS / 1000);
}

const double kThird = 1000.0 / 60;
INSTANTIATE_TEST_SUITE_P(
    Rates, Loops,
    ::testing::Values(LoopCase{"60/60, a 100 ms frame", 60, 60, kThird, 2000.0 / 60 - 1, {100}, {1}, 2000.0 / 60 - 1 - kThird},
                      LoopCase{"update 60, draw 30", 60, 30, kThird, 2000.0 / 30 - 1, {33, 67, 100}, {2, 3, 1}, -1},
                      LoopCase{"update 60, draw 60", 60, 60, kThird, 2000.0 / 60 - 1, {33, 67, 100}, {1, 1, 1}, -1},
                      LoopCase{"120/60, a first frame of 17 ms", 120, 60, 1000.0 / 120, 2000.0 / 60 - 1, {17}, {3}, -1},
                      LoopCase{"30/60: the cap is raised to a step", 30, 60, 1000.0 / 30, 1000.0 / 30, {1}, {1}, -1}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return "case" + std::to_string(info.index); });

// A step length written by name that takes nothing off the accumulator would keep a frame stepping
// for ever: such a frame runs one step and carries nothing; a length no time reaches runs none;
// one so short that the accumulator holds more steps than the iteration limit runs that many.
TEST_F(Games, StepLengthsWrittenByNameEndEveryFrame) {
    start(60, 60);
    const runtime::Value byName(game);
    struct Case {
        const char* name;
        double stepMS;
        int steps;
    };
    const Case cases[] = {{"zero", 0, 1},          {"negative", -5, 1}, {"minus infinity", -HUGE_VAL, 1},
                          {"too small to count", 1e-300, 1}, {"NaN", std::nan(""), 0}, {"infinity", HUGE_VAL, 0},
                          {"a thousandth of a millisecond", 1e-3, runtime::limits::MaxIterations}};
    int32_t at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        byName.setField("_stepMS", runtime::Value(c.stepMS));
        game->_accumulator = 0;
        at += 33;
        EXPECT_EQ(testsupport::endsWithin(std::chrono::seconds(10), "the frame", [&] { return stepsAt(at); }), c.steps);
        if (c.steps > 0) {
            EXPECT_EQ(game->_accumulator, 0);
        }
    }
}

TEST_F(Games, VariableStepElapsedIsCapped) {
    start(60, 60);
    FinG::fixedTimestep = false;
    struct Case {
        double timeScale;
        int32_t frameMS;
        double elapsed;
    };
    int32_t at = 0;
    for (const Case& c : {Case{1, 500, 0.1}, Case{2, 500, 0.2}, Case{1, 50, 0.05}}) {
        SCOPED_TRACE(testing::Message() << c.timeScale << " " << c.frameMS);
        FinG::timeScale = c.timeScale;
        at += c.frameMS;
        EXPECT_EQ(stepsAt(at), 1);
        EXPECT_DOUBLE_EQ(FinG::elapsed, c.elapsed);
    }
}

TEST_F(Games, ASwitchAskedInAStepIsServedAtTheNextUpdate) {
    start(60, 60);
    first->onUpdate = [this] {
        first->onUpdate = nullptr;
        FinG::switchState(maker([this] { return make<LoggedState>("B", &log); }));
    };
    log.clear();
    stepsAt(17);
    EXPECT_EQ(log, (Log{"A update 0.0166666666666667", "A draw"}));
    log.clear();
    stepsAt(34);
    EXPECT_EQ(log, (Log{"A destroy", "B create", "B update 0.0166666666666667", "B draw"}));
    EXPECT_NE(FinG::get_state(), first.get());
    // The replaced state keeps its maker no longer.
    EXPECT_THROW(first->_constructor(), runtime::Exception);
}

// A state that asks to be replaced while it is being made (a stage whose map does not load) is not
// drawn, and its frame is not presented: the window keeps showing the state that was left until the
// next one draws its first frame. The next frame goes on as after any switch.
TEST_F(Games, AStateThatLeavesWhileItIsMadeIsNeitherDrawnNorPresented) {
    struct Refusing : LoggedState {
        using LoggedState::LoggedState;
        void create() override {
            LoggedState::create();
            FinG::switchState(maker([log = log] { return make<LoggedState>("C", log); }));
        }
    };
    start(60, 60);
    stepsAt(17);
    EXPECT_FALSE(window->onRender->canceled);
    FinG::switchState(maker([this] { return make<Refusing>("B", &log); }));
    log.clear();
    stepsAt(34);
    EXPECT_EQ(log, (Log{"A destroy", "B create", "B update 0.0166666666666667"}));
    EXPECT_TRUE(window->onRender->canceled) << "the frame is not presented";
    log.clear();
    stepsAt(51);
    EXPECT_EQ(log, (Log{"B destroy", "C create", "C update 0.0166666666666667", "C draw"}));
    EXPECT_FALSE(window->onRender->canceled);
}

TEST_F(Games, TheStepsSwipesEndWithItNullEntriesSkipped) {
    start(60, 60);
    Ref<finch::input::FinSwipe> swipe;
    first->onUpdate = [&] {
        first->onUpdate = nullptr;
        swipe = make<finch::input::FinSwipe>(0, finch::math::FinPoint::fromPool(0, 0), finch::math::FinPoint::fromPool(5, 0), 0);
        FinG::swipes = {swipe, nullptr};
    };
    stepsAt(17);
    EXPECT_TRUE(FinG::swipes.empty());
    ASSERT_TRUE(swipe);
    EXPECT_FALSE(swipe->startPosition) << "destroyed";
}

TEST_F(Games, InactiveOrInvisibleStates) {
    start(60, 60);
    first->active = false;
    log.clear();
    EXPECT_EQ(stepsAt(17), 0);
    EXPECT_EQ(log, (Log{"A draw"}));
    first->active = true;
    first->visible = false;
    log.clear();
    EXPECT_EQ(stepsAt(34), 1);
    EXPECT_EQ(countDraws(), 0u);
}

TEST_F(Games, LostFocusPausesTheLoop) {
    followWithNativeWindow();
    window->onActivate->dispatch();
    start(60, 60);
    log.clear();
    window->onDeactivate->dispatch();
    EXPECT_TRUE(game->_lostFocus);
    EXPECT_EQ(stage->get_frameRate(), 10);
    EXPECT_EQ(stepsAt(100), 0);
    EXPECT_EQ(stepsAt(200), 0);
    EXPECT_TRUE(log.empty());
    window->onActivate->dispatch();
    EXPECT_EQ(stage->get_frameRate(), 60);
    // The first frame after it counts only the time since the last suppressed frame.
    EXPECT_EQ(stepsAt(217), 1);
    EXPECT_EQ(countDraws(), 1u);

    // Without auto-pause only the flag follows the window.
    FinG::autoPause = false;
    window->onDeactivate->dispatch();
    EXPECT_EQ(stage->get_frameRate(), 60);
    EXPECT_EQ(stepsAt(234), 1);
}

// How a game starts: straight into the initial state, or through the intro splash, whose own start
// fires no game-start signal; the frame that hands over from the splash frames the initial state's
// creation with them instead. The life that follows is the same for both.
struct StartCase {
    const char* name;
    bool skipSplash;
    Log onStage;   // while the game reaches the stage
    Log handOver;  // the frame that makes the initial state after the splash; empty without it
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

struct Starts : Games, ::testing::WithParamInterface<StartCase> {};

TEST_P(Starts, SignalsFireInTheOrderOfTheGamesLife) {
    const StartCase& c = GetParam();
    ScopedAssign<bool> muted(finch::system::FinSplash::muted, true);
    listenToSignals();
    start(60, 60, c.skipSplash);
    EXPECT_EQ(log, c.onStage);
    int32_t at = 0;
    if (!c.skipSplash) {
        EXPECT_FALSE(first);
        // The splash plays its logo and fade (some 3.6 s) and then asks for the initial state.
        while (!first && at < 6000) {
            log.clear();
            stepsAt(at += 17);
        }
        ASSERT_TRUE(first);
        EXPECT_EQ(log, c.handOver);
    }
    EXPECT_FALSE(game->_gameJustStarted);
    log.clear();
    stepsAt(at += 17);
    EXPECT_EQ(log, (Log{"preUpdate", "A update 0.0166666666666667", "postUpdate", "preDraw", "A draw", "postDraw"}));

    // A later switch: no game start around it, the old state still alive when it begins.
    first->onUpdate = [this] { game->_nextState = maker([this] { return make<LoggedState>("B", &log); }); };
    stepsAt(at += 17);
    log.clear();
    stepsAt(at += 17);
    EXPECT_EQ(log, (Log{"preStateSwitch", "A destroy", "preStateCreate B", "B create", "postStateSwitch", "preUpdate",
                        "B update 0.0166666666666667", "postUpdate", "preDraw", "B draw", "postDraw"}));

    // A requested reset starts the game again, never with the splash: the start signals come back.
    game->_resetGame = true;
    log.clear();
    stepsAt(at += 17);
    EXPECT_EQ(log, (Log{"preGameReset", "postGameReset", "preStateSwitch", "B destroy", "preGameStart",
                        "preStateCreate A", "A create", "postGameStart", "postStateSwitch", "preUpdate",
                        "A update 0.0166666666666667", "postUpdate", "preDraw", "A draw", "postDraw"}));
}

INSTANTIATE_TEST_SUITE_P(
    WithAndWithoutSplash, Starts,
    ::testing::Values(
        StartCase{"noSplash",
                  true,
                  {"preGameReset", "postGameReset", "preStateSwitch", "preGameStart", "preStateCreate A", "A create",
                   "postGameStart", "postStateSwitch", "A resize 400x300", "gameResized 400x300"},
                  {}},
        StartCase{"splash",
                  false,
                  {"preGameReset", "postGameReset", "preStateSwitch", "preStateCreate finch._FinGame.FinIntroSplash",
                   "postStateSwitch", "gameResized 400x300"},
                  {"preStateSwitch", "preGameStart", "preStateCreate A", "A create", "postGameStart", "postStateSwitch",
                   "preUpdate", "A update 0.0166666666666667", "postUpdate", "preDraw", "A draw", "postDraw"}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(Games, InactiveAndInvisibleStatesFireNoStepOrDrawSignals) {
    start(60, 60);
    listenToSignals();
    log.clear();
    first->active = false;
    game->_nextState = maker([this] { return make<LoggedState>("B", &log); });
    stepsAt(17);
    EXPECT_EQ(log, (Log{"preDraw", "A draw", "postDraw"}));
    first->active = true;
    first->visible = false;
    game->_nextState = runtime::Value();
    log.clear();
    stepsAt(34);
    EXPECT_EQ(log, (Log{"preUpdate", "A update 0.0166666666666667", "postUpdate"}));
}

TEST_F(Games, FocusSignalsFireWithOrWithoutAutoPause) {
    followWithNativeWindow();
    window->onActivate->dispatch();
    start(60, 60);
    listenToSignals();
    log.clear();
    FinG::autoPause = false;
    window->onDeactivate->dispatch();
    EXPECT_EQ(stage->get_frameRate(), 60);
    EXPECT_EQ(stepsAt(17), 1);
    window->onActivate->dispatch();
    EXPECT_EQ(log, (Log{"focusLost", "preUpdate", "A update 0.0166666666666667", "postUpdate", "preDraw", "A draw",
                        "postDraw", "focusGained"}));
}

TEST_F(Games, RatesRefuseZeroAndWarnWhenUpdatesAreFewer) {
    start(60, 60);
    {
        // A rate of 0 would never step, or lift the cap: refused, the old rate kept.
        testsupport::LogCapture warnings;
        FinG::set_updateFramerate(0);
        EXPECT_EQ(FinG::updateFramerate, 60);
        EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / 60);
        FinG::set_drawFramerate(0);
        EXPECT_EQ(FinG::drawFramerate, 60);
        EXPECT_DOUBLE_EQ(game->_maxAccumulation, 2000.0 / 60 - 1);
        EXPECT_EQ(stage->get_frameRate(), 60);
        EXPECT_EQ(warnings.texts, (std::vector<std::string>{"FinG.updateFramerate: 0 is refused, the update framerate stays 60.",
                                                            "FinG.drawFramerate: 0 is refused, the draw framerate stays 60."}));
        EXPECT_EQ(warnings.places,
                  (std::vector<std::string>{"finch.FinG.set_updateFramerate", "finch.FinG.set_drawFramerate"}));
    }

    {
        testsupport::LogCapture warnings;
        FinG::set_drawFramerate(90);
        EXPECT_EQ(warnings.texts, (std::vector<std::string>{"FinG.drawFramerate: the update framerate shouldn't be smaller "
                                                            "than the draw framerate, since it can stop your game from "
                                                            "updating."}));
        EXPECT_EQ(warnings.places, (std::vector<std::string>{"finch.FinG.set_drawFramerate"}));
    }
    FinG::set_drawFramerate(-90);
    EXPECT_EQ(FinG::drawFramerate, 90);
    EXPECT_EQ(stage->get_frameRate(), 90);
    FinG::set_updateFramerate(-120);
    EXPECT_EQ(FinG::updateFramerate, -120);
    EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / 120);
}

TEST_F(Games, ResizesReachTheStateAndResetsRestartTheInitialState) {
    start(60, 60);
    log.clear();
    // As the native layer reports it: the window's size, then its resize event.
    window->__width = 500;
    window->__height = 350;
    window->onResize->dispatch(500, 350);
    EXPECT_EQ(log, (Log{"A resize 500x350"}));
    // Letterboxed: 466 × 350 centred, 17 pixels from the left.
    EXPECT_EQ(game->get_x(), 17);
    EXPECT_EQ(game->get_y(), 0);
    EXPECT_EQ(FinG::scaleMode->gameSize->x, 466);

    Ref<LoggedState> before = first;
    FinG::timeScale = 3;
    game->_resetGame = true;
    log.clear();
    stepsAt(17);
    EXPECT_EQ(log, (Log{"A destroy", "A create", "A update 0.0166666666666667", "A draw"}));
    EXPECT_NE(first, before);
    EXPECT_EQ(FinG::timeScale, 1);
    EXPECT_FALSE(game->_resetGame);
    EXPECT_FALSE(game->_gameJustStarted);
}

// A game that takes the stage's size takes it as long as a picture of that size can be made;
// past the bitmap limit it is as large as fits, in the same proportions, and shown scaled up.
TEST_F(Games, AGameTakesTheStagesSizeWithinTheBitmapLimit) {
    struct Case {
        int32_t stageWidth, stageHeight, width, height;
    };
    const Case cases[] = {
        {400, 300, 400, 300},       {16384, 720, 16384, 720},  {1280, 16384, 1280, 16384},
        {16384, 16384, 8192, 8192}, {12000, 6000, 11584, 5792}, {16384, 9216, 10922, 6144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stageWidth << " x " << c.stageHeight);
        stage->stageWidth = c.stageWidth;
        stage->stageHeight = c.stageHeight;
        game = make<FinGame>(0, 0, runtime::Value(), 60, 60, true);
        EXPECT_EQ(FinG::width, c.width);
        EXPECT_EQ(FinG::height, c.height);
        EXPECT_TRUE(runtime::native::image_limit::fits(static_cast<uint64_t>(FinG::width), static_cast<uint64_t>(FinG::height)));
        FinG::scaleMode->onMeasure(c.stageWidth, c.stageHeight);
        EXPECT_NEAR(FinG::scaleMode->scale->x, static_cast<double>(c.stageWidth) / c.width, 0.001);
        EXPECT_NEAR(FinG::scaleMode->scale->y, static_cast<double>(c.stageHeight) / c.height, 0.001);
    }
    // A size given is the game's own.
    game = make<FinGame>(640, 480, runtime::Value(), 60, 60, true);
    EXPECT_EQ(FinG::width, 640);
    EXPECT_EQ(FinG::height, 480);
}

// A state whose outro completes when the test says so.
struct SlowOutro : FinState {
    void startOutro(const runtime::Function<void()>& onOutroComplete) override { pending = onOutroComplete; }
    runtime::Function<void()> pending;
};

TEST_F(Games, AnOutroCompletedAfterTheSwitchIsIgnored) {
    auto slow = make<SlowOutro>();
    game = make<FinGame>(0, 0, maker([slow] { return slow; }), 60, 60, true);
    game->getTimer = [this] { return clock; };
    heron::Lib::get_current()->addChild(game.get());
    FinG::switchState(maker([this] { return make<LoggedState>("B", &log); }));
    EXPECT_TRUE(game->_nextState.isNull());
    // Switched elsewhere meanwhile: the late completion only warns.
    game->_nextState = maker([this] { return make<LoggedState>("C", &log); });
    stepsAt(17);
    testsupport::LogCapture warnings;
    slow->pending();
    EXPECT_EQ(warnings.texts, (std::vector<std::string>{"`onOutroComplete` was called after the state was switched. This "
                                                        "will be ignored"}));
    EXPECT_TRUE(game->_nextState.isNull());
    EXPECT_EQ(log, (Log{"C create", "C update 0.0166666666666667", "C draw"}));
}

TEST_F(Games, AGLContextSelectsTiles) {
    start(60, 60);
    ASSERT_TRUE(window->context);
    const std::string type = window->context->type;
    for (const char* glType : {"opengl", "opengles", "webgl"}) {
        SCOPED_TRACE(glType);
        window->context->type = glType;
        FinG::initRenderMethod();
        EXPECT_TRUE(FinG::renderTile);
        EXPECT_FALSE(FinG::renderBlit);
        EXPECT_FALSE(finch::FinObject::defaultPixelPerfectPosition);
    }
    window->context->type = type;
    FinG::initRenderMethod();
    EXPECT_TRUE(FinG::renderBlit);
    EXPECT_TRUE(finch::FinObject::defaultPixelPerfectPosition);
}

TEST_F(Games, AStateClassIsAMakerToo) {
    game = make<FinGame>(0, 0, runtime::Value(&FinState::classInfo()), 60, 60, true);
    heron::Lib::get_current()->addChild(game.get());
    Ref<FinState> state(FinG::get_state());
    ASSERT_TRUE(state);
    Ref<FinState> again = state->_constructor();
    ASSERT_TRUE(again);
    EXPECT_NE(again, state);
}

TEST_F(Games, ReachedByName) {
    start(60, 60);
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.FinG");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getStatic("state").as<FinState>(), first);
    EXPECT_EQ(info->getStatic("renderMethod").toString(), "BLITTING");
    info->setStatic("updateFramerate", runtime::Value(120));
    EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / 120);
    const runtime::ClassInfo* gameInfo = runtime::ClassInfo::forName("finch.FinGame");
    ASSERT_NE(gameInfo, nullptr);
    EXPECT_EQ(gameInfo->getField(*game, "focusLostFramerate").toInt32(), 10);
    EXPECT_NE(gameInfo->findMethod("switchState"), nullptr);
}

// A signal given its own dispatch as a listener by name (`preUpdate.add(preUpdate.dispatch)`)
// calls itself back without end at the next step: past the runtime's call depth that is its error,
// which leaves the frame, and the game steps as before once the listener is gone (an error ends a
// pass with the signal's flag still up, which holds a removal back until a pass completes).
TEST_F(Games, ASignalThatListensToItsOwnDispatchIsTheRuntimesError) {
    start(60, 60);
    stepsAt(17);
    const runtime::Value signals = runtime::ClassInfo::forName("finch.FinG")->getStatic("signals");
    runtime::Object& front = *signals.asObject();
    const runtime::Value preUpdate = front.getClass()->getField(front, "preUpdate");
    runtime::Object& signal = *preUpdate.asObject();
    const std::vector<runtime::Value> listener{signal.getClass()->getField(signal, "dispatch")};
    signal.getClass()->getField(signal, "add").call(listener);
    try {
        stepsAt(34);
        FAIL() << "the signal came back without end";
    } catch (const runtime::Exception& e) {
        EXPECT_STREQ(e.what(), "Stack Overflow");
    }
    EXPECT_EQ(runtime::CallDepth::current(), 0);

    signal.getClass()->setField(signal, "processingListeners", runtime::Value(false));
    signal.getClass()->getField(signal, "remove").call(listener);
    EXPECT_GE(stepsAt(51), 1);
}

// Without skip-splash the intro splash comes first, once per run: it takes over the background,
// the time step, auto-pause and the keyboard, builds its logo, fades out and hands over to the
// initial state, around which (not the splash) the game-start signals fire.
TEST_F(Games, TheIntroSplashComesOnceBeforeTheInitialState) {
    ScopedAssign<bool> muted(finch::system::FinSplash::muted, true);
    FinG::fixedTimestep = true;
    FinG::autoPause = true;
    listenToSignals();
    clock = 0;
    game = make<FinGame>(0, 0, maker([this] { return first = make<LoggedState>("A", &log); }), 60, 60, false);
    game->getTimer = [this] { return clock; };
    heron::Lib::get_current()->addChild(game.get());
    auto* splash = dynamic_cast<finch::_FinGame::FinIntroSplash*>(FinG::get_state());
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getClass()->name(), "finch._FinGame.FinIntroSplash");
    {
        // Made by name too, with its one argument: the state to show next.
        const runtime::ClassInfo* byName = runtime::ClassInfo::forName("finch._FinGame.FinIntroSplash");
        ASSERT_EQ(byName, splash->getClass());
        const std::vector<runtime::Value> next{maker([this] { return make<LoggedState>("N", &log); })};
        auto made = runtime::Value(byName->create(next)).as<finch::_FinGame::FinIntroSplash>();
        ASSERT_TRUE(made);
        EXPECT_EQ(made->nextState, next[0]);
        made->destroy();
    }
    EXPECT_TRUE(game->_skipSplash);
    EXPECT_EQ(std::count(log.begin(), log.end(), "preGameStart"), 0);
    EXPECT_FALSE(FinG::fixedTimestep);
    EXPECT_FALSE(FinG::autoPause);
    EXPECT_FALSE(FinG::keys->enabled);
    EXPECT_EQ(static_cast<uint32_t>(FinG::cameras->get_bgColor()), 0xFF000000u);
    // On the 400 × 300 stage at scale 1: the logo's centre at (200, 130), the word's field below it.
    EXPECT_EQ(splash->_sprite->get_x(), 200);
    EXPECT_EQ(splash->_sprite->get_y(), 130);
    EXPECT_EQ(splash->_text->get_y(), 210);
    EXPECT_EQ(splash->_sprite->stage, stage.get());

    // Variable steps of 17 ms: the five pieces by 0.64 s, each giving the word its colour.
    for (int at = 17; at <= 17 * 40; at += 17) stepsAt(at);
    EXPECT_EQ(splash->_curPart, 5);
    log.clear();
    const Ref<finch::system::FinSplash> kept(splash);
    int at = 17 * 40;
    while (!first && at < 6000) stepsAt(at += 17);
    ASSERT_TRUE(first) << "the fade ends about 3 s after the last piece";
    EXPECT_GT(at, 3500);
    EXPECT_EQ(std::count(log.begin(), log.end(), "preGameStart"), 1);
    EXPECT_TRUE(FinG::fixedTimestep);
    EXPECT_TRUE(FinG::autoPause);
    EXPECT_TRUE(FinG::keys->enabled);
    EXPECT_FALSE(kept->_sprite) << "destroyed by the switch";

    // A reset goes straight to the initial state.
    first = nullptr;
    game->_resetGame = true;
    stepsAt(at += 17);
    EXPECT_TRUE(first);
}

// The splash gives back what it took: the background colour, the time step, auto-pause and the
// keyboard, and takes its logo and word off the stage.
TEST_F(Games, TheSplashRestoresTheSettingsItTook) {
    ScopedAssign<bool> muted(finch::system::FinSplash::muted, true);
    start(60, 60);
    FinG::camera->bgColor = static_cast<int32_t>(0xFF405060u);
    FinG::fixedTimestep = true;
    FinG::autoPause = true;
    auto splash = make<finch::system::FinSplash>(maker([this] { return make<LoggedState>("B", &log); }));
    splash->create();
    EXPECT_EQ(static_cast<uint32_t>(FinG::cameras->get_bgColor()), 0xFF000000u);
    EXPECT_FALSE(FinG::fixedTimestep);
    EXPECT_FALSE(FinG::autoPause);
    EXPECT_FALSE(FinG::keys->enabled);
    ASSERT_EQ(splash->_sprite->parent, stage.get());
    int completed = 0;
    splash->startOutro([&completed] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(static_cast<uint32_t>(FinG::cameras->get_bgColor()), 0xFF405060u);
    EXPECT_TRUE(FinG::fixedTimestep);
    EXPECT_TRUE(FinG::autoPause);
    EXPECT_TRUE(FinG::keys->enabled);
    EXPECT_FALSE(splash->_sprite->parent);
    EXPECT_FALSE(splash->_text->parent);
    splash->destroy();
    EXPECT_FALSE(splash->_sprite);
}

}  // namespace

// A game's teardown runs its state's destroy and the front ends' signals, whose listeners may
// throw; the game still goes, the error is told on standard error and the process goes on.
struct ThrowsWhenDestroyed : FinState {
    void destroy() override {
        FinState::destroy();
        throw runtime::Exception("thrown while the game went");
    }
};

TEST_F(Games, AGameWhoseTeardownMeetsAThrowingListenerStillGoes) {
    game = make<FinGame>(0, 0, maker([] { return make<ThrowsWhenDestroyed>(); }), 60, 60, true);
    game->getTimer = [this] { return clock; };
    heron::Lib::get_current()->addChild(game.get());
    stepsAt(17);
    ASSERT_TRUE(dynamic_cast<ThrowsWhenDestroyed*>(game->_state.get()));
    game->parent->removeChild(game.get());
    // The container keeps what it let go of until its clean-up.
    heron::Lib::get_current()->__cleanup();
    const runtime::Weak<FinGame> gone(game);
    ::testing::internal::CaptureStderr();
    game = nullptr;
    EXPECT_FALSE(gone);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("thrown while the game went"), std::string::npos);
}
