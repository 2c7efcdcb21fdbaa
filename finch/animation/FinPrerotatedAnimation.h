// The animation of a sprite whose graphic holds pre-rotated copies of one picture: the sprite's
// angle picks the copy, no time is involved.
#pragma once

#include <cstdint>

#include "finch/animation/FinBaseAnimation.h"

namespace finch::animation {

class FinPrerotatedAnimation : public FinBaseAnimation {
    RUNTIME_CLASS(FinPrerotatedAnimation);

    FinPrerotatedAnimation(FinAnimationController* parent, double baked);

    // Throws on NaN.
    double set_angle(double value);
    int32_t set_curIndex(int32_t value) override;

    int32_t rotations = 0;
    double baked = 0;
    double angle = 0;
};

}  // namespace finch::animation
