// The space's side of the callbacks: the event makers the step and the islands call, interaction
// sets that follow listeners entering and leaving, and the end of the step, where ONGOING events
// are queued and every queued event is delivered to its handler.
#include "kite/callbacks/BodyCallback.h"
#include "kite/callbacks/ConstraintCallback.h"
#include "kite/callbacks/InteractionCallback.h"
#include "kite_impl/callbacks/KI_Callback.h"
#include "kite_impl/callbacks/KI_CbSet.h"
#include "kite_impl/callbacks/KI_CbSetPair.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "kite_impl/callbacks/KI_OptionType.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/dynamics/KI_Arbiter.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/phys/KI_Compound.h"
#include "kite_impl/shape/KI_Shape.h"
#include "kite_impl/space/KI_CallbackSet.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_Space.h"

namespace kite_impl::space {

using callbacks::KI_Callback;
using callbacks::KI_CbSet;
using callbacks::KI_InteractionListener;
using phys::KI_Body;
using phys::KI_Interactor;

namespace {

constexpr int32_t kCbWake = 2;
constexpr int32_t kCbSleep = 3;
constexpr int32_t kCbBreak = 4;
constexpr int32_t kCbOngoing = 6;

// The pair of sets as registered, its listener cache brought up to date.
callbacks::KI_CbSetPair* cbValidPair(KI_CbSet* a, KI_CbSet* b) {
    callbacks::KI_CbSetPair* pr = KI_CbSet::find_pair(a, b);
    if (pr->zip_listeners) {
        pr->zip_listeners = false;
        pr->__validate();
    }
    return pr;
}

}  // namespace

KI_Callback* KI_Space::push_callback(callbacks::KI_Listener* l) {
    KI_Callback* r = KI_Callback::ki_pool;
    if (r) {
        KI_Callback::ki_pool = r->next;
        r->next = nullptr;
    } else {
        r = new KI_Callback();
    }
    callbacks->push(r);
    r->listener = l;
    l->ki_retain();
    return r;
}

void KI_Space::push_callback(KI_InteractionListener* l, int32_t event, KI_CallbackSet* cs) {
    KI_Callback* r = push_callback(l);
    r->event = event;
    const bool inOrder = l->options1->accepts(cs->int1->cbTypes) && l->options2->accepts(cs->int2->cbTypes);
    r->int1 = inOrder ? cs->int1 : cs->int2;
    r->int2 = inOrder ? cs->int2 : cs->int1;
    r->int1->ki_retain();
    r->int2->ki_retain();
    r->set = cs;
}

void KI_Space::bodyCbWake(KI_Body* b) {
    if (b->type != KI_Body::DYNAMIC || !b->cbSet) return;
    if (!midstep) {
        b->component->woken = true;
        return;
    }
    for (auto* n = b->cbSet->bodylisteners.head; n; n = n->next) {
        if (n->elt->event != kCbWake) continue;
        KI_Callback* r = push_callback(n->elt);
        r->event = kCbWake;
        r->body = b;
        b->ki_retain();
    }
}

void KI_Space::bodyCbSleep(KI_Body* b) {
    if (b->type != KI_Body::DYNAMIC || !b->cbSet) return;
    for (auto* n = b->cbSet->bodylisteners.head; n; n = n->next) {
        if (n->elt->event != kCbSleep) continue;
        KI_Callback* r = push_callback(n->elt);
        r->event = kCbSleep;
        r->body = b;
        b->ki_retain();
    }
}

namespace {
void cbQueueConstraint(KI_Space* space, constraint::KI_Constraint* k, int32_t event) {
    for (auto* n = k->cbSet->conlisteners.head; n; n = n->next) {
        if (n->elt->event != event) continue;
        KI_Callback* r = space->push_callback(n->elt);
        r->event = event;
        r->constraint = k;
        k->ki_retain();
    }
}
}  // namespace

void KI_Space::constraintCbWake(constraint::KI_Constraint* k) {
    if (!k->cbSet) return;
    if (!midstep) {
        k->component->woken = true;
        return;
    }
    cbQueueConstraint(this, k, kCbWake);
}

void KI_Space::constraintCbSleep(constraint::KI_Constraint* k) {
    if (k->cbSet) cbQueueConstraint(this, k, kCbSleep);
}

void KI_Space::constraintCbBreak(constraint::KI_Constraint* k) {
    if (k->cbSet) cbQueueConstraint(this, k, kCbBreak);
}

void KI_Space::listenerTypeWalk_(KI_CbSet* cb1, KI_CbSet* cb2, bool fresh) {
    listenerWork_.clear();
    for (auto* n = cb1->interactors.head; n; n = n->next) listenerWork_.add(n->elt);
    if (cb2 != cb1)
        for (auto* n = cb2->interactors.head; n; n = n->next) listenerWork_.add(n->elt);
    while (listenerWork_.head) {
        KI_Interactor* x = listenerWork_.pop_unsafe();
        if (phys::KI_Compound* c = x->icompound) {
            for (auto* n = c->bodies.head; n; n = n->next) listenerWork_.add(n->elt);
            for (auto* n = c->compounds.head; n; n = n->next) listenerWork_.add(n->elt);
            continue;
        }
        shape::KI_Shape* s = x->ishape;
        KI_Body* body = s ? s->body : x->ibody;
        if (!body) continue;
        for (auto* an = body->arbiters.head; an; an = an->next) {
            dynamics::KI_Arbiter* arb = an->elt;
            if (fresh ? !arb->presentable : arb->present == 0) continue;
            if (s && arb->ws1 != s && arb->ws2 != s) continue;
            MRCA_chains(arb->ws1, arb->ws2);
            for (auto* n1 = mrca1.head; n1; n1 = n1->next) {
                KI_Interactor* i1 = n1->elt;
                for (auto* n2 = mrca2.head; n2; n2 = n2->next) {
                    KI_Interactor* i2 = n2->elt;
                    if (!((i1->cbSet == cb1 && i2->cbSet == cb2) || (i1->cbSet == cb2 && i2->cbSet == cb1))) continue;
                    KI_CallbackSet* cs = KI_Interactor::get(i1, i2);
                    if (fresh) {
                        if (!cs) {
                            cs = KI_CallbackSet::get(i1, i2);
                            add_callbackset(cs);
                        }
                        if (!cs->arbiters.has(arb)) {
                            cs->arbiters.add(arb);
                            ++arb->present;
                        }
                    } else if (cs) {
                        while (cs->arbiters.head) --cs->arbiters.pop_unsafe()->present;
                        remove_callbackset(cs);
                    }
                }
            }
        }
    }
}

void KI_Space::freshListenerType(KI_CbSet* cb1, KI_CbSet* cb2) { listenerTypeWalk_(cb1, cb2, true); }

void KI_Space::nullListenerType(KI_CbSet* cb1, KI_CbSet* cb2) { listenerTypeWalk_(cb1, cb2, false); }

void KI_Space::ongoingPass() {
    util::ZNPNode_T<KI_CallbackSet>* pre = nullptr;
    for (auto* n = callbackset_list.head; n;) {
        KI_CallbackSet* cs = n->elt;
        if (!cs->arbiters.head) {
            n = callbackset_list.erase(pre);
            // A set made for a pre-listener decision may lose its pair before any arbiter joined
            // it: it must not stay listed with its interactors once it is back in the pool.
            if (!cs->lazydel) remove_callbackset(cs);
            cs->free();
            continue;
        }
        bool allSleeping = true;
        for (auto* a = cs->arbiters.head; a; a = a->next)
            if (!a->elt->sleeping) {
                allSleeping = false;
                break;
            }
        // An interactor that gave up its types has had its sets emptied; none is left to report.
        if (!cs->int1->cbSet || !cs->int2->cbSet) {
            pre = n;
            n = n->next;
            continue;
        }
        callbacks::KI_CbSetPair* pr = cbValidPair(cs->int1->cbSet, cs->int2->cbSet);
        for (auto* l = pr->listeners.head; l; l = l->next) {
            KI_InteractionListener* x = l->elt;
            if (x->event != kCbOngoing || (allSleeping && !x->allowSleepingCallbacks) || cs->empty_arb(x->itype))
                continue;
            push_callback(x, kCbOngoing, cs);
        }
        pre = n;
        n = n->next;
    }
}

void KI_Space::drainCallbacks() {
    while (!callbacks->empty()) {
        KI_Callback* r = callbacks->pop();
        // A handler that throws still gives its record back: the events behind it stay queued
        // for the next step, and nothing is left pointing at a record outside the pool.
        struct ReleaseOnExit {
            KI_Callback* r;
            ~ReleaseOnExit() { r->release(); }
        } release{r};
        callbacks::KI_Listener* l = r->listener;
        switch (l->type) {
            case 0: l->body->handler(r->wrapper_body()); break;
            case 1: l->constraint->handler(r->wrapper_con()); break;
            case 2: l->interaction->handleri(r->wrapper_int()); break;
            default: break;
        }
    }
}

}  // namespace kite_impl::space
