#include "finch/animation/FinPrerotatedAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "finch/animation/FinAnimationController.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/RangedField.h"

namespace finch::animation {

FinPrerotatedAnimation::FinPrerotatedAnimation(FinAnimationController* nparent, double nbaked)
    : FinBaseAnimation(nparent, std::string("prerotated_animation")), baked(nbaked) {
    const double r = std::floor(360.0 / baked + 0.5);
    // A step above 720 degrees rounds to no rotation at all; one copy is what such a sheet has.
    rotations = std::isfinite(r) && r >= 1 ? static_cast<int32_t>(std::min(r, 2147483647.0)) : 1;
}

double FinPrerotatedAnimation::set_angle(double value) {
    if (std::isnan(value)) throw runtime::Exception("angle must not be NaN");
    const int32_t old = curIndex;
    double h = std::floor(std::fmod(value, 360.0));
    // The remainder leaves h above -360: one pass at most.
    while (h < 0) h += 360;
    const double raw = std::floor(h / baked + 0.5);
    const int64_t whole = std::isfinite(raw) ? static_cast<int64_t>(raw) : 0;
    const auto index = static_cast<int32_t>(whole % rotations);
    if (index != old) set_curIndex(index);
    angle = value;
    return value;
}

int32_t FinPrerotatedAnimation::set_curIndex(int32_t value) {
    curIndex = value;
    if (parent) parent->set_frameIndex(value);
    return value;
}

}  // namespace finch::animation

RUNTIME_REGISTER_CLASS(finch::animation::FinPrerotatedAnimation, "finch.animation.FinPrerotatedAnimation",
                       finch::animation::FinBaseAnimation) {
    using finch::animation::FinPrerotatedAnimation;
    // The angle picks a copy modulo the count: at least one, as the constructor keeps it.
    runtime::rangedField(c, "rotations", &FinPrerotatedAnimation::rotations, 1, INT32_MAX);
    c.field("baked", &FinPrerotatedAnimation::baked);
    c.field("angle", &FinPrerotatedAnimation::angle).property("angle", nullptr, &FinPrerotatedAnimation::set_angle);
    c.method("set_angle", &FinPrerotatedAnimation::set_angle);
}
