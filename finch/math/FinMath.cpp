#include "finch/math/FinMath.h"

#include <algorithm>
#include <cmath>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace finch::math {

int32_t FinMath::wrap(int32_t value, int32_t min, int32_t max) {
    // 64 bits: a range as wide as the ints would overflow them. The empty range is refused before
    // anything divides by it.
    const int64_t range = int64_t{max} - int64_t{min} + 1;
    if (range == 0) throw runtime::Exception("Mod by 0 Error.");
    int64_t v = value;
    if (v < min) v += range * static_cast<int64_t>(std::trunc(static_cast<double>(min - v) / static_cast<double>(range) + 1.0));
    return static_cast<int32_t>(min + (v - min) % range);
}

double FinMath::roundDecimal(double value, int32_t precision) {
    double mult = 1.0;
    // Past 10^308 the factor is infinite and stays so: a precision given by name counts no further.
    for (int32_t i = 0; i < std::min(precision, 310); ++i) mult *= 10.0;
    return std::floor(value * mult + 0.5) / mult;
}

}  // namespace finch::math

RUNTIME_REGISTER_CLASS(finch::math::FinMath, "finch.math.FinMath", runtime::Object) {
    using finch::math::FinMath;
    c.staticMethod("wrap", &FinMath::wrap);
    c.staticMethod("roundDecimal", &FinMath::roundDecimal);
}
