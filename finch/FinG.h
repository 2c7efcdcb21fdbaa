// The framework's global state: the game object and its current state, the game size, the
// loop's timing settings, the render mode and the shared random generator, all in static fields.
// Three waves set them: the static initialisation, `init` (from the game object's constructor)
// and `reset` (at every game start and reset).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "finch/FinRenderMethod.h"
#include "finch/math/FinRandom.h"
#include "finch/math/FinRect.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Function.h"
#include "runtime/Weak.h"
#include "wren/utils/Log.h"

namespace heron::display {
class Stage;
}

namespace finch::input::gamepad {
class FinGamepadManager;
}

namespace finch {

class FinGame;
class FinState;

class FinG : public runtime::Object {
    RUNTIME_CLASS(FinG);
    FinG() = delete;

    // Called once, by the game object's constructor.
    static void init(FinGame* game, int32_t width, int32_t height);
    static void initRenderMethod();
    static void reset();

    // A rate of 0 is refused with a warning and the old rate kept: it would never step, or would
    // lift the accumulator's cap to infinity.
    static int32_t set_updateFramerate(int32_t value);
    static int32_t set_drawFramerate(int32_t value);
    static bool set_fullscreen(bool value);
    // Asks the current state to leave; the switch to `nextState` (a state object, a state class or
    // a function that makes a state) is served at the game's next update.
    static void switchState(const runtime::Value& nextState);

    [[nodiscard]] static heron::display::Stage* get_stage();
    [[nodiscard]] static FinState* get_state();

    // The framework's warnings: logged and gone on from.
    static void warn_(const std::string& text, const wren::utils::PosInfos& position);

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
    static inline std::optional<FinRenderMethod> renderMethod;
    static inline bool renderBlit = false;
    static inline bool renderTile = false;
    static inline runtime::Ref<math::FinRect> worldBounds = math::FinRect::fromPool(0, 0, 0, 0);
    // The display list owns the game object; this reads null once it is gone.
    static inline runtime::Weak<FinGame> game;
    static inline runtime::Ref<math::FinRandom> random = runtime::make<math::FinRandom>();
    // The gamepad manager; the gamepad mappings read its accept mode when it is there.
    static runtime::Ref<input::gamepad::FinGamepadManager> gamepads;
};

}  // namespace finch
