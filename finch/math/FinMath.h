// The framework's two math functions: `wrap` steps through a cyclic range (the game's turn
// order), `roundDecimal` rounds for the debug texts.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace finch::math {

class FinMath : public runtime::Object {
    RUNTIME_CLASS(FinMath);
    FinMath() = delete;

    // In [min, max] when min <= max; an empty range (max = min - 1) throws "Mod by 0 Error.".
    [[nodiscard]] static int32_t wrap(int32_t value, int32_t min, int32_t max);
    // Halves round towards positive infinity.
    [[nodiscard]] static double roundDecimal(double value, int32_t precision);
};

}  // namespace finch::math
