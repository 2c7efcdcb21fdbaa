// Solver record of the motor joint: drives ratio * w2 - w1 towards `rate` with an impulse bounded
// by maxForce * dt. Velocity only: no error, no softness, no position pass.
#pragma once

#include <limits>

#include "kite_impl/constraint/KI_TwoBodyJoint.h"

namespace kite::constraint {
class MotorJoint;
}

namespace kite_impl::constraint {

struct KI_MotorJoint : KI_TwoBodyJoint {
    kite::constraint::MotorJoint* outer_zn = nullptr;
    double ratio = 0.0;
    double rate = 0.0;
    double kMass = 0.0;
    double jAcc = 0.0;
    double jMax = 0.0;
    bool stepped = false;

    KI_MotorJoint() { __velocity = true; }

    void clearcache() override;
    void warmStart() override;
    bool preStep(double dt) override;
    bool applyImpulseVel() override;
};

}  // namespace kite_impl::constraint
