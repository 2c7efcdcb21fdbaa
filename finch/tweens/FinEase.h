// Ease functions map a tween's linear progress to the progress it applies. Callers read them by
// name ("quadIn", "quadOut") into a tween's "ease" option.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace finch::tweens {

class FinEase : public runtime::Object {
    RUNTIME_CLASS(FinEase);
    FinEase() = delete;

    // Starts slowly.
    [[nodiscard]] static double quadIn(double t) { return t * t; }
    // Ends slowly.
    [[nodiscard]] static double quadOut(double t) { return -((t - 2) * t); }
};

}  // namespace finch::tweens
