#include "kite_impl/constraint/KI_MotorJoint.h"

#include "kite_impl/phys/KI_Body.h"

namespace kite_impl::constraint {

void KI_MotorJoint::clearcache() {
    jAcc = 0;
    pre_dt = -1;
}

bool KI_MotorJoint::preStep(double dt) {
    const double dtratio = rescale_(dt);
    stepped = true;
    // Two bodies that cannot turn give no mass to drive: the motor then applies nothing instead
    // of an infinite impulse.
    const double k = ratio * ratio * b2->sinertia + b1->sinertia;
    kMass = k != 0 ? 1 / k : 0;
    jAcc *= dtratio;
    jMax = dt * maxForce;
    return false;
}

void KI_MotorJoint::warmStart() {
    b1->angvel -= b1->iinertia * jAcc;
    b2->angvel += b2->iinertia * ratio * jAcc;
}

bool KI_MotorJoint::applyImpulseVel() {
    const double jOld = jAcc;
    const double w = (b2->angvel + b2->kinangvel) * ratio - b1->angvel - b1->kinangvel - rate;
    jAcc = jOld - w * kMass;
    if (breakUnderForce && (jAcc > jMax || jAcc < -jMax)) return true;
    if (jAcc < -jMax)
        jAcc = -jMax;
    else if (jAcc > jMax)
        jAcc = jMax;
    const double d = jAcc - jOld;
    b1->angvel -= d * b1->iinertia;
    b2->angvel += b2->iinertia * ratio * d;
    return false;
}

}  // namespace kite_impl::constraint
