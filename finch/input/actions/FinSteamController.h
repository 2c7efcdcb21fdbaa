// Game-controller handles for the action manager's second device family. No device, native call
// or event source stands behind them: there is never a controller, and nothing arrives.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace finch::input::actions {

class FinSteamController : public runtime::Object {
    RUNTIME_CLASS(FinSteamController);

    using Callback = runtime::Function<void()>;

    static void init() { controllers = runtime::Value::array(); }
    [[nodiscard]] static int32_t getFirstActiveHandle() { return -1; }

    // Null until `init`, then an empty list that nothing fills.
    static inline runtime::Value controllers;
    static inline Callback onControllerConnect;
    static inline Callback onOriginUpdate;

    // False once the program's exit has begun taking the callbacks above down: an input manager
    // released later at exit must leave them alone.
    [[nodiscard]] static bool callbacksAlive() noexcept { return !callbacksGone_; }

private:
    static inline bool callbacksGone_ = false;
    // Made after the callbacks, so gone before them.
    struct ExitMark_ {
        ~ExitMark_() { callbacksGone_ = true; }
    };
    static inline ExitMark_ exitMark_;
};

namespace _FinSteamController {

class FinSteamControllerMetadata : public runtime::Object {
    RUNTIME_CLASS(FinSteamControllerMetadata);
};

}  // namespace _FinSteamController

}  // namespace finch::input::actions
