#include "finch/FinGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>

#include "finch/FinCamera.h"
#include "finch/_FinGame/FinIntroSplash.h"
#include "finch/FinG.h"
#include "finch/input/FinSwipe.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/system/frontEnds/PluginFrontEnd.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "finch/util/typeLimit/_NextState/InitialState_Impl_.h"
#include "finch/util/typeLimit/_NextState/NextState_Impl_.h"
#include "heron/Lib.h"
#include "heron/display/MovieClip.h"
#include "heron/display/NativeWindow.h"
#include "heron/display/Stage.h"
#include "heron/events/Event.h"
#include "heron/utils/Assets.h"
#include "runtime/ClassInfo.h"
#include "runtime/Console.h"
#include "runtime/Exception.h"
#include "runtime/ImageLimit.h"
#include "runtime/Limits.h"
#include "runtime/Weak.h"
#include "wren/ui/Window.h"

namespace finch {

namespace {

// A listener that reaches the game only while it lives: the stage and the window keep their
// listeners longer than the game may live.
template <class M>
heron::events::EventListener weakListener(FinGame* game, M method) {
    runtime::Weak<FinGame> weak(game);
    return [weak, method](heron::events::Event& event) {
        if (runtime::Ref<FinGame> alive = weak.lock()) (alive.get()->*method)(event);
    };
}

}  // namespace

FinGame::FinGame(int32_t gameWidth, int32_t gameHeight, const StateMaker& initialState, int32_t updateFramerate,
                 int32_t drawFramerate, bool skipSplash, bool startFullscreen)
    : getTimer([] { return heron::Lib::getTimer(); }) {
    _startFullscreen = startFullscreen;
    _inputContainer = runtime::make<heron::display::Sprite>();
    if (gameWidth == 0 || gameHeight == 0) {
        heron::display::Stage* stage = heron::Lib::get_current()->stage;
        if (gameWidth == 0) gameWidth = stage ? stage->stageWidth : 0;
        if (gameHeight == 0) gameHeight = stage ? stage->stageHeight : 0;
        // The states make pictures of the game's size (canvases, masks, a blitting camera's
        // buffer): a stage larger than a bitmap can be gives a game of its proportions within that.
        using runtime::native::image_limit::Fit;
        const auto fitted = runtime::native::image_limit::fit(gameWidth, gameHeight, Fit::Proportions);
        gameWidth = static_cast<int32_t>(std::ceil(fitted.width));
        gameHeight = static_cast<int32_t>(std::ceil(fitted.height));
    }
    FinG::init(this, gameWidth, gameHeight);
    FinG::set_updateFramerate(updateFramerate);
    FinG::set_drawFramerate(drawFramerate);
    _accumulator = _stepMS;
    _skipSplash = skipSplash;
    _initialState = initialState.isNull() ? StateMaker(runtime::DynamicFunction([](runtime::Args) {
        return runtime::Value(runtime::make<FinState>());
    }))
                                          : util::typeLimit::_NextState::InitialState_Impl_::toNextState(initialState);

    onAddedToStage_ = weakListener(this, &FinGame::create);
    onEnterFrame_ = weakListener(this, &FinGame::onEnterFrame);
    onResize_ = weakListener(this, &FinGame::onResize);
    onFocus_ = weakListener(this, &FinGame::onFocus);
    onFocusLost_ = weakListener(this, &FinGame::onFocusLost);
    addEventListener("addedToStage", onAddedToStage_);
}

FinGame::~FinGame() {
    // The teardown calls out to the state's destroy and the front ends' signals, whose listeners
    // a caller by name may have given, and which may throw: told on standard error, as nothing
    // may leave a destructor.
    try {
        // The state's members and the state hold each other until it is destroyed.
        if (const runtime::Ref<FinState> state = std::move(_state)) state->destroy();
        // The last game gone, nothing draws or plays any more (the link to this one reads null now).
        if (!FinG::game.get()) FinG::takeDown_();
    } catch (const runtime::Exception& e) {
        runtime::printLine(stderr, e.toString());
    }
}

void FinGame::create(heron::events::Event&) {
    if (!stage) return;
    removeEventListener("addedToStage", onAddedToStage_);
    _startTime = getTimer();
    _total = ticksSince_(_startTime);
    FinG::set_fullscreen(_startFullscreen);
    stage->set_scaleMode(2);
    stage->align = 6;
    stage->set_frameRate(FinG::drawFramerate);
    addChild(_inputContainer.get());
    if (_customSoundTray) soundTray = runtime::Value(_customSoundTray->create()).as<system::ui::FinSoundTray>();
    if (soundTray) addChild(soundTray.get());
    if (_customFocusLostScreen) {
        _focusLostScreen = runtime::Value(_customFocusLostScreen->create()).as<system::ui::FinFocusLostScreen>();
    }
    if (_focusLostScreen) addChild(_focusLostScreen.get());
    if (heron::display::NativeWindow* window = stage->nativeWindow.get()) {
        window->addEventListener("deactivate", onFocusLost_);
        window->addEventListener("activate", onFocus_);
    }
    resetGame_();
    switchState();
    if (FinG::updateFramerate < FinG::drawFramerate) {
        FinG::warn_(std::string("FinG.updateFramerate: The update framerate shouldn't be smaller") +
                        " than the draw framerate, since it can slow down your game.",
                    wren::utils::PosInfos("finch.FinGame", "create"));
    }
    stage->addEventListener("enterFrame", onEnterFrame_);
    stage->addEventListener("resize", onResize_);
    resizeGame(stage->stageWidth, stage->stageHeight);
    heron::utils::Assets::addEventListener("change", FinG::bitmap->get_assetsChangeListener());
}

// As in the sprite group: GCC's release build takes the weak link's shared count for freed.
#if !defined(__clang__)  // clang has no such warning
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
void FinGame::resetGame_() {
    FinG::signals->preGameReset->dispatch0();
    if (_skipSplash) {
        _nextState = _initialState;
        _gameJustStarted = true;
    } else {
        // The splash is shown once per run; the initial state is read when the splash is made.
        const runtime::Weak<FinGame> weak(this);
        _nextState = StateMaker(runtime::DynamicFunction([weak](runtime::Args) {
            const runtime::Ref<FinGame> game = weak.lock();
            return runtime::Value(runtime::make<_FinGame::FinIntroSplash>(game ? game->_initialState : StateMaker()));
        }));
        _skipSplash = true;
    }
    FinG::reset();
    FinG::signals->postGameReset->dispatch0();
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

int32_t FinGame::ticksSince_(int32_t start) const { return getTimer() - start; }

void FinGame::onEnterFrame(heron::events::Event&) {
    runtime::Ref<FinGame> self(this);
    ticks = ticksSince_(_startTime);
    _elapsedMS = ticks - _total;
    _total = ticks;
    // The tray keeps moving while the game is paused or unfocused.
    if (soundTray && soundTray->active) soundTray->update(_elapsedMS);
    if (_lostFocus && FinG::autoPause) return;
    if (FinG::vcr->paused) {
        // A pending state switch is never held back by the pause.
        if (FinG::vcr->stepRequested) FinG::vcr->stepRequested = false;
        else if (_nextState.isNull()) return;
    }
    if (FinG::fixedTimestep) {
        _accumulator += _elapsedMS;
        if (_maxAccumulation < _accumulator) _accumulator = _maxAccumulation;
        // A step length written by name may take nothing off the accumulator (zero, negative,
        // infinite, or too small to count): the loop then ends after one step, carrying nothing.
        // One so short that a written limit on the accumulator holds countless steps ends after
        // as many as the iteration limit allows, carrying nothing either.
        for (int32_t passes = 0; _accumulator >= _stepMS; ++passes) {
            if (passes == runtime::limits::MaxIterations) {
                _accumulator = 0;
                break;
            }
            step();
            const double left = _accumulator - _stepMS;
            if (!(left < _accumulator)) {
                _accumulator = 0;
                break;
            }
            _accumulator = left;
        }
    } else {
        step();
    }
    draw();
}

void FinGame::step() {
    if (_resetGame) {
        resetGame_();
        _resetGame = false;
    }
    update();
}

void FinGame::update() {
    if (!_state || !_state->active || !_state->exists) return;
    if (!_nextState.isNull()) switchState();
    updateElapsed();
    FinG::signals->preUpdate->dispatch0();
    updateInput();
    if (FinG::sound) FinG::sound->update(FinG::elapsed);
    if (FinG::plugins) FinG::plugins->update(FinG::elapsed);
    runtime::Ref<FinState> state = _state;
    state->tryUpdate(FinG::elapsed);
    FinG::cameras->update(FinG::elapsed);
    FinG::signals->postUpdate->dispatch0();
    // The swipes of this step end with it; only those there now, whatever a destroy adds.
    for (size_t n = FinG::swipes.size(); n > 0 && !FinG::swipes.empty(); --n) {
        const runtime::Ref<input::FinSwipe> swipe = FinG::swipes.back();
        FinG::swipes.pop_back();
        if (swipe) swipe->destroy();
    }
    if (filtersEnabled) set_filters(_filters);
    else set_filters(std::nullopt);
}

void FinGame::updateElapsed() {
    if (FinG::fixedTimestep) {
        FinG::elapsed = FinG::timeScale * _stepSeconds;
    } else {
        FinG::elapsed = (_elapsedMS / 1000) * FinG::timeScale;
        const double cap = FinG::maxElapsed * FinG::timeScale;
        if (FinG::elapsed > cap) FinG::elapsed = cap;
    }
}

void FinGame::updateInput() { FinG::inputs->update(); }

void FinGame::draw() {
    if (!_state || !_state->visible || !_state->exists) return;
    // A state that gave up while it was made (a stage whose map does not load) would show its
    // empty cameras, a black frame, before the next update replaces it.
    if (leftWhileMade_ && _state->active && !_nextState.isNull()) {
        holdFrame_();
        return;
    }
    FinG::signals->preDraw->dispatch0();
    FinG::cameras->lock();
    runtime::Ref<FinState> state = _state;
    const runtime::Ref<system::frontEnds::PluginFrontEnd> plugins = FinG::plugins;
    if (plugins && !plugins->drawOnTop) plugins->draw();
    state->draw();
    if (plugins && plugins->drawOnTop) plugins->draw();
    FinG::cameras->render();
    FinG::cameras->unlock();
    FinG::signals->postDraw->dispatch0();
}

void FinGame::switchState() {
    using util::typeLimit::_NextState::NextState_Impl_;
    FinG::cameras->reset();
    FinG::inputs->onStateSwitch();
    if (FinG::sound) FinG::sound->destroy();
    FinG::signals->preStateSwitch->dispatch0();
    if (_state) _state->destroy();
    // After the old state is gone, so the graphics it released can be dropped.
    FinG::bitmap->clearCache();
    _state = NextState_Impl_::createInstance(_nextState);
    if (_state) {
        const runtime::Value constructor = NextState_Impl_::getConstructor(_nextState);
        _state->_constructor =
            FinState::Constructor([constructor] { return NextState_Impl_::createInstance(constructor); });
    }
    _nextState = StateMaker();
    leftWhileMade_ = false;
    runtime::Ref<FinState> state = _state;
    if (_gameJustStarted) FinG::signals->preGameStart->dispatch0();
    FinG::signals->preStateCreate->dispatch1(runtime::Value(state));
    if (state) state->create();
    leftWhileMade_ = !_nextState.isNull();
    if (_gameJustStarted) gameStart();
    FinG::signals->postStateSwitch->dispatch0();
}

void FinGame::holdFrame_() {
    // The frame runs inside the window's render event: cancelled, it is not presented.
    if (wren::ui::Window* window = stage ? stage->window.get() : nullptr) window->onRender->cancel();
}

void FinGame::gameStart() {
    FinG::signals->postGameStart->dispatch0();
    _gameJustStarted = false;
}

void FinGame::onFocus(heron::events::Event&) {
    _lostFocus = false;
    FinG::signals->focusGained->dispatch0();
    if (!FinG::autoPause) return;
    if (_focusLostScreen) _focusLostScreen->set_visible(false);
    if (stage) stage->set_frameRate(FinG::drawFramerate);
    if (FinG::sound) FinG::sound->onFocus();
    FinG::inputs->onFocus();
}

void FinGame::onFocusLost(heron::events::Event&) {
    _lostFocus = true;
    FinG::signals->focusLost->dispatch0();
    if (!FinG::autoPause) return;
    if (_focusLostScreen) _focusLostScreen->set_visible(true);
    if (stage) stage->set_frameRate(focusLostFramerate);
    if (FinG::sound) FinG::sound->onFocusLost();
    FinG::inputs->onFocusLost();
}

void FinGame::onResize(heron::events::Event&) {
    if (stage) resizeGame(stage->stageWidth, stage->stageHeight);
}

void FinGame::resizeGame(int32_t width, int32_t height) {
    FinG::scaleMode->onMeasure(width, height);
    if (_state) _state->onResize(width, height);
    FinG::cameras->resize();
    FinG::signals->gameResized->dispatch2(runtime::Value(width), runtime::Value(height));
    if (_focusLostScreen) _focusLostScreen->draw();
    if (soundTray) soundTray->screenCenter();
}

}  // namespace finch

RUNTIME_REGISTER_CLASS(finch::FinGame, "finch.FinGame", heron::display::Sprite) {
    using finch::FinGame;
    c.field("focusLostFramerate", &FinGame::focusLostFramerate).field("ticks", &FinGame::ticks);
    c.field("filtersEnabled", &FinGame::filtersEnabled).field("_gameJustStarted", &FinGame::_gameJustStarted);
    c.field("_initialState", &FinGame::_initialState).field("_state", &FinGame::_state);
    c.field("_total", &FinGame::_total).field("_startTime", &FinGame::_startTime);
    c.field("_accumulator", &FinGame::_accumulator).field("_elapsedMS", &FinGame::_elapsedMS);
    c.field("_stepMS", &FinGame::_stepMS).field("_stepSeconds", &FinGame::_stepSeconds);
    c.field("_maxAccumulation", &FinGame::_maxAccumulation).field("_lostFocus", &FinGame::_lostFocus);
    c.field("_filters", &FinGame::_filters).field("_inputContainer", &FinGame::_inputContainer);
    c.field("_focusLostScreen", &FinGame::_focusLostScreen).field("soundTray", &FinGame::soundTray);
    c.field("_customSoundTray", [](FinGame& g) { return runtime::Value(g._customSoundTray); },
            [](FinGame& g, const runtime::Value& v) { g._customSoundTray = v.asClass(); });
    c.field("_customFocusLostScreen", [](FinGame& g) { return runtime::Value(g._customFocusLostScreen); },
            [](FinGame& g, const runtime::Value& v) { g._customFocusLostScreen = v.asClass(); });
    c.field("_skipSplash", &FinGame::_skipSplash).field("_startFullscreen", &FinGame::_startFullscreen);
    c.field("_nextState", &FinGame::_nextState).field("_resetGame", &FinGame::_resetGame);
    c.field("getTimer", &FinGame::getTimer);
    c.method("step", &FinGame::step)
        .method("update", &FinGame::update)
        .method("updateElapsed", &FinGame::updateElapsed);
    c.method("updateInput", &FinGame::updateInput)
        .method("draw", &FinGame::draw)
        .method("switchState", &FinGame::switchState);
    c.method("gameStart", &FinGame::gameStart).method("resizeGame", &FinGame::resizeGame);
}
