#include "kite_impl/constraint/KI_DistanceJoint.h"

#include <cmath>

#include "kite/Config.h"
#include "kite_impl/phys/KI_Body.h"

namespace kite_impl::constraint {

void KI_DistanceJoint::clearcache() {
    jAcc = 0;
    pre_dt = -1;
}

namespace {

// The error past the active limit for a distance l, flipping n below jointMin; false when the
// distance lies within the range (ends included) of an inequality.
bool distanceError(double l, double jointMin, double jointMax, bool equal, double& nx, double& ny, double& c) {
    if (equal) {
        c = l - jointMax;
    } else if (jointMin > l) {
        c = jointMin - l;
        nx = -nx;
        ny = -ny;
    } else if (l > jointMax) {
        c = l - jointMax;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool KI_DistanceJoint::preStep(double dt) {
    const double dtratio = rescale_(dt);
    stepped = true;
    equal = jointMin == jointMax;
    relativeAnchors_();
    nx = b2->posx + a2relx - (b1->posx + a1relx);
    ny = b2->posy + a2rely - (b1->posy + a1rely);
    const double l2 = nx * nx + ny * ny;
    if (kite::Config::epsilon > l2) {
        slack = true;
        nx = ny = 0;
        return false;
    }
    const double l = std::sqrt(l2);
    nx /= l;
    ny /= l;
    double c = 0;
    if (!distanceError(l, jointMin, jointMax, equal, nx, ny, c)) {
        slack = true;
        nx = ny = 0;
        return false;
    }
    slack = false;
    cx1 = ny * a1relx - nx * a1rely;
    cx2 = ny * a2relx - nx * a2rely;
    const double k = cx1 * cx1 * b1->sinertia + (b2->smass + b1->smass) + cx2 * cx2 * b2->sinertia;
    if (k == 0) {
        kMass = 0;
        jAcc = 0;
    } else {
        kMass = 1 / k;
    }
    if (stiff) {
        bias = gamma = 0;
    } else {
        if (breakUnderError && c * c > maxError * maxError) return true;
        const Soft s = softCoefficients_(dt);
        gamma = s.gamma;
        kMass *= s.ig;
        bias = clampBias_(-c * s.biasCoef);
    }
    jAcc *= dtratio;
    jMax = dt * maxForce;
    return false;
}

void KI_DistanceJoint::applyImpulse_(double j) {
    b1->velx -= nx * (j * b1->imass);
    b1->vely -= ny * (j * b1->imass);
    b2->velx += nx * (j * b2->imass);
    b2->vely += ny * (j * b2->imass);
    b1->angvel -= b1->iinertia * cx1 * j;
    b2->angvel += b2->iinertia * cx2 * j;
}

void KI_DistanceJoint::warmStart() {
    if (!slack) applyImpulse_(jAcc);
}

bool KI_DistanceJoint::applyImpulseVel() {
    if (slack) return false;
    const double v = nx * (b2->kinvelx + b2->velx - b1->velx - b1->kinvelx) +
                     ny * (b2->kinvely + b2->vely - b1->vely - b1->kinvely) + cx2 * (b2->kinangvel + b2->angvel) -
                     cx1 * (b1->kinangvel + b1->angvel);
    const double jOld = jAcc;
    jAcc = (bias - v) * kMass - jOld * gamma + jOld;
    if (!equal && jAcc > 0) jAcc = 0;
    if (breakUnderForce && jAcc < -jMax) return true;
    if (!stiff && jAcc < -jMax) jAcc = -jMax;
    applyImpulse_(jAcc - jOld);
    return false;
}

bool KI_DistanceJoint::applyImpulsePos() {
    const double eps = kite::Config::epsilon;
    const double slop = kite::Config::constraintLinearSlop;
    double r1x, r1y, r2x, r2y;
    currentAnchors_(r1x, r1y, r2x, r2y);
    double dx = b2->posx + r2x - (b1->posx + r1x);
    double dy = b2->posy + r2y - (b1->posy + r1y);
    double l2 = dx * dx + dy * dy;
    if (eps > l2) return false;
    double l = std::sqrt(l2);
    double px = dx / l, py = dy / l;
    double c = 0;
    if (!distanceError(l, jointMin, jointMax, equal, px, py, c)) return false;
    if (breakUnderError && c * c > maxError * maxError) return true;
    if (slop * slop > c * c) return false;
    c *= 0.5;
    if (c * c > 6) {
        const double m = b2->smass + b1->smass;
        if (m > eps) {
            const double j = -(0.75 / m) * c;
            if (equal || j < 0) {
                b1->posx -= px * (j * b1->imass);
                b1->posy -= py * (j * b1->imass);
                b2->posx += px * (j * b2->imass);
                b2->posy += py * (j * b2->imass);
                dx = b2->posx + r2x - (b1->posx + r1x);
                dy = b2->posy + r2y - (b1->posy + r1y);
                l2 = dx * dx + dy * dy;
                if (eps > l2) {
                    c = 0;
                    px = py = 0;
                } else {
                    l = std::sqrt(l2);
                    px = dx / l;
                    py = dy / l;
                    if (!distanceError(l, jointMin, jointMax, equal, px, py, c)) {
                        c = 0;
                        px = py = 0;
                    }
                }
                c *= 0.5;
            }
        }
    }
    const double c1 = py * r1x - px * r1y;
    const double c2 = py * r2x - px * r2y;
    double k = c1 * c1 * b1->sinertia + (b2->smass + b1->smass) + c2 * c2 * b2->sinertia;
    if (k != 0) k = 1 / k;
    const double j = -(k * c);
    if (!equal && !(j < 0)) return false;
    b1->posx -= px * (j * b1->imass);
    b1->posy -= py * (j * b1->imass);
    b2->posx += px * (j * b2->imass);
    b2->posy += py * (j * b2->imass);
    rotateBody_(b1, -(c1 * b1->iinertia * j));
    rotateBody_(b2, c2 * b2->iinertia * j);
    return false;
}

}  // namespace kite_impl::constraint
