// The one velocity rule of the framework's motion: acceleration, else drag towards rest (never
// past it), then the speed limit, on one axis.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace finch::math {

class FinVelocity : public runtime::Object {
    RUNTIME_CLASS(FinVelocity);
    FinVelocity() = delete;

    // A value counts as zero only when it compares equal to 0 (NaN does not).
    [[nodiscard]] static double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed) {
        if (acceleration != 0) {
            velocity += acceleration * elapsed;
        } else if (drag != 0) {
            const double d = drag * elapsed;
            if (velocity - d > 0) velocity -= d;
            else velocity = velocity + d < 0 ? velocity + d : 0;
        }
        if (velocity != 0 && max != 0) {
            if (velocity > max) velocity = max;
            else if (velocity < -max) velocity = -max;
        }
        return velocity;
    }
};

}  // namespace finch::math
