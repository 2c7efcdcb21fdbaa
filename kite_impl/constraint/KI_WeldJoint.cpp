#include "kite_impl/constraint/KI_WeldJoint.h"

#include <cmath>

#include "kite/Config.h"
#include "kite_impl/phys/KI_Body.h"

namespace kite_impl::constraint {

using phys::KI_Body;

void KI_WeldJoint::clearcache() {
    jAccx = jAccy = jAccz = 0;
    pre_dt = -1;
}

namespace {

struct WeldK {
    double xx, xy, xz, yy, yz, zz;
};

WeldK weldMass(const KI_Body* b1, const KI_Body* b2, double r1x, double r1y, double r2x, double r2y) {
    const double m = b2->smass + b1->smass;
    WeldK k{m, 0, 0, m, 0, 0};
    auto add = [&k](double s, double rx, double ry) {
        if (s == 0) return;
        k.xx += s * ry * ry;
        k.xy -= s * rx * ry;
        k.xz -= s * ry;
        k.yy += s * rx * rx;
        k.yz += s * rx;
        k.zz += s;
    };
    add(b1->sinertia, r1x, r1y);
    add(b2->sinertia, r2x, r2y);
    return k;
}

// Cofactors of the symmetric matrix [[a, b, c], [b, d, e], [c, e, f]] and its determinant.
struct WeldCof {
    double A, B, C, D, E, F, det;
};

WeldCof weldCofactors(const WeldK& k) {
    const double a = k.xx, b = k.xy, c = k.xz, d = k.yy, e = k.yz, f = k.zz;
    WeldCof r{};
    r.A = d * f - e * e;
    r.B = c * e - b * f;
    r.C = b * e - c * d;
    r.D = a * f - c * c;
    r.E = b * c - a * e;
    r.F = a * d - b * b;
    r.det = a * r.A + b * r.B + c * r.C;
    return r;
}

}  // namespace

bool KI_WeldJoint::preStep(double dt) {
    const double dtratio = rescale_(dt);
    stepped = true;
    relativeAnchors_();
    const WeldK k = weldMass(b1, b2, a1relx, a1rely, a2relx, a2rely);
    const WeldCof cf = weldCofactors(k);
    bool degx = false, degy = false, degz = false;
    if (std::isnan(cf.det)) {
        kMassa = kMassb = kMassc = kMassd = kMasse = kMassf = 0;
        degx = degy = degz = true;
    } else if (cf.det != 0) {
        const double r = 1 / cf.det;
        kMassa = cf.A * r;
        kMassb = cf.B * r;
        kMassc = cf.C * r;
        kMassd = cf.D * r;
        kMasse = cf.E * r;
        kMassf = cf.F * r;
    } else {
        kMassb = kMassc = kMasse = 0;
        kMassa = k.xx != 0 ? 1 / k.xx : 0;
        kMassd = k.yy != 0 ? 1 / k.yy : 0;
        kMassf = k.zz != 0 ? 1 / k.zz : 0;
        degx = k.xx == 0;
        degy = k.yy == 0;
        degz = k.zz == 0;
    }
    if (degx) jAccx = 0;
    if (degy) jAccy = 0;
    if (degz) jAccz = 0;
    if (stiff) {
        biasx = biasy = biasz = gamma = 0;
    } else {
        const Soft s = softCoefficients_(dt);
        gamma = s.gamma;
        for (double* m : {&kMassa, &kMassb, &kMassc, &kMassd, &kMasse, &kMassf}) *m *= s.ig;
        const double errx = (b2->posx + a2relx) - (b1->posx + a1relx);
        const double erry = (b2->posy + a2rely) - (b1->posy + a1rely);
        const double errz = (b2->rot - b1->rot) - phase;
        if (breakUnderError && errx * errx + erry * erry + errz * errz > maxError * maxError) return true;
        biasx = -s.biasCoef * errx;
        biasy = -s.biasCoef * erry;
        biasz = -s.biasCoef * errz;
        clampBiasLength_(biasx, biasy, biasz);
    }
    jAccx *= dtratio;
    jAccy *= dtratio;
    jAccz *= dtratio;
    jMax = dt * maxForce;
    return false;
}

void KI_WeldJoint::applyImpulse_(double jx, double jy, double jz) {
    b1->velx -= b1->imass * jx;
    b1->vely -= b1->imass * jy;
    b2->velx += b2->imass * jx;
    b2->vely += b2->imass * jy;
    b1->angvel -= (a1relx * jy - a1rely * jx + jz) * b1->iinertia;
    b2->angvel += (a2relx * jy - a2rely * jx + jz) * b2->iinertia;
}

void KI_WeldJoint::warmStart() { applyImpulse_(jAccx, jAccy, jAccz); }

bool KI_WeldJoint::applyImpulseVel() {
    double dvx, dvy;
    anchorVelocity_(dvx, dvy);
    const double ex = biasx - dvx;
    const double ey = biasy - dvy;
    const double ez = biasz - ((b2->kinangvel + b2->angvel) - (b1->kinangvel + b1->angvel));
    const double j0x = jAccx, j0y = jAccy, j0z = jAccz;
    jAccx = kMassa * ex + kMassb * ey + kMassc * ez - gamma * jAccx + jAccx;
    jAccy = kMassb * ex + kMassd * ey + kMasse * ez - gamma * jAccy + jAccy;
    jAccz = kMassc * ex + kMasse * ey + kMassf * ez - gamma * jAccz + jAccz;
    if (limitImpulse_(jMax, jAccx, jAccy, jAccz)) return true;
    applyImpulse_(jAccx - j0x, jAccy - j0y, jAccz - j0z);
    return false;
}

bool KI_WeldJoint::applyImpulsePos() {
    const double slop = kite::Config::constraintLinearSlop;
    const double aslop = kite::Config::constraintAngularSlop;
    double r1x, r1y, r2x, r2y;
    currentAnchors_(r1x, r1y, r2x, r2y);
    double errx = b2->posx + r2x - (b1->posx + r1x);
    double erry = b2->posy + r2y - (b1->posy + r1y);
    double errz = (b2->rot - b1->rot) - phase;
    if (breakUnderError && errx * errx + erry * erry + errz * errz > maxError * maxError) return true;
    const bool linearSmall = slop * slop > errx * errx + erry * erry;
    if (linearSmall) errx = erry = 0;
    if (aslop * aslop > errz * errz) {
        if (linearSmall) return false;
        errz = 0;
    }
    errx *= 0.5;
    erry *= 0.5;
    errz *= 0.5;
    // Measured again even when the angular slop had zeroed it.
    if (pullAnchors_(r1x, r1y, r2x, r2y, errx, erry)) errz = ((b2->rot - b1->rot) - phase) * 0.5;
    const WeldK k = weldMass(b1, b2, r1x, r1y, r2x, r2y);
    double ex = -errx, ey = -erry;
    const double ez = -errz;
    const double l = ex * ex + ey * ey;
    if (l > 36) {
        const double f = 6 / std::sqrt(l);
        ex *= f;
        ey *= f;
    }
    const WeldCof cf = weldCofactors(k);
    double jx = 0, jy = 0, jz = 0;
    if (std::isnan(cf.det)) {
        // no correction
    } else if (cf.det == 0) {
        jx = k.xx != 0 ? ex / k.xx : 0;
        jy = k.yy != 0 ? ey / k.yy : 0;
        jz = k.zz != 0 ? ez / k.zz : 0;
    } else {
        const double r = 1 / cf.det;
        jx = (cf.A * ex + cf.B * ey + cf.C * ez) * r;
        jy = (cf.B * ex + cf.D * ey + cf.E * ez) * r;
        jz = (cf.C * ex + cf.E * ey + cf.F * ez) * r;
    }
    shiftBodies_(jx, jy);
    rotateBody_(b1, -(jy * r1x - jx * r1y + jz) * b1->iinertia);
    rotateBody_(b2, (jy * r2x - jx * r2y + jz) * b2->iinertia);
    return false;
}

}  // namespace kite_impl::constraint
