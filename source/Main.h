// The game's entry class, which start-up's document class extends: its constructor starts the
// framework game on the title menu, at 60 updates and 60 draws a second without the splash, and
// binds the controls.
#pragma once

#include "heron/display/Sprite.h"
#include "runtime/ClassDecl.h"

class Main : public heron::display::Sprite {
    RUNTIME_CLASS(Main);

    Main();
};
