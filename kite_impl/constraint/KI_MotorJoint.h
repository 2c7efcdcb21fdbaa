// Solver record of the motor joint: drives ratio * w2 - w1 towards `rate` with an impulse bounded
// by maxForce * dt. Velocity only: no error, no softness, no position pass.
#pragma once

#include <limits>

#include "kite_impl/constraint/KI_Constraint.h"

namespace kite::constraint {
class MotorJoint;
}

namespace kite_impl::constraint {

struct KI_MotorJoint : KI_Constraint {
    kite::constraint::MotorJoint* outer_zn = nullptr;
    double ratio = 0.0;
    double rate = 0.0;
    phys::KI_Body* b1 = nullptr;
    phys::KI_Body* b2 = nullptr;
    double kMass = 0.0;
    double jAcc = 0.0;
    double jMax = 0.0;
    bool stepped = false;

    KI_MotorJoint() { __velocity = true; }

    void activeBodies() override;
    void inactiveBodies() override;
    void clearcache() override;
    void wake_connected() override;
    void forest() override;
    [[nodiscard]] bool pair_exists(int32_t id, int32_t di) const override;
    void warmStart() override;
    bool preStep(double dt) override;
    bool applyImpulseVel() override;
    [[nodiscard]] bool bodiesPresent_() const override { return b1 && b2; }
};

}  // namespace kite_impl::constraint
