#include "kite_impl/constraint/KI_WeldJoint.h"

#include <cmath>

#include "kite/Config.h"
#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"

namespace kite_impl::constraint {

using phys::KI_Body;

KI_WeldJoint::~KI_WeldJoint() {
    detachView_(wrap_a1);
    detachView_(wrap_a2);
}

void KI_WeldJoint::setup_a1() {
    wrap_a1 = makeView_(a1localx, a1localy, util::KI_Hook<void()>::of<&KI_WeldJoint::validate_a1>(this),
                        util::KI_Hook<void(geom::KI_Vec2*)>::of<&KI_WeldJoint::invalidate_a1>(this));
}

void KI_WeldJoint::setup_a2() {
    wrap_a2 = makeView_(a2localx, a2localy, util::KI_Hook<void()>::of<&KI_WeldJoint::validate_a2>(this),
                        util::KI_Hook<void(geom::KI_Vec2*)>::of<&KI_WeldJoint::invalidate_a2>(this));
}

void KI_WeldJoint::validate_a1() {
    wrap_a1->ki_inner->x = a1localx;
    wrap_a1->ki_inner->y = a1localy;
}

void KI_WeldJoint::validate_a2() {
    wrap_a2->ki_inner->x = a2localx;
    wrap_a2->ki_inner->y = a2localy;
}

void KI_WeldJoint::invalidate_a1(geom::KI_Vec2* v) {
    a1localx = v->x;
    a1localy = v->y;
    wake();
}

void KI_WeldJoint::invalidate_a2(geom::KI_Vec2* v) {
    a2localx = v->x;
    a2localy = v->y;
    wake();
}

void KI_WeldJoint::activeBodies() {
    addToBody_(b1);
    if (b2 != b1) addToBody_(b2);
}

void KI_WeldJoint::inactiveBodies() {
    removeFromBody_(b1);
    if (b2 != b1) removeFromBody_(b2);
}

void KI_WeldJoint::clearcache() {
    jAccx = jAccy = jAccz = 0;
    pre_dt = -1;
}

void KI_WeldJoint::wake_connected() {
    wakeBody_(b1);
    wakeBody_(b2);
}

void KI_WeldJoint::forest() {
    joinBody_(b1);
    joinBody_(b2);
}

bool KI_WeldJoint::pair_exists(int32_t id, int32_t di) const {
    return (b1->id == id && b2->id == di) || (b1->id == di && b2->id == id);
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
    rotateLocal_(b1, a1localx, a1localy, a1relx, a1rely);
    rotateLocal_(b2, a2localx, a2localy, a2relx, a2rely);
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
        const double bl = biasx * biasx + biasy * biasy + biasz * biasz;
        if (bl > maxError * maxError) {
            const double f = maxError / std::sqrt(bl);
            biasx *= f;
            biasy *= f;
            biasz *= f;
        }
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
    const double w1 = b1->kinangvel + b1->angvel;
    const double w2 = b2->kinangvel + b2->angvel;
    const double v1x = b1->kinvelx + b1->velx - w1 * a1rely;
    const double v1y = b1->kinvely + b1->vely + w1 * a1relx;
    const double v2x = b2->kinvelx + b2->velx - w2 * a2rely;
    const double v2y = b2->kinvely + b2->vely + w2 * a2relx;
    const double ex = biasx - (v2x - v1x);
    const double ey = biasy - (v2y - v1y);
    const double ez = biasz - (w2 - w1);
    const double j0x = jAccx, j0y = jAccy, j0z = jAccz;
    jAccx = kMassa * ex + kMassb * ey + kMassc * ez - gamma * jAccx + jAccx;
    jAccy = kMassb * ex + kMassd * ey + kMasse * ez - gamma * jAccy + jAccy;
    jAccz = kMassc * ex + kMasse * ey + kMassf * ez - gamma * jAccz + jAccz;
    const double l = jAccx * jAccx + jAccy * jAccy + jAccz * jAccz;
    if (breakUnderForce) {
        if (l > jMax * jMax) return true;
    } else if (!stiff && l > jMax * jMax) {
        const double f = jMax / std::sqrt(l);
        jAccx *= f;
        jAccy *= f;
        jAccz *= f;
    }
    applyImpulse_(jAccx - j0x, jAccy - j0y, jAccz - j0z);
    return false;
}

bool KI_WeldJoint::applyImpulsePos() {
    const double slop = kite::Config::constraintLinearSlop;
    const double aslop = kite::Config::constraintAngularSlop;
    double r1x, r1y, r2x, r2y;
    rotateLocal_(b1, a1localx, a1localy, r1x, r1y);
    rotateLocal_(b2, a2localx, a2localy, r2x, r2y);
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
    if (errx * errx + erry * erry > 6) {
        const double m = b2->smass + b1->smass;
        if (m > kite::Config::epsilon) {
            const double k = -(0.75 / m);
            double jx = k * errx, jy = k * erry;
            const double jl = jx * jx + jy * jy;
            if (jl > 400) {
                const double f = 20 / std::sqrt(jl);
                jx *= f;
                jy *= f;
            }
            b1->posx -= b1->imass * jx;
            b1->posy -= b1->imass * jy;
            b2->posx += b2->imass * jx;
            b2->posy += b2->imass * jy;
            errx = (b2->posx + r2x - (b1->posx + r1x)) * 0.5;
            erry = (b2->posy + r2y - (b1->posy + r1y)) * 0.5;
            errz = ((b2->rot - b1->rot) - phase) * 0.5;
        }
    }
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
    b1->posx -= b1->imass * jx;
    b1->posy -= b1->imass * jy;
    b2->posx += b2->imass * jx;
    b2->posy += b2->imass * jy;
    rotateBody_(b1, -(jy * r1x - jx * r1y + jz) * b1->iinertia);
    rotateBody_(b2, (jy * r2x - jx * r2y + jz) * b2->iinertia);
    return false;
}

}  // namespace kite_impl::constraint
