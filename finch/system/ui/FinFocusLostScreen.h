// What the game shows while the window has lost the focus with auto-pause on: a half-transparent
// black sheet over the whole stage, a white "play" triangle in its middle and a faint logo in
// its top-left corner. The game object redraws it on resizes and shows or hides it.
#pragma once

#include "heron/display/Sprite.h"
#include "runtime/ClassDecl.h"

namespace finch::system::ui {

class FinFocusLostScreen : public heron::display::Sprite {
    RUNTIME_CLASS(FinFocusLostScreen);

    // Hidden until the focus goes.
    FinFocusLostScreen();

    // For the stage's current size, placed at the window's top-left corner inside the game
    // object that sits at the scale mode's offset.
    void draw();
};

}  // namespace finch::system::ui
