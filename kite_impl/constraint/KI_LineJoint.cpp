#include "kite_impl/constraint/KI_LineJoint.h"

#include <algorithm>
#include <cmath>

#include "kite/Config.h"
#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"

namespace kite_impl::constraint {

using phys::KI_Body;

KI_LineJoint::~KI_LineJoint() { detachView_(wrap_n); }

void KI_LineJoint::setup_n() {
    wrap_n = anchorView_<&KI_LineJoint::validate_n, &KI_LineJoint::invalidate_n>(this, nlocalx, nlocaly);
}

void KI_LineJoint::validate_n() { showAnchor_(wrap_n.get(), nlocalx, nlocaly); }

// The new direction is normalised at the next pre-step, not here.
void KI_LineJoint::invalidate_n(geom::KI_Vec2* v) {
    nlocalx = v->x;
    nlocaly = v->y;
    zip_n = true;
    wake();
}

void KI_LineJoint::validate_norm() {
    if (!zip_n) return;
    zip_n = false;
    const double l = std::sqrt(nlocalx * nlocalx + nlocaly * nlocaly);
    nlocalx /= l;
    nlocaly /= l;
}

void KI_LineJoint::clearcache() {
    jAccx = jAccy = 0;
    pre_dt = -1;
}

namespace {

// Row errors of the line joint: cx off the line, cy past the active end (scale its side).
void lineErrors(double nx, double ny, double dx, double dy, double jointMin, double jointMax, bool equal, double& cx,
                double& cy, double& scale) {
    cx = nx * dy - ny * dx;
    const double proj = nx * dx + ny * dy;
    if (equal) {
        cy = proj - jointMin;
        scale = 1;
    } else if (proj > jointMax) {
        cy = proj - jointMax;
        scale = 1;
    } else if (jointMin > proj) {
        cy = jointMin - proj;
        scale = -1;
    } else {
        cy = 0;
        scale = 0;
    }
}

struct LineK {
    double a, b, c;
};

LineK lineMass(const KI_Body* b1, const KI_Body* b2, double dot1, double cx1, double dot2, double cx2, double scale) {
    const double m = b2->smass + b1->smass;
    return {dot1 * dot1 * b1->sinertia + m + dot2 * dot2 * b2->sinertia,
            -scale * (cx2 * dot2 * b2->sinertia + cx1 * dot1 * b1->sinertia),
            (cx1 * cx1 * b1->sinertia + m + cx2 * cx2 * b2->sinertia) * (scale * scale)};
}

}  // namespace

bool KI_LineJoint::preStep(double dt) {
    const double dtratio = rescale_(dt);
    equal = jointMin == jointMax;
    stepped = true;
    validate_norm();
    relativeAnchors_();
    rotateLocal_(b1, nlocalx, nlocaly, nrelx, nrely);
    const double dx = b2->posx + a2relx - b1->posx - a1relx;
    const double dy = b2->posy + a2rely - b1->posy - a1rely;
    double cx, cy;
    lineErrors(nrelx, nrely, dx, dy, jointMin, jointMax, equal, cx, cy, scale);
    dot1 = nrely * (a1rely + dy) + nrelx * (a1relx + dx);
    cx1 = nrelx * (a1rely + dy) - nrely * (a1relx + dx);
    dot2 = nrely * a2rely + nrelx * a2relx;
    cx2 = nrelx * a2rely - nrely * a2relx;
    const LineK k = lineMass(b1, b2, dot1, cx1, dot2, cx2, scale);
    const double det = k.c * k.a - k.b * k.b;
    bool degx = false, degy = false;
    if (std::isnan(det)) {
        kMassa = kMassb = kMassc = 0;
        degx = degy = true;
    } else if (det != 0) {
        kMassa = k.c * (1 / det);
        kMassc = k.a * (1 / det);
        kMassb = -(k.b * (1 / det));
    } else {
        kMassb = 0;
        kMassa = k.a != 0 ? 1 / k.a : 0;
        kMassc = k.c != 0 ? 1 / k.c : 0;
        degx = k.a == 0;
        degy = k.c == 0;
    }
    if (degx) jAccx = 0;
    if (degy) jAccy = 0;
    if (stiff) {
        gamma = biasx = biasy = 0;
    } else {
        if (breakUnderError && cx * cx + cy * cy > maxError * maxError) return true;
        const Soft s = softCoefficients_(dt);
        gamma = s.gamma;
        kMassa *= s.ig;
        kMassb *= s.ig;
        kMassc *= s.ig;
        biasx = -cx * s.biasCoef;
        biasy = -cy * s.biasCoef;
        clampBiasLength_(biasx, biasy);
    }
    jAccx *= dtratio;
    jAccy *= dtratio;
    jMax = dt * maxForce;
    return false;
}

void KI_LineJoint::applyImpulse_(double jx, double jy) {
    const double px = scale * nrelx * jy - nrely * jx;
    const double py = scale * nrely * jy + nrelx * jx;
    b1->velx -= px * b1->imass;
    b1->vely -= py * b1->imass;
    b2->velx += px * b2->imass;
    b2->vely += py * b2->imass;
    b1->angvel += (scale * cx1 * jy - dot1 * jx) * b1->iinertia;
    b2->angvel += (dot2 * jx - scale * cx2 * jy) * b2->iinertia;
}

void KI_LineJoint::warmStart() { applyImpulse_(jAccx, jAccy); }

bool KI_LineJoint::applyImpulseVel() {
    const double dvx = b2->velx - b1->velx + b2->kinvelx - b1->kinvelx;
    const double dvy = b2->vely - b1->vely + b2->kinvely - b1->kinvely;
    const double w1 = b1->kinangvel + b1->angvel;
    const double w2 = b2->kinangvel + b2->angvel;
    const double vx = nrelx * dvy - nrely * dvx + w2 * dot2 - w1 * dot1;
    const double vy = scale * (nrely * dvy + nrelx * dvx - w2 * cx2 + w1 * cx1);
    const double ex = biasx - vx, ey = biasy - vy;
    const double j0x = jAccx, j0y = jAccy;
    jAccx = ex * kMassa + kMassb * ey - j0x * gamma + j0x;
    jAccy = ey * kMassc + kMassb * ex - j0y * gamma + j0y;
    if (!equal && jAccy > 0) jAccy = 0;
    if (limitImpulse_(jMax, jAccx, jAccy)) return true;
    applyImpulse_(jAccx - j0x, jAccy - j0y);
    return false;
}

bool KI_LineJoint::applyImpulsePos() {
    double nx, ny, r1x, r1y, r2x, r2y;
    rotateLocal_(b1, nlocalx, nlocaly, nx, ny);
    currentAnchors_(r1x, r1y, r2x, r2y);
    double dx = b2->posx + r2x - (b1->posx + r1x);
    double dy = b2->posy + r2y - (b1->posy + r1y);
    double cx, cy, sc;
    lineErrors(nx, ny, dx, dy, jointMin, jointMax, equal, cx, cy, sc);
    const double el = cx * cx + cy * cy;
    if (breakUnderError && el > maxError * maxError) return true;
    const double slop = kite::Config::constraintLinearSlop;
    if (slop * slop > el) return false;
    cx *= 0.5;
    cy *= 0.5;
    if (cx * cx + cy * cy > 6) {
        const double m = b2->smass + b1->smass;
        if (m > kite::Config::epsilon) {
            const double g = 0.8 / m;
            const double jx = -g * cx, jy = -g * cy;
            const double px = sc * nx * jy - ny * jx;
            const double py = sc * ny * jy + nx * jx;
            b1->posx -= px * b1->imass;
            b1->posy -= py * b1->imass;
            b2->posx += px * b2->imass;
            b2->posy += py * b2->imass;
            dx = b2->posx + r2x - (b1->posx + r1x);
            dy = b2->posy + r2y - (b1->posy + r1y);
            lineErrors(nx, ny, dx, dy, jointMin, jointMax, equal, cx, cy, sc);
            cx *= 0.5;
            cy *= 0.5;
        }
    }
    const double d1 = ny * (r1y + dy) + nx * (r1x + dx);
    const double c1 = nx * (r1y + dy) - ny * (r1x + dx);
    const double d2 = ny * r2y + nx * r2x;
    const double c2 = nx * r2y - ny * r2x;
    const LineK k = lineMass(b1, b2, d1, c1, d2, c2, sc);
    const double det = k.c * k.a - k.b * k.b;
    double jx = 0, jy = 0;
    if (std::isnan(det)) {
        // no correction
    } else if (det == 0) {
        jx = k.a != 0 ? -cx / k.a : 0;
        jy = k.c != 0 ? -cy / k.c : 0;
    } else {
        jx = (k.c * -cx - k.b * -cy) / det;
        jy = (k.a * -cy - k.b * -cx) / det;
    }
    if (!equal) jy = std::min(0.0, jy);
    const double px = sc * nx * jy - ny * jx;
    const double py = sc * ny * jy + nx * jx;
    b1->posx -= px * b1->imass;
    b1->posy -= py * b1->imass;
    b2->posx += px * b2->imass;
    b2->posy += py * b2->imass;
    rotateBody_(b1, (sc * c1 * jy - d1 * jx) * b1->iinertia);
    rotateBody_(b2, (d2 * jx - sc * c2 * jy) * b2->iinertia);
    return false;
}

}  // namespace kite_impl::constraint
