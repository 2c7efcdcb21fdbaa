// The narrow phase (a candidate pair of shapes becomes an arbiter of the right kind, found again,
// tested and listed), the per-arbiter pre-step (sleep, BEGIN and END bookkeeping, expiry and
// retirement, the collision and fluid pre-steps) and the pre-interaction decision.
#include <cmath>

#include "kite/Config.h"
#include "kite/callbacks/PreCallback.h"
#include "kite/callbacks/PreFlag.h"
#include "kite_impl/callbacks/KI_Callback.h"
#include "kite_impl/callbacks/KI_CbSet.h"
#include "kite_impl/callbacks/KI_OptionType.h"
#include "kite_impl/callbacks/KI_CbSetPair.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/dynamics/KI_FluidArbiter.h"
#include "kite_impl/dynamics/KI_InteractionFilter.h"
#include "kite_impl/dynamics/KI_InteractionGroup.h"
#include "kite_impl/geom/KI_Collide.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/phys/KI_Compound.h"
#include "kite_impl/phys/KI_Material.h"
#include "kite_impl/shape/KI_Circle.h"
#include "kite_impl/shape/KI_Edge.h"
#include "kite_impl/shape/KI_Polygon.h"
#include "kite_impl/space/KI_AABBPair.h"
#include "kite_impl/space/KI_CallbackSet.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_Space.h"

