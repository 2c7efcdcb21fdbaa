// The contact solver's passes over the world: warm start, velocity iterations (fluid drag, joints,
// contacts) and position iterations (joints, contacts). Per-arbiter work lives in KI_ColArbiter.
#include <algorithm>

#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/dynamics/KI_FluidArbiter.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/space/KI_Space.h"

namespace kite_impl::space {

using dynamics::KI_ColArbiter;
using dynamics::KI_FluidArbiter;
using phys::KI_Body;

namespace {

void solverFluidDrag(KI_FluidArbiter* fa) {
    KI_Body* a = fa->b1;
    KI_Body* b = fa->b2;
    const double w1 = a->angvel + a->kinangvel;
    const double w2 = b->angvel + b->kinangvel;
    const double dvx = (a->velx + a->kinvelx - w1 * fa->r1y) - (b->velx + b->kinvelx - w2 * fa->r2y);
    const double dvy = (a->vely + a->kinvely + w1 * fa->r1x) - (b->vely + b->kinvely + w2 * fa->r2x);
    const double jx = fa->vMassa * dvx + fa->vMassb * dvy - fa->lgamma * fa->dampx;
    const double jy = fa->vMassb * dvx + fa->vMassc * dvy - fa->lgamma * fa->dampy;
    fa->dampx += jx;
    fa->dampy += jy;
    a->velx -= jx * a->imass;
    a->vely -= jy * a->imass;
    a->angvel -= (fa->r1x * jy - fa->r1y * jx) * a->iinertia;
    b->velx += jx * b->imass;
    b->vely += jy * b->imass;
    b->angvel += (fa->r2x * jy - fa->r2y * jx) * b->iinertia;
    const double j = (w1 - w2) * fa->wMass - fa->agamma * fa->adamp;
    fa->adamp += j;
    a->angvel -= j * a->iinertia;
    b->angvel += j * b->iinertia;
}

}  // namespace

void KI_Space::gatherSolving_() {
    solving_.clear();
    // Sized for both lists at once: one growth instead of a doubling series in a fresh world. The
    // growth itself still doubles, or a world gaining one contact per step would reallocate every step.
    const size_t need = static_cast<size_t>(c_arbiters_false.length) + static_cast<size_t>(c_arbiters_true.length);
    if (need > solving_.capacity()) solving_.reserve(std::max(need, 2 * solving_.capacity()));
    for (auto* list : {&c_arbiters_false, &c_arbiters_true})
        for (auto* n = list->head; n; n = n->next) {
            if (auto* next = n->next) {
                __builtin_prefetch(next->next);
                __builtin_prefetch(next->elt);
            }
            if (n->elt->takesPart()) solving_.push_back(n->elt);
        }
    solvingFresh_ = true;
}

void KI_Space::warmStart() {
    for (auto* n = f_arbiters.head; n; n = n->next) {
        KI_FluidArbiter* fa = n->elt;
        if (!fa->takesPart()) continue;
        KI_Body* a = fa->b1;
        KI_Body* b = fa->b2;
        a->velx -= fa->dampx * a->imass;
        a->vely -= fa->dampy * a->imass;
        b->velx += fa->dampx * b->imass;
        b->vely += fa->dampy * b->imass;
        a->angvel -= (fa->r1x * fa->dampy - fa->r1y * fa->dampx) * a->iinertia;
        b->angvel += (fa->r2x * fa->dampy - fa->r2y * fa->dampx) * b->iinertia;
        a->angvel -= a->iinertia * fa->adamp;
        b->angvel += b->iinertia * fa->adamp;
    }
    // The arbiters warm-started are those the velocity pass solves first, in the same order.
    if (!solvingFresh_) gatherSolving_();
    KI_ColArbiter::warmStarts(solving_.data(), solving_.size());
    for (auto* n = live_constraints.head; n; n = n->next) n->elt->warmStart();
}

void KI_Space::iterateVel(int32_t times) {
    for (int32_t i = 0; i < times; ++i) {
        for (auto* n = f_arbiters.head; n; n = n->next)
            if (n->elt->takesPart() && !n->elt->nodrag) solverFluidDrag(n->elt);
        util::ZNPNode_T<constraint::KI_Constraint>* pre = nullptr;
        for (auto* n = live_constraints.head; n;) {
            constraint::KI_Constraint* c = n->elt;
            if (c->applyImpulseVel()) {
                n = live_constraints.erase(pre);
                breakConstraint_(c);
            } else {
                pre = n;
                n = n->next;
            }
        }
        // A breaking joint may wake bodies and relist their arbiters: with joints the lists are
        // read again at every iteration, as a walk of the lists would see them.
        if ((i == 0 && !solvingFresh_) || live_constraints.head) gatherSolving_();
        KI_ColArbiter::applyImpulsesVel(solving_.data(), solving_.size());
    }
}

void KI_Space::iteratePos(int32_t times) {
    for (int32_t i = 0; i < times; ++i) {
        util::ZNPNode_T<constraint::KI_Constraint>* pre = nullptr;
        for (auto* n = live_constraints.head; n;) {
            constraint::KI_Constraint* c = n->elt;
            if (c->stiff && !c->__velocity && c->applyImpulsePos()) {
                n = live_constraints.erase(pre);
                breakConstraint_(c);
            } else {
                pre = n;
                n = n->next;
            }
        }
        // The velocity pass's list still holds unless a joint broke or the continuous pass
        // examined a pair since (both clear the freshness).
        if ((i == 0 && !solvingFresh_) || live_constraints.head) gatherSolving_();
        KI_ColArbiter::applyImpulsesPos(solving_.data(), solving_.size());
    }
}

}  // namespace kite_impl::space
