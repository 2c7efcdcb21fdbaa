// Continuous collision: after the position update, pairs with a non-dynamic body or a bullet are
// swept for their first time of impact; the earliest impacts are handled in turn by moving the
// bodies back to that time, solving the single contact at once and freezing them there.
#include <cmath>

#include "kite/Config.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/dynamics/KI_InteractionFilter.h"
#include "kite_impl/dynamics/KI_InteractionGroup.h"
#include "kite_impl/geom/KI_Collide.h"
#include "kite_impl/geom/KI_SweepDistance.h"
#include "kite_impl/geom/KI_ToiEvent.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Shape.h"
#include "kite_impl/space/KI_AABBPair.h"
#include "kite_impl/space/KI_Broadphase.h"
#include "kite_impl/space/KI_Space.h"

namespace kite_impl::space {

using dynamics::KI_Arbiter;
using geom::KI_SweepDistance;
using geom::KI_ToiEvent;
using phys::KI_Body;
using shape::KI_Shape;

namespace {

constexpr double kCcdPi = 3.141592653589793;

// The narrow phase's first three steps: true when the pair would collide or sense.
bool ccdCollidesOrSenses(const KI_Shape* s1, const KI_Shape* s2) {
    const KI_Body* b1 = s1->body;
    const KI_Body* b2 = s2->body;
    for (auto* n = b1->constraints.head; n; n = n->next)
        if (n->elt->ignore && n->elt->pair_exists(b1->id, b2->id)) return false;
    if (dynamics::KI_InteractionGroup::ignoresPair(s1, s2)) return false;
    const dynamics::KI_InteractionFilter& f1 = *s1->filter;
    const dynamics::KI_InteractionFilter& f2 = *s2->filter;
    const bool immovable = b1->imass == 0 && b1->iinertia == 0 && b2->imass == 0 && b2->iinertia == 0;
    if ((s1->sensorEnabled || s2->sensorEnabled) && dynamics::KI_InteractionFilter::shouldSense(f1, f2)) return true;
    if ((s1->fluidEnabled || s2->fluidEnabled) && dynamics::KI_InteractionFilter::shouldFlow(f1, f2) && !immovable)
        return false;
    return dynamics::KI_InteractionFilter::shouldCollide(f1, f2) && !immovable;
}

void ccdRemove(util::ZNPList_T<KI_ToiEvent>& list, util::ZNPNode_T<KI_ToiEvent>* pre, KI_ToiEvent* e,
               util::ZNPNode_T<KI_ToiEvent>*& next) {
    next = list.erase(pre);
    KI_ToiEvent::giveBack(e);
}

}  // namespace

KI_Arbiter* KI_Space::continuousEvent(KI_Shape* s1, KI_Shape* s2, bool stat, KI_Arbiter* in_arb) {
    KI_Body* b1 = s1->body;
    KI_Body* b2 = s2->body;
    if ((b1->sweepFrozen && b2->sweepFrozen) || b1->disableCCD || b2->disableCCD) return in_arb;
    if (in_arb && !in_arb->colarb) return in_arb;
    if (!ccdCollidesOrSenses(s1, s2)) return in_arb;
    if (!stat && !b1->bullet && !b2->bullet) return in_arb;
    KI_ToiEvent* e = KI_ToiEvent::take();
    // These are results of this event's own sweeps: a pooled event still carries the outcome of
    // an earlier impact, possibly in another world. A sweep that starts far apart reads the axis
    // before any distance test has written it, so it starts from nothing, as in a new event.
    e->failed = false;
    e->slipped = false;
    for (geom::KI_Vec2* v : {e->c1, e->c2, e->axis}) v->x = v->y = 0;
    e->s1 = e->s2 = nullptr;
    e->arbiter = nullptr;
    const bool kinematic = b1->type == KI_Body::KINEMATIC || b2->type == KI_Body::KINEMATIC;
    const double slop = kite::Config::collisionSlopCCD;
    if (stat && !kinematic) {
        const bool firstMoves = b1->type == KI_Body::DYNAMIC;
        e->s1 = firstMoves ? s1 : s2;
        e->s2 = firstMoves ? s2 : s1;
        e->kinematic = false;
        KI_SweepDistance::staticSweep(e, pre_dt, 0, slop);
    } else {
        e->s1 = s1;
        e->s2 = s2;
        e->kinematic = kinematic;
        if (e->s1->body->sweepFrozen) {
            KI_Shape* t = e->s1;
            e->s1 = e->s2;
            e->s2 = t;
            e->frozen1 = false;
            e->frozen2 = true;
            KI_SweepDistance::staticSweep(e, pre_dt, 0, slop);
        } else if (e->s2->body->sweepFrozen) {
            KI_SweepDistance::staticSweep(e, pre_dt, 0, slop);
        } else {
            KI_SweepDistance::dynamicSweep(e, pre_dt, 0, slop);
        }
    }
    if ((stat && e->toi < 0) || e->failed) {
        KI_ToiEvent::giveBack(e);
        return in_arb;
    }
    toiEvents.add(e);
    e->frozen1 = e->s1->body->sweepFrozen;
    e->frozen2 = e->s2->body->sweepFrozen;
    e->arbiter = in_arb ? in_arb->colarb : nullptr;
    return in_arb;
}

void KI_Space::continuousCollisions(double dt) {
    const double maxRate = (kCcdPi * 2) / dt;
    const double slop = kite::Config::collisionSlopCCD;
    bphase->broadphase(this, false);
    double time01 = 0;
    // Ends: each pass takes one event off the list, and none is added to it here.
    while (time01 < 1 && toiEvents.head) {
        util::ZNPNode_T<KI_ToiEvent>* pre = nullptr;
        util::ZNPNode_T<KI_ToiEvent>* bestPre = nullptr;
        util::ZNPNode_T<KI_ToiEvent>* bestNode = nullptr;
        double best = 2;
        bool bestKinematic = false;
        for (util::ZNPNode_T<KI_ToiEvent>* n = toiEvents.head; n;) {
            KI_ToiEvent* e = n->elt;
            KI_Body* b1 = e->s1->body;
            KI_Body* b2 = e->s2->body;
            util::ZNPNode_T<KI_ToiEvent>* next;
            if (b1->sweepFrozen && b2->sweepFrozen) {
                if (e->toi == 0 || !geom::KI_Collide::testCollide_safe(e->s1, e->s2)) {
                    ccdRemove(toiEvents, pre, e, next);
                    n = next;
                    continue;
                }
                e->toi = 0;
            }
            if (e->frozen1 != b1->sweepFrozen || e->frozen2 != b2->sweepFrozen) {
                if (e->kinematic) {
                    ccdRemove(toiEvents, pre, e, next);
                    n = next;
                    continue;
                }
                e->frozen1 = b1->sweepFrozen;
                e->frozen2 = b2->sweepFrozen;
                if (e->frozen1) {
                    KI_Shape* t = e->s1;
                    e->s1 = e->s2;
                    e->s2 = t;
                    e->frozen1 = false;
                    e->frozen2 = true;
                }
                KI_SweepDistance::staticSweep(e, dt, 0, slop);
                if (e->toi < 0) {
                    ccdRemove(toiEvents, pre, e, next);
                    n = next;
                    continue;
                }
            }
            if (e->toi >= 0 && (e->toi < best || (e->kinematic && !bestKinematic))) {
                best = e->toi;
                bestKinematic = e->kinematic;
                bestNode = n;
                bestPre = pre;
            }
            pre = n;
            n = n->next;
        }
        if (!bestNode) break;
        KI_ToiEvent* e = bestNode->elt;
        (void)toiEvents.erase(bestPre);
        time01 = e->toi;
        KI_Body* b1 = e->s1->body;
        KI_Body* b2 = e->s2->body;
        if (!b1->sweepFrozen) {
            KI_SweepDistance::advanceToTime(b1, e->toi * dt);
            KI_SweepDistance::refreshShape(e->s1);
        }
        if (!b2->sweepFrozen) {
            KI_SweepDistance::advanceToTime(b2, e->toi * dt);
            KI_SweepDistance::refreshShape(e->s2);
        }
        solvingFresh_ = false;
        KI_Arbiter* arb = narrowPhase(e->s1, e->s2, true, e->arbiter, true);
        if (!arb) {
            if (e->arbiter && e->arbiter->pair) {
                e->arbiter->pair->arb = nullptr;
                e->arbiter->pair = nullptr;
            }
        } else {
            if (!presteparb(arb, dt, true) && arb->colarb && arb->takesPart()) {
                dynamics::KI_ColArbiter* ca = arb->colarb;
                ca->warmStart();
                for (int k = 0; k < 4; ++k) ca->applyImpulseVel();
                b1->sweep_angvel = std::fmod(b1->angvel, maxRate);
                b2->sweep_angvel = std::fmod(b2->angvel, maxRate);
            }
            if (arb->takesPart() && arb->colarb) {
                for (KI_Body* b : {b1, b2}) {
                    if (b->sweepFrozen || b->type == KI_Body::KINEMATIC) continue;
                    b->sweepFrozen = true;
                    if (e->failed) {
                        b->sweep_angvel = 0;
                        b->angvel = 0;
                    } else if (e->slipped) {
                        b->sweep_angvel *= kite::Config::angularCCDSlipScale;
                        b->angvel = b->sweep_angvel;
                    } else {
                        b->angvel = b->sweep_angvel;
                    }
                }
            }
        }
        KI_ToiEvent::giveBack(e);
    }
    while (toiEvents.head) KI_ToiEvent::giveBack(toiEvents.pop_unsafe());
    for (auto* n = kinematics.head; n; n = n->next) {
        KI_SweepDistance::advanceToTime(n->elt, dt);
        n->elt->sweepTime = 0;
    }
    for (auto* n = live.head; n; n = n->next) {
        KI_Body* b = n->elt;
        if (!b->sweepFrozen) KI_SweepDistance::advanceToTime(b, dt);
        b->sweepTime = 0;
    }
}

}  // namespace kite_impl::space
