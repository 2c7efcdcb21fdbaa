#include "kite_impl/constraint/KI_AnchoredJoint.h"

#include <cmath>

#include "kite/Config.h"
#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_Vec2.h"

namespace kite_impl::constraint {

KI_AnchoredJoint::~KI_AnchoredJoint() {
    detachView_(wrap_a1);
    detachView_(wrap_a2);
}

void KI_AnchoredJoint::setup_a1() {
    wrap_a1 = anchorView_<&KI_AnchoredJoint::validate_a1, &KI_AnchoredJoint::invalidate_a1>(this, a1localx, a1localy);
}

void KI_AnchoredJoint::setup_a2() {
    wrap_a2 = anchorView_<&KI_AnchoredJoint::validate_a2, &KI_AnchoredJoint::invalidate_a2>(this, a2localx, a2localy);
}

void KI_AnchoredJoint::validate_a1() { showAnchor_(wrap_a1.get(), a1localx, a1localy); }
void KI_AnchoredJoint::validate_a2() { showAnchor_(wrap_a2.get(), a2localx, a2localy); }
void KI_AnchoredJoint::invalidate_a1(geom::KI_Vec2* v) { takeAnchor_("Constraint::a1", v, a1localx, a1localy); }
void KI_AnchoredJoint::invalidate_a2(geom::KI_Vec2* v) { takeAnchor_("Constraint::a2", v, a2localx, a2localy); }

void KI_AnchoredJoint::showAnchor_(const kite::geom::Vec2* view, double x, double y) {
    view->ki_inner->x = x;
    view->ki_inner->y = y;
}

void KI_AnchoredJoint::takeAnchor_(const char* name, const geom::KI_Vec2* v, double& x, double& y) {
    immutable_midstep(name);
    x = v->x;
    y = v->y;
    wake();
}

// The impulse is bounded to 20 so that a joint pulled far apart closes in over several iterations
// rather than throwing its bodies.
bool KI_AnchoredJoint::pullLongError_(double r1x, double r1y, double r2x, double r2y, double& errx, double& erry) {
    const double m = b2->smass + b1->smass;
    if (!(m > kite::Config::epsilon)) return false;
    const double k = -(0.75 / m);
    double jx = k * errx, jy = k * erry;
    const double jl = jx * jx + jy * jy;
    if (jl > 400) {
        const double f = 20 / std::sqrt(jl);
        jx *= f;
        jy *= f;
    }
    shiftBodies_(jx, jy);
    errx = (b2->posx + r2x - (b1->posx + r1x)) * 0.5;
    erry = (b2->posy + r2y - (b1->posy + r1y)) * 0.5;
    return true;
}

}  // namespace kite_impl::constraint
