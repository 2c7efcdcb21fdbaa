#include "kite_impl/constraint/KI_Constraint.h"

#include <cmath>
#include <limits>

#include "kite/constraint/Constraint.h"
#include "kite/geom/Vec2.h"
#include "kite_impl/KI_ID.h"
#include "kite_impl/callbacks/KI_CbSet.h"
#include "kite_impl/callbacks/KI_CbType.h"
#include "kite_impl/callbacks/KI_OptionType.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/space/KI_CbSetManager.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_Space.h"

namespace kite_impl::constraint {

using phys::KI_Body;

KI_Constraint::KI_Constraint()
    : id(KI_ID::Constraint()),
      maxForce(std::numeric_limits<double>::infinity()),
      maxError(std::numeric_limits<double>::infinity()) {
    cbTypes.ownElements();
}

void KI_Constraint::addedToSpace() {
    if (active) activeInSpace();
    activeBodies();
    for (auto* n = cbTypes.head; n; n = n->next) n->elt->constraints.add(this);
}

// A joint broken without removal keeps its component and set while inactive; they go back when
// it leaves whatever its activity, or the component would be lost and the set never released.
void KI_Constraint::removedFromSpace() {
    inactiveOrOutSpace();
    inactiveBodies();
    for (auto* n = cbTypes.head; n; n = n->next) n->elt->constraints.remove(this);
}

void KI_Constraint::activeInSpace() {
    alloc_cbSet();
    component = space::KI_Component::take();
    component->isBody = false;
    component->constraint = this;
}

void KI_Constraint::inactiveOrOutSpace() {
    dealloc_cbSet();
    if (!component) return;
    space::KI_Component::giveBack(component);
    component = nullptr;
}

void KI_Constraint::alloc_cbSet() {
    cbSet = space->cbsets->get(cbTypes);
    if (!cbSet) return;
    ++cbSet->count;
    cbSet->constraints.add(this);
}

void KI_Constraint::dealloc_cbSet() {
    if (!cbSet) return;
    cbSet->constraints.remove(this);
    if (--cbSet->count == 0) {
        space->cbsets->remove(cbSet);
        cbSet->free();
    }
    cbSet = nullptr;
}

void KI_Constraint::insert_cbtype(callbacks::KI_CbType* type) {
    if (cbTypes.has(type)) return;
    if (space) {
        dealloc_cbSet();
        type->constraints.add(this);
    }
    callbacks::KI_OptionType::insertSorted(cbTypes, type);
    if (space) {
        alloc_cbSet();
        wake();
    }
}

void KI_Constraint::wake() {
    if (space) (void)space->wake_constraint(this, false);
}

void KI_Constraint::ki_retain() {
    if (outer) outer->retain();
}

void KI_Constraint::ki_release() {
    if (outer) outer->release();
}

KI_Constraint::Soft KI_Constraint::softCoefficients_(double dt) const {
    const double omega = 2 * 3.141592653589793 * frequency;
    const double gammaRaw = 1 / (omega * dt * (2 * damping + omega * dt));
    const double ig = 1 / (gammaRaw + 1);
    return {gammaRaw, ig, gammaRaw * ig, omega * dt * omega * gammaRaw};
}

double KI_Constraint::rescale_(double dt) {
    if (pre_dt == -1) pre_dt = dt;
    const double dtratio = dt / pre_dt;
    pre_dt = dt;
    return dtratio;
}

double KI_Constraint::clampBias_(double bias) const {
    if (bias < -maxError) return -maxError;
    if (bias > maxError) return maxError;
    return bias;
}

void KI_Constraint::rotateBody_(KI_Body* b, double dr) {
    b->rot += dr;
    if (dr * dr > 0.0001) {
        b->axisx = std::sin(b->rot);
        b->axisy = std::cos(b->rot);
    } else {
        const double d2 = dr * dr;
        const double p = 1 - d2 * 0.5;
        const double m = 1 - d2 * d2 * 0.125;
        const double ax = b->axisx, ay = b->axisy;
        b->axisx = (ay * dr + ax * p) * m;
        b->axisy = (ay * p - ax * dr) * m;
    }
}

// A body outside any space has no component to join.
void KI_Constraint::joinBody_(KI_Body* b) {
    if (b && b->type == KI_Body::DYNAMIC && b->component) space::KI_Component::join(b->component, component);
}

void KI_Constraint::wakeBody_(KI_Body* b) {
    if (b && b->type == KI_Body::DYNAMIC) b->wake();
}

void KI_Constraint::addToBody_(KI_Body* b) {
    if (b) b->constraints.add(this);
}

void KI_Constraint::removeFromBody_(KI_Body* b) {
    if (b) b->constraints.remove(this);
}

void KI_Constraint::rotateLocal_(const KI_Body* b, double lx, double ly, double& ox, double& oy) {
    ox = lx * b->axisy - ly * b->axisx;
    oy = lx * b->axisx + ly * b->axisy;
}

runtime::Ref<kite::geom::Vec2> KI_Constraint::makeView_(double x, double y, util::KI_Hook<void()> validate,
                                                        util::KI_Hook<void(geom::KI_Vec2*)> invalidate) {
    runtime::Ref<kite::geom::Vec2> v = kite::geom::Vec2::get(x, y, false);
    geom::KI_Vec2* r = v->ki_inner;
    r->_immutable = false;
    r->_inuse = true;
    r->_validate = validate;
    r->_invalidate = invalidate;
    return v;
}

void KI_Constraint::assignView_(kite::geom::Vec2* view, kite::geom::Vec2* arg) {
    const double x = arg->get_x();
    const double y = arg->get_y();
    writeView_(view, x, y);
    arg->disposeIfWeak();
}

// NaN never equals itself, so a NaN coordinate is always written.
void KI_Constraint::writeView_(kite::geom::Vec2* view, double x, double y) {
    geom::KI_Vec2* r = view->ki_inner;
    r->validate();
    if (r->x == x && r->y == y) return;
    r->x = x;
    r->y = y;
    r->invalidate();
}

// The record goes away with its public joint; a view someone still holds must not call into it.
void KI_Constraint::detachView_(runtime::Ref<kite::geom::Vec2>& view) {
    if (!view) return;
    if (geom::KI_Vec2* r = view->ki_inner) {
        r->_validate = nullptr;
        r->_invalidate = nullptr;
    }
    view = nullptr;
}

}  // namespace kite_impl::constraint