namespace kite_impl::space {

using dynamics::KI_Arbiter;
using dynamics::KI_ColArbiter;
using dynamics::KI_FluidArbiter;
using dynamics::KI_SensorArbiter;
using phys::KI_Body;
using shape::KI_Shape;

namespace {

constexpr double kNarrowPi = 3.141592653589793;
constexpr int32_t kEventBegin = 0;
constexpr int32_t kEventEnd = 1;
constexpr int32_t kEventPre = 5;

inline bool narrowImmovable(const KI_Body* b) { return b->imass == 0 && b->iinertia == 0; }

inline bool narrowMayGroup(const KI_Shape* s) { return s->group || s->body->group || s->body->compound; }

template <class T>
T* narrowTake() {
    T* a = T::ki_pool;
    if (!a) return new T();
    T::ki_pool = a->next;
    a->next = nullptr;
    return a;
}

template <class T>
void narrowGiveBack(T* a) {
    a->next = T::ki_pool;
    T::ki_pool = a;
}

// The kind's pooled record: a new arbiter of that kind with no bodies.
KI_Arbiter* narrowTakeKind(int32_t kind) {
    if (kind == KI_Arbiter::SENS) return narrowTake<KI_SensorArbiter>();
    if (kind == KI_Arbiter::FLUID) return narrowTake<KI_FluidArbiter>();
    return narrowTake<KI_ColArbiter>();
}

bool narrowHasKind(const KI_Arbiter* a, int32_t kind) {
    if (kind == KI_Arbiter::SENS) return a->sensorarb != nullptr;
    if (kind == KI_Arbiter::FLUID) return a->fluidarb != nullptr;
    return a->colarb != nullptr;
}

// The inverse of a symmetric 2x2 matrix (a b / b c), with the solver's NaN and zero rules.
void narrowInvert(double a, double b, double c, double& ia, double& ib, double& ic) {
    const double det = a * c - b * b;
    if (std::isnan(det)) {
        ia = ib = ic = 0;
    } else if (det == 0) {
        ia = a != 0 ? 1 / a : 0;
        ic = c != 0 ? 1 / c : 0;
        ib = 0;
    } else {
        const double id = 1 / det;
        ia = c * id;
        ib = -b * id;
        ic = a * id;
    }
}

}  // namespace

KI_Arbiter* KI_Space::narrowPhase(KI_Shape* s1, KI_Shape* s2, bool stat, KI_Arbiter* in_arb, bool continuous_pass) {
    KI_Body* b1 = s1->body;
    KI_Body* b2 = s2->body;
    for (auto* n = b1->constraints.head; n; n = n->next)
        if (n->elt->ignore && n->elt->pair_exists(b1->id, b2->id)) return nullptr;
    // A side with no group on its shape, body or any compound has none: nothing is ignored then.
    if (narrowMayGroup(s1) && narrowMayGroup(s2) && dynamics::KI_InteractionGroup::ignoresPair(s1, s2))
        return nullptr;

    const dynamics::KI_InteractionFilter& f1 = *s1->filter;
    const dynamics::KI_InteractionFilter& f2 = *s2->filter;
    const bool immovable = narrowImmovable(b1) && narrowImmovable(b2);
    int32_t kind;
    if ((s1->sensorEnabled || s2->sensorEnabled) && dynamics::KI_InteractionFilter::shouldSense(f1, f2))
        kind = KI_Arbiter::SENS;
    else if ((s1->fluidEnabled || s2->fluidEnabled) && dynamics::KI_InteractionFilter::shouldFlow(f1, f2) && !immovable)
        kind = KI_Arbiter::FLUID;
    else if (!dynamics::KI_InteractionFilter::shouldCollide(f1, f2) || immovable)
        return nullptr;
    else
        kind = KI_Arbiter::COL;

    KI_Shape* first;
    if (s1->type != s2->type)
        first = s1->type < s2->type ? s1 : s2;
    else
        first = s1->id < s2->id ? s1 : s2;
    KI_Shape* second = first == s1 ? s2 : s1;
    bool reversed = first == s2;

    KI_Arbiter* cand = in_arb;
    if (!cand) {
        const auto& list = b1->arbiters.length < b2->arbiters.length ? b1->arbiters : b2->arbiters;
        for (auto* n = list.head; n; n = n->next) {
            if (n->elt->id == first->id && n->elt->di == second->id) {
                cand = n->elt;
                break;
            }
        }
    }

    KI_Arbiter* arb;
    bool isNew = false;
    bool replaced = false;
    if (!cand) {
        arb = narrowTakeKind(kind);
        isNew = true;
    } else if (narrowHasKind(cand, kind)) {
        arb = cand;
    } else {
        // The pair changed kind: the old record is retired lazily, the space's pre-step drops it.
        cand->cleared = true;
        cand->b1->arbiters.remove(cand);
        cand->b2->arbiters.remove(cand);
        if (cand->pair) {
            cand->pair->arb = nullptr;
            cand->pair = nullptr;
        }
        cand->active = false;
        f_arbiters.modified = true;
        arb = narrowTakeKind(kind);
        arb->intchange = true;
        isNew = true;
        replaced = true;
    }
    if (kind == KI_Arbiter::COL) {
        KI_ColArbiter* ca = arb->colarb;
        if (isNew) {
            ca->stat = stat;
        } else {
            reversed = first != ca->s1;
            if (ca->stat != stat) {
                ca->stat = stat;
                if (!ca->sleeping) {
                    (stat ? c_arbiters_false : c_arbiters_true).remove(ca);
                    (stat ? c_arbiters_true : c_arbiters_false).add(ca);
                }
            }
        }
    }

    if (!isNew && arb->stamp == stamp && !continuous_pass) return arb;
    arb->stamp = stamp;

    bool touching;
    if (kind == KI_Arbiter::SENS)
        touching = geom::KI_Collide::testCollide(first, second);
    else if (kind == KI_Arbiter::FLUID)
        touching = geom::KI_Collide::flowCollide(first, second, arb->fluidarb);
    else
        touching = geom::KI_Collide::contactCollide(first, second, arb->colarb, reversed);

    if (!touching) {
        if (!isNew) return arb;
        // Never linked to the pair: it goes back as it came, unused.
        arb->cleared = true;
        retire_(arb);
        return nullptr;
    }

    if (isNew) {
        arb->b1 = b1;
        arb->ws1 = s1;
        arb->b2 = b2;
        arb->ws2 = s2;
        arb->id = first->id;
        arb->di = second->id;
        b1->arbiters.add(arb);
        b2->arbiters.add(arb);
        arb->active = true;
        arb->cleared = false;
        arb->present = 0;
        arb->sleeping = false;
        arb->fresh = false;
        arb->presentable = false;
        arb->continuous = false;
        arb->invalidated = false;
        arb->endGenerated = 0;
        arb->immState = 0;
        if (kind == KI_Arbiter::FLUID) {
            KI_FluidArbiter* fa = arb->fluidarb;
            fa->nx = 0;
            fa->ny = 1;
            fa->dampx = fa->dampy = 0;
            fa->adamp = 0;
            f_arbiters.add(fa);
        } else if (kind == KI_Arbiter::SENS) {
            s_arbiters.add(arb->sensorarb);
        } else {
            KI_ColArbiter* ca = arb->colarb;
            ca->s1 = s1;
            ca->s2 = s2;
            ca->combineMaterials();
            (stat ? c_arbiters_true : c_arbiters_false).add(ca);
        }
        arb->fresh = !replaced;
    } else {
        arb->fresh = arb->up_stamp < stamp - 1 || (arb->endGenerated == stamp && continuous_pass);
    }
    arb->up_stamp = stamp;

    if (arb->fresh || !(arb->immState & 4)) {
        // A space without pre-listeners answers for every pair without the call.
        bool impure = false;
        if (preListenerCount_ == 0)
            arb->immState = 1;
        else
            impure = evalPreListeners(arb, kind, continuous_pass);
        if (impure && !(arb->immState & 4)) {
            for (KI_Body* b : {b1, b2}) {
                const bool wakes = kind == KI_Arbiter::SENS ? b->type != KI_Body::STATIC : b->type == KI_Body::DYNAMIC;
                if (wakes) non_inlined_wake(b, false);
            }
        }
    }
    if ((arb->immState & 1) && kind != KI_Arbiter::SENS) {
        for (KI_Body* b : {b1, b2})
            if (b->type == KI_Body::DYNAMIC && !b->world && b->component->sleeping) non_inlined_wake(b, false);
    }
    if (arb->sleeping) {
        arb->sleeping = false;
        relist_(arb);
    }
    return arb;
}

void KI_Space::relist_(KI_Arbiter* arb) {
    if (arb->colarb)
        (arb->colarb->stat ? c_arbiters_true : c_arbiters_false).add(arb->colarb);
    else if (arb->fluidarb)
        f_arbiters.add(arb->fluidarb);
    else
        s_arbiters.add(arb->sensorarb);
}

void KI_Space::MRCA_chains(KI_Shape* s1, KI_Shape* s2) {
    mrca1.clear();
    mrca2.clear();
    if (s1->cbSet) mrca1.add(s1);
    if (s1->body && s1->body->cbSet) mrca1.add(s1->body);
    if (s2->cbSet) mrca2.add(s2);
    if (s2->body && s2->body->cbSet) mrca2.add(s2->body);
    phys::KI_Compound* c1 = s1->body ? s1->body->compound : nullptr;
    phys::KI_Compound* c2 = s2->body ? s2->body->compound : nullptr;
    // Ends: each pass steps the deeper chain one compound up, so the two meet at their common
    // compound, or at none above the roots.
    while (c1 != c2) {
        const int32_t d1 = c1 ? c1->depth : 0;
        const int32_t d2 = c2 ? c2->depth : 0;
        if (d1 >= d2) {
            if (c1->cbSet) mrca1.add(c1);
            c1 = c1->compound;
        } else {
            if (c2->cbSet) mrca2.add(c2);
            c2 = c2->compound;
        }
    }
}

// Handlers see the arbiter active and the pair in their own options' order; the last answer that
// is not null decides. The arbiter and the shared pre-callback are put back however a handler leaves.
void KI_Space::askPreListeners_(KI_Arbiter* arb, KI_CallbackSet* cs, phys::KI_Interactor* i1) {
    struct Restore {
        KI_Arbiter* arb;
        bool wasActive;
        callbacks::KI_Callback* r;
        ~Restore() {
            arb->active = wasActive;
            r->listener = nullptr;
            r->int1 = r->int2 = nullptr;
            r->set = nullptr;
            r->pre_arbiter = nullptr;
        }
    } restore{arb, arb->active, precb->ki_inner};
    arb->active = true;
    callbacks::KI_Callback* r = restore.r;
    r->pre_arbiter = arb;
    r->set = cs;
    kite::callbacks::PreFlag* accept = kite::callbacks::PreFlag::get_ACCEPT().get();
    kite::callbacks::PreFlag* acceptOnce = kite::callbacks::PreFlag::get_ACCEPT_ONCE().get();
    kite::callbacks::PreFlag* ignore = kite::callbacks::PreFlag::get_IGNORE().get();
    for (auto* l = prelisteners.head; l; l = l->next) {
        callbacks::KI_InteractionListener* x = l->elt;
        r->listener = x;
        const bool inOrder = x->options1->accepts(cs->int1->cbTypes) && x->options2->accepts(cs->int2->cbTypes);
        r->int1 = inOrder ? cs->int1 : cs->int2;
        r->int2 = inOrder ? cs->int2 : cs->int1;
        r->pre_swapped = i1 != r->int1;
        const runtime::Ref<kite::callbacks::PreFlag> flag = x->handlerp(precb.get());
        if (!flag) continue;
        if (flag.get() == accept)
            arb->immState = 5;
        else if (flag.get() == acceptOnce)
            arb->immState = 1;
        else if (flag.get() == ignore)
            arb->immState = 6;
        else
            arb->immState = 2;
    }
}

bool KI_Space::evalPreListeners(KI_Arbiter* arb, int32_t kind, bool continuous_pass) {
    arb->immState = 1;
    if (preListenerCount_ == 0) return false;
    bool impure = false;
    KI_Shape* sa = arb->ws1->id < arb->ws2->id ? arb->ws1 : arb->ws2;
    KI_Shape* sb = sa == arb->ws1 ? arb->ws2 : arb->ws1;
    MRCA_chains(sa, sb);
    for (auto* n1 = mrca1.head; n1; n1 = n1->next) {
        phys::KI_Interactor* i1 = n1->elt;
        for (auto* n2 = mrca2.head; n2; n2 = n2->next) {
            phys::KI_Interactor* i2 = n2->elt;
            callbacks::KI_CbSetPair* pr = callbacks::KI_CbSet::find_pair(i1->cbSet, i2->cbSet);
            if (pr->zip_listeners) {
                pr->zip_listeners = false;
                pr->__validate();
            }
            if (!pr->listeners.head) continue;
            prelisteners.clear();
            util::ZNPNode_T<callbacks::KI_InteractionListener>* tail = nullptr;
            for (auto* l = pr->listeners.head; l; l = l->next) {
                callbacks::KI_InteractionListener* x = l->elt;
                if (x->event != kEventPre || !(x->itype & kind)) continue;
                tail = prelisteners.insert(tail, x);
                if (!x->pure) impure = true;
            }
            if (!prelisteners.head) continue;
            KI_CallbackSet* cs = phys::KI_Interactor::get(i1, i2);
            if (cs) {
                if ((cs->stampOf(kind) == stamp && !continuous_pass) || (cs->stateOf(kind) & 4)) {
                    arb->immState = cs->stateOf(kind);
                    continue;
                }
            } else {
                cs = KI_CallbackSet::get(i1, i2);
                add_callbackset(cs);
            }
            for (auto* l = prelisteners.head; l; l = l->next) {
                if (l->elt->itype == 7)
                    cs->COLLISIONstamp = cs->SENSORstamp = cs->FLUIDstamp = stamp;
                else
                    cs->stampOf(kind) = stamp;
            }
            if (arb->colarb) (void)arb->colarb->pruneContacts();
            askPreListeners_(arb, cs, i1);
            for (auto* l = prelisteners.head; l; l = l->next) {
                if (l->elt->itype == 7)
                    cs->COLLISIONstate = cs->SENSORstate = cs->FLUIDstate = arb->immState;
                else
                    cs->stateOf(kind) = arb->immState;
            }
        }
    }
    return impure;
}

void KI_Space::interactionEvents_(KI_Arbiter* arb, bool beginPath) {
    MRCA_chains(arb->ws1, arb->ws2);
    for (auto* n1 = mrca1.head; n1; n1 = n1->next) {
        phys::KI_Interactor* i1 = n1->elt;
        for (auto* n2 = mrca2.head; n2; n2 = n2->next) {
            phys::KI_Interactor* i2 = n2->elt;
            callbacks::KI_CbSetPair* pr = callbacks::KI_CbSet::find_pair(i1->cbSet, i2->cbSet);
            if (pr->zip_listeners) {
                pr->zip_listeners = false;
                pr->__validate();
            }
            if (!pr->listeners.head) continue;
            KI_CallbackSet* cs = phys::KI_Interactor::get(i1, i2);
            if (beginPath) {
                if (!cs) {
                    cs = KI_CallbackSet::get(i1, i2);
                    add_callbackset(cs);
                }
                for (auto* l = pr->listeners.head; l; l = l->next) {
                    callbacks::KI_InteractionListener* x = l->elt;
                    if (x->event == kEventBegin && (x->itype & arb->type) && cs->empty_arb(x->itype))
                        push_callback(x, kEventBegin, cs);
                }
                if (!cs->arbiters.has(arb)) {
                    cs->arbiters.add(arb);
                    ++arb->present;
                }
            } else {
                // A pair whose interaction began before its listeners existed has no set: the
                // arbiter is in none, so there is nothing to end.
                if (!cs) continue;
                --arb->present;
                cs->remove_arb(arb);
                for (auto* l = pr->listeners.head; l; l = l->next) {
                    callbacks::KI_InteractionListener* x = l->elt;
                    if (x->event == kEventEnd && (x->itype & arb->type) && cs->empty_arb(x->itype))
                        push_callback(x, kEventEnd, cs);
                }
                if (!cs->arbiters.head) remove_callbackset(cs);
            }
        }
    }
}

// The one way an arbiter goes back to its pool, whether it was used or not: a record in the pool reads
// as cleared, linked to no body, so a view kept by a caller, or one reached by name from the pool,
// reads it as pooled and no longer reaches its shapes.
void KI_Space::retire_(KI_Arbiter* arb) {
    if (!arb->cleared) {
        arb->b1->arbiters.remove(arb);
        arb->b2->arbiters.remove(arb);
        if (arb->pair) {
            arb->pair->arb = nullptr;
            arb->pair = nullptr;
        }
    }
    arb->b1 = arb->b2 = nullptr;
    arb->active = false;
    arb->intchange = false;
    arb->cleared = true;
    if (arb->sensorarb) {
        narrowGiveBack(arb->sensorarb);
    } else if (arb->fluidarb) {
        arb->fluidarb->pre_dt = -1;
        narrowGiveBack(arb->fluidarb);
    } else {
        KI_ColArbiter* ca = arb->colarb;
        ca->releaseContacts();
        ca->userdef_dyn_fric = ca->userdef_stat_fric = ca->userdef_restitution = ca->userdef_rfric = false;
        ca->__ref_edge2 = ca->__ref_edge1 = nullptr;
        ca->pre_dt = -1;
        narrowGiveBack(ca);
    }
}

bool KI_Space::presteparb(KI_Arbiter* arb, double dt, bool continuous_pass) {
    if (!arb->cleared && arb->b1->component->sleeping && arb->b2->component->sleeping) {
        arb->sleep_stamp = stamp;
        arb->sleeping = true;
        return true;
    }
    if (!(arb->cleared && arb->present == 0 && !arb->intchange)) {
        const bool end = !continuous_pass && arb->up_stamp == stamp - 1 && !arb->cleared && !arb->intchange;
        const bool begin = arb->fresh && !arb->cleared && !arb->intchange;
        if (end) arb->endGenerated = stamp;
        if (begin || end || arb->cleared || arb->intchange) interactionEvents_(arb, begin || arb->intchange);
        arb->fresh = false;
        arb->intchange = false;
    }
    if (arb->cleared) {
        retire_(arb);
        return true;
    }
    const int32_t timeout = arb->type == KI_Arbiter::COL ? kite::Config::arbiterExpirationDelay : 0;
    if (kite::Config::pastDelay(arb->up_stamp, timeout, stamp)) {
        retire_(arb);
        return true;
    }
    const bool oldActive = arb->active;
    arb->presentable = arb->active = arb->up_stamp == stamp;
    if (!(arb->immState & 1)) {
        if (arb->colarb && !arb->colarb->pruneContacts()) arb->active = false;
    } else if (arb->active && arb->type != KI_Arbiter::SENS) {
        if (arb->colarb)
            arb->colarb->preStep(dt);
        else
            fluidPreStep_(arb->fluidarb, dt);
    }
    if (arb->active != oldActive) {
        arb->b1->arbiters.modified = true;
        arb->b2->arbiters.modified = true;
        c_arbiters_false.modified = c_arbiters_true.modified = true;
        f_arbiters.modified = s_arbiters.modified = true;
    }
    return false;
}

void KI_Space::fluidPreStep_(KI_FluidArbiter* fa, double dt) {
    KI_Shape* s1 = fa->ws1;
    KI_Shape* s2 = fa->ws2;
    KI_Body* b1 = fa->b1;
    KI_Body* b2 = fa->b2;
    const phys::KI_FluidProperties* fp1 = s1->fluidProperties;
    const phys::KI_FluidProperties* fp2 = s2->fluidProperties;
    const bool fl1 = s1->fluidEnabled && fp1;
    const bool fl2 = s2->fluidEnabled && fp2;
    if (fa->pre_dt == -1) fa->pre_dt = dt;
    const double ratio = dt / fa->pre_dt;
    fa->pre_dt = dt;
    fa->r1x = fa->centroidx - b1->posx;
    fa->r1y = fa->centroidy - b1->posy;
    fa->r2x = fa->centroidx - b2->posx;
    fa->r2y = fa->centroidy - b2->posy;

    double g1x = gravityx, g1y = gravityy, g2x = gravityx, g2y = gravityy;
    if (fl1 && fp1->wrap_gravity) {
        g1x = fp1->gravityx;
        g1y = fp1->gravityy;
    }
    if (fl2 && fp2->wrap_gravity) {
        g2x = fp2->gravityx;
        g2y = fp2->gravityy;
    }
    double Bx = 0, By = 0;
    if (fl1 && fl2) {
        const double m1 = fa->overlap * fp1->density;
        const double m2 = fa->overlap * fp2->density;
        if (m1 > m2) {
            Bx = -(m1 + m2) * g1x;
            By = -(m1 + m2) * g1y;
        } else if (m2 > m1) {
            Bx = (m1 + m2) * g2x;
            By = (m1 + m2) * g2y;
        } else {
            const double gx = (g1x + g2x) * 0.5, gy = (g1y + g2y) * 0.5;
            const double k = gx * s1->worldCOMx + gy * s1->worldCOMy > gx * s2->worldCOMx + gy * s2->worldCOMy
                                 ? -(m1 + m2)
                                 : (m1 + m2);
            Bx = k * gx;
            By = k * gy;
        }
    } else if (fl1) {
        const double m = fa->overlap * fp1->density;
        Bx = -m * g1x;
        By = -m * g1y;
    } else if (fl2) {
        const double m = fa->overlap * fp2->density;
        Bx = m * g2x;
        By = m * g2y;
    }
    fa->buoyx = Bx * dt;
    fa->buoyy = By * dt;
    if (b1->type == KI_Body::DYNAMIC) {
        b1->velx -= fa->buoyx * b1->imass;
        b1->vely -= fa->buoyy * b1->imass;
        b1->angvel -= (fa->r1x * fa->buoyy - fa->r1y * fa->buoyx) * b1->iinertia;
    }
    if (b2->type == KI_Body::DYNAMIC) {
        b2->velx += fa->buoyx * b2->imass;
        b2->vely += fa->buoyy * b2->imass;
        b2->angvel += (fa->r2x * fa->buoyy - fa->r2y * fa->buoyx) * b2->iinertia;
    }

    if (!((fl1 && fp1->viscosity != 0) || (fl2 && fp2->viscosity != 0))) {
        fa->nodrag = true;
        fa->dampx = fa->dampy = 0;
        fa->adamp = 0;
    } else {
        fa->nodrag = false;
        const double sI1 = b1->sinertia, sI2 = b2->sinertia;
        double ang = 0;
        if (fl1) {
            s2->validate_angDrag();
            ang += fp1->viscosity * s2->angDrag * fa->overlap / s2->area;
        }
        if (fl2) {
            s1->validate_angDrag();
            ang += fp2->viscosity * s1->angDrag * fa->overlap / s1->area;
        }
        if (ang == 0) {
            fa->wMass = 0;
            fa->agamma = 0;
        } else {
            const double sum = sI1 + sI2;
            fa->wMass = sum != 0 ? 1 / sum : 0;
            const double x = ang * 0.0004 * (kNarrowPi * 2) * dt;
            const double gamma = 1 / ((x + 2) * x);
            const double f = 1 / (gamma + 1);
            fa->agamma = f * gamma;
            fa->wMass = f * fa->wMass;
        }
        const double vrx = (b2->velx + b2->kinvelx - (b2->angvel + b2->kinangvel) * fa->r2y) -
                           (b1->velx + b1->kinvelx - (b1->angvel + b1->kinangvel) * fa->r1y);
        const double vry = (b2->vely + b2->kinvely + (b2->angvel + b2->kinangvel) * fa->r2x) -
                           (b1->vely + b1->kinvely + (b1->angvel + b1->kinangvel) * fa->r1x);
        const double v2 = vrx * vrx + vry * vry;
        const double eps = kite::Config::epsilon;
        if (v2 >= eps * eps) {
            const double inv = 1 / std::sqrt(v2);
            fa->nx = vrx * inv;
            fa->ny = vry * inv;
        }
        double lin = 0;
        auto immersed = [&](const phys::KI_FluidProperties* fp, KI_Shape* o) {
            const double k = fp->viscosity * fa->overlap / o->area;
            if (o->type == 0) {
                const double r = o->circle->radius;
                lin += k * r * kite::Config::fluidLinearDrag / (2 * r * kNarrowPi);
                return;
            }
            double acc = 0, perimeter = 0;
            for (auto* e = o->polygon->edges.head; e; e = e->next) {
                const shape::KI_Edge* ed = e->elt;
                perimeter += ed->length;
                double q = -k * ed->length * (ed->gnormx * fa->nx + ed->gnormy * fa->ny);
                if (q > 0) q = -q * kite::Config::fluidVacuumDrag;
                acc -= q * 0.5 * kite::Config::fluidLinearDrag;
            }
            lin += acc / perimeter;
        };
        if (fl1) immersed(fp1, s2);
        if (fl2) immersed(fp2, s1);
        if (lin == 0) {
            fa->vMassa = fa->vMassb = fa->vMassc = 0;
            fa->lgamma = 0;
        } else {
            const double msum = b1->smass + b2->smass;
            double a = msum, b = 0, c = msum;
            if (sI1 != 0) {
                a += sI1 * fa->r1y * fa->r1y;
                b -= sI1 * fa->r1x * fa->r1y;
                c += sI1 * fa->r1x * fa->r1x;
            }
            if (sI2 != 0) {
                a += sI2 * fa->r2y * fa->r2y;
                b -= sI2 * fa->r2x * fa->r2y;
                c += sI2 * fa->r2x * fa->r2x;
            }
            narrowInvert(a, b, c, fa->vMassa, fa->vMassb, fa->vMassc);
            const double x = (kNarrowPi * 2) * lin * dt;
            const double gamma = 1 / ((x + 2) * x);
            const double f = 1 / (gamma + 1);
            fa->lgamma = gamma * f;
            fa->vMassa *= f;
            fa->vMassb *= f;
            fa->vMassc *= f;
        }
    }
    fa->dampx *= ratio;
    fa->dampy *= ratio;
    fa->adamp *= ratio;
}

void KI_Space::add_callbackset(KI_CallbackSet* cs) {
    cs->int1->cbsets.add(cs);
    cs->int2->cbsets.add(cs);
    callbackset_list.add(cs);
}

void KI_Space::remove_callbackset(KI_CallbackSet* cs) {
    cs->lazydel = true;
    cs->int1->cbsets.remove(cs);
    cs->int2->cbsets.remove(cs);
}

}  // namespace kite_impl::space
