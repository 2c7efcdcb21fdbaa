#include "finch/math/FinVelocity.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(finch::math::FinVelocity, "finch.math.FinVelocity", runtime::Object) {
    c.staticMethod("computeVelocity", &finch::math::FinVelocity::computeVelocity);
}
