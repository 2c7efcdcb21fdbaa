#include "source/Main.h"

#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/input/mouse/FinMouse.h"
#include "runtime/ClassInfo.h"
#include "source/AssetPaths.h"
#include "source/Ctrl.h"
#include "source/menu/MenuState.h"

RUNTIME_REGISTER_CLASS(Main, "Main", heron::display::Sprite) {
    c.constructor([](runtime::Args) { return runtime::make<Main>(); });
}

Main::Main() {
    // The game's own size, not the window's: the menus, the maps and their pictures are laid out
    // for it, and the framework fits it into a window of any shape, whole and centred.
    addChild(runtime::make<finch::FinGame>(WIDTH, HEIGHT, runtime::Value(&menu::MenuState::classInfo()), 60, 60, true)
                 .get());
    // The aimer's centre sits on the pointer: the picture is 88 pixels square, drawn at half size.
    finch::FinG::mouse->load(runtime::Value(AssetPaths::AIMER), 0.5, -22, -22);
    Ctrl::init();
}
