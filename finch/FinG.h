// The framework's global state: the game object and its current state, the game size, the
// loop's timing settings, the render mode and the shared random generator, all in static fields.
// Three waves set them: the static initialisation, `init` (from the game object's constructor)
// and `reset` (at every game start and reset).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finch/FinRenderMethod.h"
#include "finch/math/FinRandom.h"
#include "finch/math/FinRect.h"
#include "finch/system/frontEnds/AssetFrontEnd.h"
#include "finch/system/frontEnds/InputFrontEnd.h"
#include "finch/system/frontEnds/LogFrontEnd.h"
#include "finch/system/frontEnds/SignalFrontEnd.h"
#include "finch/system/scaleModes/RatioScaleMode.h"
#include "finch/system/frontEnds/DebuggerFrontEnd.h"
#include "finch/system/frontEnds/PluginFrontEnd.h"
#include "finch/system/frontEnds/VCRFrontEnd.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"
#include "wren/utils/Log.h"

namespace heron::display {
class Stage;
}

namespace finch::input::gamepad {
class FinGamepadManager;
}
namespace finch::input::keyboard {
class FinKeyboard;
}
namespace finch::input::mouse {
class FinMouse;
}
namespace finch::input {
class FinSwipe;
}

namespace finch {
class FinCamera;

namespace system::frontEnds {
class BitmapFrontEnd;
class CameraFrontEnd;
class PluginFrontEnd;
class SoundFrontEnd;
}  // namespace system::frontEnds

class FinGame;
class FinState;

namespace util {
class FinSave;
}

class FinG : public runtime::Object {
    RUNTIME_CLASS(FinG);
    FinG() = delete;

    // Called once, by the game object's constructor.
    static void init(FinGame* game, int32_t width, int32_t height);
    static void initRenderMethod();
    // Binds `save` to the slot named after the application's file word, taking in the fields of
    // an older slot named "finch" when it is empty.
    static void initSave();
    static void reset();

    // A rate of 0 is refused with a warning and the old rate kept: it would never step, or would
    // lift the accumulator's cap to infinity.
    static int32_t set_updateFramerate(int32_t value);
    static int32_t set_drawFramerate(int32_t value);
    static bool set_fullscreen(bool value);
    // The first mouse is listed once by class; a later one takes the old one's place in the input
    // list, and the old one is destroyed.
    static input::mouse::FinMouse* set_mouse(const runtime::Ref<input::mouse::FinMouse>& value);
    // Asks the current state to leave; the switch to `nextState` (a state object, a state class or
    // a function that makes a state) is served at the game's next update.
    static void switchState(const runtime::Value& nextState);

    [[nodiscard]] static heron::display::Stage* get_stage();
    [[nodiscard]] static FinState* get_state();

    // Takes the framework down in an order where each part still finds what it releases through:
    // the current state with its sub-states (its members and it hold each other until it is
    // destroyed), the sounds (stopped while the display layer's mixer still lists them), the
    // cameras (their screen sprites leave the graphic cache), then the graphic cache (a graphic
    // and its frame collections hold each other until the graphic is destroyed). Run when the
    // last game object goes and at exit, before any of the statics it reaches is gone.
    static void takeDown_();
    // Has `takeDown_` run at exit; called at run time by whatever first gives the framework
    // something to release, so the call comes after every static it reaches is made.
    static void takeDownAtExit_();

    // The framework's warnings: through the log front end's warning style, then gone on from.
    static void warn_(const std::string& text, const wren::utils::PosInfos& position);
    // The same, each text at most once.
    static void warnOnce_(const std::string& text, const wren::utils::PosInfos& position);

    static inline bool autoPause = true;
    static inline bool fixedTimestep = true;
    static inline double timeScale = 1.0;
    static inline double animationTimeScale = 1.0;
    static inline int32_t updateFramerate = 0;
    static inline int32_t drawFramerate = 0;
    static inline double elapsed = 0;
    static inline double maxElapsed = 0.1;
    static inline int32_t worldDivisions = 6;
    static inline int32_t width = 0;
    static inline int32_t height = 0;
    static inline int32_t initialWidth = 0;
    static inline int32_t initialHeight = 0;
    static inline runtime::Nullable<FinRenderMethod> renderMethod;
    static inline bool renderBlit = false;
    static inline bool renderTile = false;
    // Fits the logical picture into the window; another mode takes effect at the next resize.
    static inline runtime::Ref<system::scaleModes::BaseScaleMode> scaleMode =
        runtime::make<system::scaleModes::RatioScaleMode>();
    static inline runtime::Ref<math::FinRect> worldBounds = math::FinRect::fromPool(0, 0, 0, 0);
    // The display list owns the game object; this reads null once it is gone.
    static inline runtime::Weak<FinGame> game;
    static inline runtime::Ref<math::FinRandom> random = runtime::make<math::FinRandom>();
    // The front ends: one each for the whole run, never replaced.
    static inline const runtime::Ref<system::frontEnds::InputFrontEnd> inputs =
        runtime::make<system::frontEnds::InputFrontEnd>();
    static inline const runtime::Ref<system::frontEnds::LogFrontEnd> log = runtime::make<system::frontEnds::LogFrontEnd>();
    // Never destroyed: managers and plugins held by other statics leave its signals in their own
    // destructors, which may run after this header's statics are gone at exit.
    static inline const runtime::Ref<system::frontEnds::SignalFrontEnd>& signals =
        *new runtime::Ref<system::frontEnds::SignalFrontEnd>(runtime::make<system::frontEnds::SignalFrontEnd>());
    static inline const runtime::Ref<system::frontEnds::AssetFrontEnd> assets = runtime::make<system::frontEnds::AssetFrontEnd>();
    // The save slot; bound by `initSave`.
    static runtime::Ref<util::FinSave> save;
    static inline const runtime::Ref<system::frontEnds::DebuggerFrontEnd> debugger =
        runtime::make<system::frontEnds::DebuggerFrontEnd>();
    // Made by `init`.
    static inline runtime::Ref<system::frontEnds::VCRFrontEnd> vcr;
    // The graphic cache.
    static runtime::Ref<system::frontEnds::BitmapFrontEnd> bitmap;
    // The camera list; made by the static initialisation, never replaced.
    static runtime::Ref<system::frontEnds::CameraFrontEnd> cameras;
    // The default camera, set by the camera front end's reset at every state switch.
    static runtime::Ref<FinCamera> camera;
    // Updated and drawn every frame whatever the state; made by `init`.
    static runtime::Ref<system::frontEnds::PluginFrontEnd> plugins;
    // The input managers `init` makes, listed in `inputs` in this order: keyboard, mouse, gamepads.
    static runtime::Ref<input::keyboard::FinKeyboard> keys;
    // Music and sounds; made by `init` after the save is bound, so the saved volume holds from
    // the first frame.
    static runtime::Ref<system::frontEnds::SoundFrontEnd> sound;
    static runtime::Ref<input::mouse::FinMouse> mouse;
    // The swipes of the current update step; the game object destroys them at its end.
    static std::vector<runtime::Ref<input::FinSwipe>> swipes;
    // The gamepad manager; the gamepad mappings read its accept mode when it is there.
    static runtime::Ref<input::gamepad::FinGamepadManager> gamepads;
};

}  // namespace finch
