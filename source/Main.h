// The game's entry class, which start-up's document class extends. This one stands in until the
// game's own entry class exists: it covers the stage with one colour so that the hand-over from
// the preloader screen can be seen and tested.
#pragma once

#include "heron/display/Sprite.h"
#include "runtime/ClassDecl.h"

namespace heron::events {
class Event;
}

class Main : public heron::display::Sprite {
    RUNTIME_CLASS(Main);

    Main();

    static constexpr int32_t kColor = 0x22304A;

private:
    void this_onAddedToStage(heron::events::Event& event);
    void fill_();
};
