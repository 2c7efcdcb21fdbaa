// The title screen, the first state the game runs: the left end of the wide menu background and
// one "Play" button, which slides the view over to map select. `fromSelect` is set when it is
// entered from map select, and then it slides in from the middle of the background.
#pragma once

#include "finch/FinSprite.h"
#include "finch/FinState.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"

namespace menu {

class MenuButton;

class MenuState : public finch::FinState {
    RUNTIME_CLASS(MenuState);

    explicit MenuState(bool fromSelect = false);

    void create() override;
    void onPlay();

    // Shared by both menu screens: buttons move this much faster than the background, and every
    // slide takes this long.
    static constexpr double TRANSITION_SCROLL_FACTOR = 3.5;
    static constexpr double TRANSITION_SCROLL_TIME = 0.3;

    // Switches screens through the framework with a function that makes the next screen when the
    // switch happens (so that a game reset makes it anew with the same arguments).
    static void switchTo(finch::FinState::Constructor make);
    // Tweens the main camera's scroll x to `to` over a slide's time; `done` runs at its end.
    static void slideCamera(double to, double (*ease)(double), runtime::Function<void()> done = nullptr);

    bool fromSelect = false;
    runtime::Ref<finch::FinSprite> bg;
    runtime::Ref<MenuButton> btn;
    double halfOverlap = 0;
};

}  // namespace menu
