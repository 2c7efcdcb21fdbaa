#include "kite_impl/constraint/KI_PivotJoint.h"

#include <cmath>

#include "kite/Config.h"
#include "kite_impl/phys/KI_Body.h"

namespace kite_impl::constraint {

using phys::KI_Body;

void KI_PivotJoint::clearcache() {
    jAccx = jAccy = 0;
    pre_dt = -1;
}

namespace {

// K of the pivot: [[a, b], [b, c]] from the bodies' solver masses and the relative anchors.
void pivotMass(const KI_Body* b1, const KI_Body* b2, double r1x, double r1y, double r2x, double r2y, double& a,
               double& b, double& c) {
    const double m = b2->smass + b1->smass;
    a = m;
    b = 0;
    c = m;
    if (const double s1 = b1->sinertia; s1 != 0) {
        a += s1 * r1y * r1y;
        c += s1 * r1x * r1x;
        b -= s1 * r1x * r1y;
    }
    if (const double s2 = b2->sinertia; s2 != 0) {
        a += s2 * r2y * r2y;
        c += s2 * r2x * r2x;
        b -= s2 * r2x * r2y;
    }
}

}  // namespace

bool KI_PivotJoint::preStep(double dt) {
    const double dtratio = rescale_(dt);
    stepped = true;
    relativeAnchors_();
    pivotMass(b1, b2, a1relx, a1rely, a2relx, a2rely, kMassa, kMassb, kMassc);
    const double det = kMassa * kMassc - kMassb * kMassb;
    bool degx = false, degy = false;
    if (std::isnan(det)) {
        kMassa = kMassb = kMassc = 0;
        degx = degy = true;
    } else if (det != 0) {
        const double r = 1 / det;
        const double a = kMassa;
        kMassa = kMassc * r;
        kMassb = -(kMassb * r);
        kMassc = a * r;
    } else {
        if (kMassa != 0)
            kMassa = 1 / kMassa;
        else
            degx = true;
        if (kMassc != 0)
            kMassc = 1 / kMassc;
        else
            degy = true;
        kMassb = 0;
    }
    if (degx) jAccx = 0;
    if (degy) jAccy = 0;
    if (stiff) {
        biasx = biasy = gamma = 0;
    } else {
        const Soft s = softCoefficients_(dt);
        gamma = s.gamma;
        kMassa *= s.ig;
        kMassb *= s.ig;
        kMassc *= s.ig;
        const double errx = (b2->posx + a2relx) - (b1->posx + a1relx);
        const double erry = (b2->posy + a2rely) - (b1->posy + a1rely);
        if (breakUnderError && errx * errx + erry * erry > maxError * maxError) return true;
        biasx = -s.biasCoef * errx;
        biasy = -s.biasCoef * erry;
        clampBiasLength_(biasx, biasy);
    }
    jAccx *= dtratio;
    jAccy *= dtratio;
    jMax = dt * maxForce;
    return false;
}

void KI_PivotJoint::applyImpulse_(double jx, double jy) {
    b1->velx -= b1->imass * jx;
    b1->vely -= b1->imass * jy;
    b2->velx += b2->imass * jx;
    b2->vely += b2->imass * jy;
    b1->angvel -= (a1relx * jy - a1rely * jx) * b1->iinertia;
    b2->angvel += (a2relx * jy - a2rely * jx) * b2->iinertia;
}

void KI_PivotJoint::warmStart() { applyImpulse_(jAccx, jAccy); }

bool KI_PivotJoint::applyImpulseVel() {
    double dvx, dvy;
    anchorVelocity_(dvx, dvy);
    const double ex = biasx - dvx;
    const double ey = biasy - dvy;
    const double j0x = jAccx, j0y = jAccy;
    jAccx = kMassa * ex + kMassb * ey - gamma * jAccx + jAccx;
    jAccy = kMassb * ex + kMassc * ey - gamma * jAccy + jAccy;
    if (limitImpulse_(jMax, jAccx, jAccy)) return true;
    applyImpulse_(jAccx - j0x, jAccy - j0y);
    return false;
}

bool KI_PivotJoint::applyImpulsePos() {
    const double slop = kite::Config::constraintLinearSlop;
    double r1x, r1y, r2x, r2y;
    currentAnchors_(r1x, r1y, r2x, r2y);
    double errx = b2->posx + r2x - (b1->posx + r1x);
    double erry = b2->posy + r2y - (b1->posy + r1y);
    const double el = errx * errx + erry * erry;
    if (breakUnderError && el > maxError * maxError) return true;
    if (slop * slop > el) return false;
    errx *= 0.5;
    erry *= 0.5;
    pullAnchors_(r1x, r1y, r2x, r2y, errx, erry);
    double kxx, kxy, kyy;
    pivotMass(b1, b2, r1x, r1y, r2x, r2y, kxx, kxy, kyy);
    double ex = -errx, ey = -erry;
    const double l = ex * ex + ey * ey;
    if (l > 36) {
        const double f = 6 / std::sqrt(l);
        ex *= f;
        ey *= f;
    }
    double jx = 0, jy = 0;
    const double det = kyy * kxx - kxy * kxy;
    if (std::isnan(det)) {
        jx = jy = 0;
    } else if (det == 0) {
        jx = kxx != 0 ? ex / kxx : 0;
        jy = kyy != 0 ? ey / kyy : 0;
    } else {
        const double r = 1 / det;
        jx = (kyy * ex - kxy * ey) * r;
        jy = (kxx * ey - kxy * ex) * r;
    }
    shiftBodies_(jx, jy);
    rotateBody_(b1, -(jy * r1x - jx * r1y) * b1->iinertia);
    rotateBody_(b2, (jy * r2x - jx * r2y) * b2->iinertia);
    return false;
}

}  // namespace kite_impl::constraint
