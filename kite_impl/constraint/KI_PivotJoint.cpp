#include "kite_impl/constraint/KI_PivotJoint.h"

#include <cmath>

#include "kite/Config.h"
#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"

namespace kite_impl::constraint {

using phys::KI_Body;

KI_PivotJoint::~KI_PivotJoint() {
    detachView_(wrap_a1);
    detachView_(wrap_a2);
}

void KI_PivotJoint::setup_a1() {
    wrap_a1 = makeView_(a1localx, a1localy, util::KI_Hook<void()>::of<&KI_PivotJoint::validate_a1>(this),
                        util::KI_Hook<void(geom::KI_Vec2*)>::of<&KI_PivotJoint::invalidate_a1>(this));
}

void KI_PivotJoint::setup_a2() {
    wrap_a2 = makeView_(a2localx, a2localy, util::KI_Hook<void()>::of<&KI_PivotJoint::validate_a2>(this),
                        util::KI_Hook<void(geom::KI_Vec2*)>::of<&KI_PivotJoint::invalidate_a2>(this));
}

void KI_PivotJoint::validate_a1() {
    wrap_a1->ki_inner->x = a1localx;
    wrap_a1->ki_inner->y = a1localy;
}

void KI_PivotJoint::validate_a2() {
    wrap_a2->ki_inner->x = a2localx;
    wrap_a2->ki_inner->y = a2localy;
}

void KI_PivotJoint::invalidate_a1(geom::KI_Vec2* v) {
    a1localx = v->x;
    a1localy = v->y;
    wake();
}

void KI_PivotJoint::invalidate_a2(geom::KI_Vec2* v) {
    a2localx = v->x;
    a2localy = v->y;
    wake();
}

void KI_PivotJoint::activeBodies() {
    addToBody_(b1);
    if (b2 != b1) addToBody_(b2);
}

void KI_PivotJoint::inactiveBodies() {
    removeFromBody_(b1);
    if (b2 != b1) removeFromBody_(b2);
}

void KI_PivotJoint::clearcache() {
    jAccx = jAccy = 0;
    pre_dt = -1;
}

void KI_PivotJoint::wake_connected() {
    wakeBody_(b1);
    wakeBody_(b2);
}

void KI_PivotJoint::forest() {
    joinBody_(b1);
    joinBody_(b2);
}

bool KI_PivotJoint::pair_exists(int32_t id, int32_t di) const {
    return (b1->id == id && b2->id == di) || (b1->id == di && b2->id == id);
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
    rotateLocal_(b1, a1localx, a1localy, a1relx, a1rely);
    rotateLocal_(b2, a2localx, a2localy, a2relx, a2rely);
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
        const double bl = biasx * biasx + biasy * biasy;
        if (bl > maxError * maxError) {
            const double f = maxError / std::sqrt(bl);
            biasx *= f;
            biasy *= f;
        }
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
    const double w1 = b1->kinangvel + b1->angvel;
    const double w2 = b2->kinangvel + b2->angvel;
    const double v1x = b1->kinvelx + b1->velx - w1 * a1rely;
    const double v1y = b1->kinvely + b1->vely + w1 * a1relx;
    const double v2x = b2->kinvelx + b2->velx - w2 * a2rely;
    const double v2y = b2->kinvely + b2->vely + w2 * a2relx;
    const double ex = biasx - (v2x - v1x);
    const double ey = biasy - (v2y - v1y);
    const double j0x = jAccx, j0y = jAccy;
    jAccx = kMassa * ex + kMassb * ey - gamma * jAccx + jAccx;
    jAccy = kMassb * ex + kMassc * ey - gamma * jAccy + jAccy;
    const double l = jAccx * jAccx + jAccy * jAccy;
    if (breakUnderForce) {
        if (l > jMax * jMax) return true;
    } else if (!stiff && l > jMax * jMax) {
        const double f = jMax / std::sqrt(l);
        jAccx *= f;
        jAccy *= f;
    }
    applyImpulse_(jAccx - j0x, jAccy - j0y);
    return false;
}

bool KI_PivotJoint::applyImpulsePos() {
    const double slop = kite::Config::constraintLinearSlop;
    double r1x, r1y, r2x, r2y;
    rotateLocal_(b1, a1localx, a1localy, r1x, r1y);
    rotateLocal_(b2, a2localx, a2localy, r2x, r2y);
    double errx = b2->posx + r2x - (b1->posx + r1x);
    double erry = b2->posy + r2y - (b1->posy + r1y);
    const double el = errx * errx + erry * erry;
    if (breakUnderError && el > maxError * maxError) return true;
    if (slop * slop > el) return false;
    errx *= 0.5;
    erry *= 0.5;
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
        }
    }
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
    b1->posx -= b1->imass * jx;
    b1->posy -= b1->imass * jy;
    b2->posx += b2->imass * jx;
    b2->posy += b2->imass * jy;
    rotateBody_(b1, -(jy * r1x - jx * r1y) * b1->iinertia);
    rotateBody_(b2, (jy * r2x - jx * r2y) * b2->iinertia);
    return false;
}

}  // namespace kite_impl::constraint
