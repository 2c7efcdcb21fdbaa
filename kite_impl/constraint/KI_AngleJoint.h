// Solver record of the angle joint: keeps ratio * angle2 - angle1 within [jointMin, jointMax],
// acting only at the bound it crossed (or both ways when the bounds are equal).
#pragma once

#include <limits>

#include "kite_impl/constraint/KI_TwoBodyJoint.h"

namespace kite::constraint {
class AngleJoint;
}

namespace kite_impl::constraint {

struct KI_AngleJoint : KI_TwoBodyJoint {
    kite::constraint::AngleJoint* outer_zn = nullptr;
    double ratio = 1.0;
    double jointMin = 0.0;
    double jointMax = 0.0;
    bool slack = false;
    bool equal = false;
    double scale = 0.0;
    double kMass = 0.0;
    double jAcc = 0.0;
    double jMax = std::numeric_limits<double>::infinity();
    double gamma = 0.0;
    double bias = 0.0;
    bool stepped = false;

    void clearcache() override;
    void warmStart() override;
    bool preStep(double dt) override;
    bool applyImpulseVel() override;
    bool applyImpulsePos() override;

private:
    // Sets scale from the current angles; returns the error past the active bound (0 inside).
    double limit_();
};

}  // namespace kite_impl::constraint
