// The framework's root display object and its clock. Once on the stage it runs, on every
// "enterFrame", zero or more update steps of fixed length from an accumulator capped just under
// two draw intervals, then exactly one draw; it switches states at the start of an update, serves
// a game reset at the start of a step, pauses while the window has lost the focus (with
// FinG::autoPause) and passes window resizes on. Everything it does is driven by listeners.
// A state that asks to be replaced while it is being made is not drawn: its frame is not
// presented, so the window shows the screen that was left until the next state's first frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "finch/FinState.h"
#include "finch/system/ui/FinFocusLostScreen.h"
#include "finch/system/ui/FinSoundTray.h"
#include "heron/display/Sprite.h"
#include "heron/events/EventDispatcher.h"
#include "heron/filters/BitmapFilter.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace finch {

class FinGame : public heron::display::Sprite {
    RUNTIME_CLASS(FinGame);

    // What makes a state (NextState): a state object, a state class or a function that returns a
    // new state; null for none.
    using StateMaker = runtime::Value;

    // A width or height of 0 takes the stage's; a stage larger than a bitmap can be gives a game
    // of the same proportions within that limit, shown scaled up. The initial
    // state is a state class or a function (InitialState); without one, a plain FinState.
    explicit FinGame(int32_t gameWidth = 0, int32_t gameHeight = 0, const StateMaker& initialState = StateMaker(),
                     int32_t updateFramerate = 60, int32_t drawFramerate = 60, bool skipSplash = false,
                     bool startFullscreen = false);
    ~FinGame() override;

    // Listener of the sprite's own "addedToStage": starts the game.
    void create(heron::events::Event& event);
    // Listener of the stage's "enterFrame": the frame.
    void onEnterFrame(heron::events::Event& event);
    void step();
    void update();
    void updateElapsed();
    void updateInput();
    void draw();
    void switchState();
    void gameStart();
    void onFocus(heron::events::Event& event);
    void onFocusLost(heron::events::Event& event);
    void onResize(heron::events::Event& event);
    void resizeGame(int32_t width, int32_t height);

    int32_t focusLostFramerate = 10;
    int32_t ticks = 0;
    bool filtersEnabled = true;
    bool _gameJustStarted = false;
    StateMaker _initialState;
    runtime::Ref<FinState> _state;
    int32_t _total = 0;
    int32_t _startTime = 0;
    double _accumulator = 0;
    double _elapsedMS = 0;
    double _stepMS = 0;
    double _stepSeconds = 0;
    double _maxAccumulation = 0;
    bool _lostFocus = false;
    runtime::Nullable<std::vector<runtime::Ref<heron::filters::BitmapFilter>>> _filters;
    runtime::Ref<heron::display::Sprite> _inputContainer;
    // The volume overlay; null when `_customSoundTray` made something else.
    runtime::Ref<system::ui::FinSoundTray> soundTray;
    const runtime::ClassInfo* _customSoundTray = &system::ui::FinSoundTray::classInfo();
    // Shown while the focus is lost with auto-pause on; null when `_customFocusLostScreen` made
    // something else.
    runtime::Ref<system::ui::FinFocusLostScreen> _focusLostScreen;
    const runtime::ClassInfo* _customFocusLostScreen = &system::ui::FinFocusLostScreen::classInfo();
    bool _skipSplash = false;
    bool _startFullscreen = false;
    StateMaker _nextState;
    bool _resetGame = false;
    // The game's time source in milliseconds; replaceable.
    runtime::Function<int32_t()> getTimer;

private:
    void resetGame_();
    // The window presents nothing of this frame: it keeps the last picture it showed.
    void holdFrame_();
    // Milliseconds from `start` to the clock, as ints wrap.
    [[nodiscard]] int32_t ticksSince_(int32_t start) const;

    // The registered listeners, kept to be removed by identity; each reaches the game weakly.
    heron::events::EventListener onAddedToStage_;
    heron::events::EventListener onEnterFrame_;
    heron::events::EventListener onResize_;
    heron::events::EventListener onFocus_;
    heron::events::EventListener onFocusLost_;
    // Whether the current state asked to be replaced while it was being made.
    bool leftWhileMade_ = false;
};

}  // namespace finch
