// The framework's intro, played before the game's first state: on a black background the logo
// is built from five coloured pieces within the first 0.64 s, the word under it takes each
// piece's colour, the intro sound plays, then logo and word fade out over 3 s and the state it
// was given follows. Logo and word sit on the stage above the game, outside the cameras. While it
// runs it takes over the background colour, the fixed time step, auto-pause and the keyboard.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "finch/FinState.h"
#include "finch/util/FinColor.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::display {
class Graphics;
class Sprite;
}  // namespace heron::display
namespace heron::text {
class TextField;
}

namespace finch::util {
class FinTimer;
}

namespace finch::system {

class FinSplash : public FinState {
    RUNTIME_CLASS(FinSplash);

    // `nextState`: a state maker, as FinG.switchState takes it.
    explicit FinSplash(const runtime::Value& nextState = runtime::Value());
    ~FinSplash() override;

    void destroy() override;
    void create() override;
    void startOutro(const runtime::Function<void()>& onOutroComplete) override;
    void onResize(int32_t width, int32_t height) override;

    void timerCallback(const runtime::Ref<util::FinTimer>& timer);
    void drawGreen();
    void drawYellow();
    void drawRed();
    void drawBlue();
    void drawLightBlue();
    void complete();

    // While set, the splash plays no sound.
    static inline bool muted = false;

    runtime::Ref<heron::display::Sprite> _sprite;
    runtime::Ref<heron::display::Graphics> _gfx;
    runtime::Ref<heron::text::TextField> _text;
    std::vector<double> _times;
    std::vector<int32_t> _colors;
    std::vector<std::function<void()>> _functions;
    int32_t _curPart = 0;
    util::FinColor _cachedBgColor = 0;
    bool _cachedTimestep = false;
    bool _cachedAutoPause = false;
    runtime::Value nextState;
};

}  // namespace finch::system
