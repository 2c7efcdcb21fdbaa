// Taking the world apart: a shape leaving a body of the world ends its interactions (END
// bookkeeping, arbiters unlinked and left cleared for the pre-step to drop), and `clear` empties
// the whole world in one pass, returning every record to its pool.
#include "kite_impl/callbacks/KI_CbSet.h"
#include "kite_impl/callbacks/KI_CbSetPair.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/dynamics/KI_FluidArbiter.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/phys/KI_Compound.h"
#include "kite_impl/shape/KI_Shape.h"
#include "kite_impl/space/KI_AABBPair.h"
#include "kite_impl/space/KI_Broadphase.h"
#include "kite_impl/space/KI_CallbackSet.h"
#include "kite_impl/space/KI_CbSetManager.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_Island.h"
#include "kite_impl/space/KI_Space.h"

namespace kite_impl::space {

using dynamics::KI_Arbiter;
using phys::KI_Body;

namespace {

constexpr int32_t kClearEventEnd = 1;

}  // namespace

void KI_Space::removed_shape(shape::KI_Shape* s, bool deleting) {
    immutable_midstep("Body::shapes");
    KI_Body* b = s->body;
    if (!deleting) s->wake();
    util::ZNPNode_T<KI_Arbiter>* pre = nullptr;
    for (auto* n = b->arbiters.head; n;) {
        KI_Arbiter* a = n->elt;
        if (a->ws1 != s && a->ws2 != s) {
            pre = n;
            n = n->next;
            continue;
        }
        if (a->present != 0) {
            MRCA_chains(a->ws1, a->ws2);
            for (auto* n1 = mrca1.head; n1; n1 = n1->next) {
                phys::KI_Interactor* i1 = n1->elt;
                for (auto* n2 = mrca2.head; n2; n2 = n2->next) {
                    phys::KI_Interactor* i2 = n2->elt;
                    callbacks::KI_CbSet* cs1 = i1->cbSet;
                    callbacks::KI_CbSet* cs2 = i2->cbSet;
                    cs1->validate();
                    cs2->validate();
                    callbacks::KI_CbSetPair* pr = callbacks::KI_CbSet::find_pair(cs1, cs2);
                    if (pr->zip_listeners) {
                        pr->zip_listeners = false;
                        pr->__validate();
                    }
                    if (!pr->listeners.head) continue;
                    KI_CallbackSet* cs = phys::KI_Interactor::get(i1, i2);
                    if (!cs) continue;
                    cs->remove_arb(a);
                    --a->present;
                    for (auto* l = pr->listeners.head; l; l = l->next) {
                        callbacks::KI_InteractionListener* x = l->elt;
                        if (x->event == kClearEventEnd && (x->itype & a->type) && cs->empty_arb(x->itype))
                            push_callback(x, kClearEventEnd, cs);
                    }
                    if (!cs->arbiters.head) remove_callbackset(cs);
                }
            }
        }
        for (KI_Body* o : {a->b1, a->b2})
            if (o != b && o->type == KI_Body::DYNAMIC) non_inlined_wake(o, false);
        a->cleared = true;
        if (a->b2 == b) a->b1->arbiters.remove(a);
        if (a->b1 == b) a->b2->arbiters.remove(a);
        if (a->pair) {
            a->pair->arb = nullptr;
            a->pair = nullptr;
        }
        a->active = false;
        f_arbiters.modified = true;
        n = b->arbiters.erase(pre);
    }
    bphase->remove(s);
    s->removedFromSpace();
}

void KI_Space::dissolveIsland_(KI_Component* c) {
    KI_Island* i = c ? c->island : nullptr;
    if (!i) return;
    while (i->comps.head) {
        KI_Component* m = i->comps.pop_unsafe();
        m->sleeping = false;
        m->island = nullptr;
        m->parent = m;
        m->rank = 0;
    }
    KI_Island::giveBack(i);
}

void KI_Space::clear() {
    // The step walks the very lists a clear empties into their pools.
    immutable_midstep("Space");
    while (listeners.head) {
        callbacks::KI_Listener* l = listeners.pop_unsafe();
        l->removedFromSpace();
        l->space = nullptr;
        l->ki_release();
    }
    preListenerCount_ = 0;
    while (callbackset_list.head) {
        KI_CallbackSet* cs = callbackset_list.pop_unsafe();
        if (!cs->lazydel) {
            cs->int1->cbsets.remove(cs);
            cs->int2->cbsets.remove(cs);
        }
        cs->free();
    }
    for (auto* list : {&c_arbiters_true, &c_arbiters_false})
        while (list->head) retire_(list->pop_unsafe());
    while (s_arbiters.head) retire_(s_arbiters.pop_unsafe());
    while (f_arbiters.head) retire_(f_arbiters.pop_unsafe());
    bphase->clear();
    // Sleeping arbiters sit on no world list: they are dropped with their bodies' lists below.
    auto leave = [this](KI_Body* b) {
        dissolveIsland_(b->component);
        while (b->arbiters.head) {
            KI_Arbiter* a = b->arbiters.head->elt;
            const bool sleepingArb = a->sleeping;
            if (sleepingArb) {
                retire_(a);
            } else {
                b->arbiters.pop();
            }
        }
        b->removedFromSpace();
        b->space = nullptr;
    };
    while (bodies.head) {
        // The list's reference passes to this scope so the body outlives its own teardown.
        KI_Body* b = bodies.pop_unsafe();
        leave(b);
        b->ki_release();
    }
    while (constraints.head) {
        constraint::KI_Constraint* k = constraints.pop_unsafe();
        dissolveIsland_(k->component);
        k->removedFromSpace();
        k->space = nullptr;
        k->ki_release();
    }
    kinematics.clear();
    util::ZNPList_T<phys::KI_Compound> stack;
    util::ZNPList_T<phys::KI_Compound> held;
    while (compounds.head) {
        phys::KI_Compound* c = compounds.pop_unsafe();
        stack.add(c);
        held.add(c);
    }
    while (stack.head) {
        phys::KI_Compound* x = stack.pop_unsafe();
        x->removedFromSpace();
        x->space = nullptr;
        for (auto* n = x->bodies.head; n; n = n->next) leave(n->elt);
        for (auto* n = x->constraints.head; n; n = n->next) {
            dissolveIsland_(n->elt->component);
            n->elt->removedFromSpace();
            n->elt->space = nullptr;
        }
        for (auto* n = x->compounds.head; n; n = n->next) stack.add(n->elt);
    }
    while (held.head) held.pop_unsafe()->ki_release();
    staticsleep.clear();
    live.clear();
    live_constraints.clear();
    stamp = 0;
    time = 0;
    mrca1.clear();
    mrca2.clear();
    prelisteners.clear();
}

}  // namespace kite_impl::space
