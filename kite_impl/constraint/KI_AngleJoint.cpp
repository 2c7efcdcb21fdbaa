#include "kite_impl/constraint/KI_AngleJoint.h"

#include "kite_impl/phys/KI_Body.h"

namespace kite_impl::constraint {

void KI_AngleJoint::clearcache() {
    jAcc = 0;
    pre_dt = -1;
    slack = false;
}

// Only jointMin > C or C > jointMax activate a bound: a value on a bound is inside.
double KI_AngleJoint::limit_() {
    const double c = ratio * b2->rot - b1->rot;
    if (equal) {
        scale = 1;
        return c - jointMax;
    }
    if (jointMin > c) {
        scale = -1;
        return jointMin - c;
    }
    if (c > jointMax) {
        scale = 1;
        return c - jointMax;
    }
    scale = 0;
    return 0;
}

bool KI_AngleJoint::preStep(double dt) {
    const double dtratio = rescale_(dt);
    stepped = true;
    equal = jointMin == jointMax;
    const double err = limit_();
    if (scale == 0) {
        slack = true;
        return false;
    }
    slack = false;
    const double k = ratio * ratio * b2->sinertia + b1->sinertia;
    if (k == 0) {
        kMass = 0;
        jAcc = 0;
    } else {
        kMass = 1 / k;
    }
    if (stiff) {
        bias = gamma = 0;
    } else {
        if (breakUnderError && err * err > maxError * maxError) return true;
        const Soft s = softCoefficients_(dt);
        gamma = s.gamma;
        kMass *= s.ig;
        bias = clampBias_(-s.biasCoef * err);
    }
    jAcc *= dtratio;
    jMax = dt * maxForce;
    return false;
}

void KI_AngleJoint::warmStart() {
    if (slack) return;
    b1->angvel -= b1->iinertia * scale * jAcc;
    b2->angvel += ratio * scale * b2->iinertia * jAcc;
}

bool KI_AngleJoint::applyImpulseVel() {
    if (slack) return false;
    const double cdot = (ratio * (b2->kinangvel + b2->angvel) - b1->angvel - b1->kinangvel) * scale;
    const double j0 = jAcc;
    jAcc = (bias - cdot) * kMass - jAcc * gamma + jAcc;
    if (!equal && jAcc > 0) jAcc = 0;
    if (breakUnderForce) {
        if (jAcc > jMax || jAcc < -jMax) return true;
    } else if (!stiff) {
        if (jAcc < -jMax)
            jAcc = -jMax;
        else if (jAcc > jMax)
            jAcc = jMax;
    }
    const double d = jAcc - j0;
    b1->angvel -= scale * b1->iinertia * d;
    b2->angvel += ratio * scale * b2->iinertia * d;
    return false;
}

bool KI_AngleJoint::applyImpulsePos() {
    const double err = limit_();
    if (scale == 0) return false;
    if (breakUnderError && err * err > maxError * maxError) return true;
    const double j = -(err * 0.5 * kMass);
    if (!equal && !(j < 0)) return false;
    rotateBody_(b1, -(scale * j * b1->iinertia));
    rotateBody_(b2, scale * ratio * j * b2->iinertia);
    return false;
}

}  // namespace kite_impl::constraint
