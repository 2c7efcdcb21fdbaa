// The volume overlay: a translucent box with "VOLUME" and ten rising bars, lit as many as the
// volume has tenths. The sound front end shows it when the volume changes; it beeps, stays one
// second, slides up out of view and then writes the volume and the mute flag into the save slot.
// A child of the game object outside the cameras, so it keeps its size on screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "heron/display/Bitmap.h"
#include "heron/display/Sprite.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace finch::system::ui {

class FinSoundTray : public heron::display::Sprite {
    RUNTIME_CLASS(FinSoundTray);

    // Hidden just above the game object's top edge.
    FinSoundTray();

    void show(bool up = false);
    // Milliseconds since the previous frame; the game object calls it only while `active`.
    void update(double ms);
    void screenCenter();

    bool active = false;
    double _timer = 0;
    std::vector<runtime::Ref<heron::display::Bitmap>> _bars;
    int32_t _width = 80;
    double _defaultScale = 2;
    std::string volumeUpSound = "finch/sounds/beep";
    std::string volumeDownSound = "finch/sounds/beep";
    bool silent = false;
};

}  // namespace finch::system::ui
