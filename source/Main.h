// The game's entry class, which start-up's document class extends: its constructor starts the
// framework game on the title menu, at its own size in any window, 60 updates and 60 draws a second
// without the splash, and binds the controls.
#pragma once

#include <cstdint>

#include "heron/display/Sprite.h"
#include "runtime/ClassDecl.h"

class Main : public heron::display::Sprite {
    RUNTIME_CLASS(Main);

    Main();

    // The game's size in its own pixels, the window's when it opens at the size it is made with:
    // written once, in assets/game_size.json, which the asset scripts draw the maps for as well.
#include "GameSize.inc"
};
