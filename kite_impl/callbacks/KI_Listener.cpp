#include "kite_impl/callbacks/KI_Listener.h"

#include "kite/callbacks/Listener.h"
#include "kite_impl/callbacks/KI_CbSet.h"
#include "kite_impl/callbacks/KI_CbSetPair.h"
#include "kite_impl/callbacks/KI_CbType.h"
#include "kite_impl/callbacks/KI_OptionType.h"
#include "kite_impl/space/KI_Space.h"
#include "kite_impl/util/KI_Set_T.h"

namespace kite_impl::callbacks {

namespace {

using TypeHook = util::KI_Hook<void(KI_CbType*, bool, bool)>;
using PairSet = util::KI_Set_T<KI_CbSetPair>;

// Every type included by either option type, once, in ascending id order.
template <class F>
void unionWalk(KI_OptionType* o1, KI_OptionType* o2, F&& visit) {
    auto* a = o1->includes.head;
    auto* b = o2->includes.head;
    while (a && b) {
        if (a->elt == b->elt) {
            visit(a->elt);
            a = a->next;
            b = b->next;
        } else if (a->elt->id < b->elt->id) {
            visit(a->elt);
            a = a->next;
        } else {
            visit(b->elt);
            b = b->next;
        }
    }
    for (; a; a = a->next) visit(a->elt);
    for (; b; b = b->next) visit(b->elt);
}

// Body and constraint listeners differ only in the type's list and the set's flag.
template <class L>
void kindListenerEnters(L* self, util::ZNPList_T<L> KI_CbType::* list, void (KI_CbType::*changed)()) {
    for (auto* n = self->options->includes.head; n; n = n->next) {
        KI_CbType::insertByPrecedence(n->elt->*list, self);
        (n->elt->*changed)();
    }
}

template <class L>
void kindListenerLeaves(L* self, util::ZNPList_T<L> KI_CbType::* list, void (KI_CbType::*changed)()) {
    for (auto* n = self->options->includes.head; n; n = n->next) {
        (n->elt->*list).remove(self);
        (n->elt->*changed)();
    }
    self->options->handler = nullptr;
}

// Re-registering moves interaction sets and scratch chains the step is walking: a handler running
// inside the step (a pre-listener's) may not edit the filters of a listener in that space.
void refuseMidstepEdit(space::KI_Space* sp) {
    if (sp) sp->immutable_midstep("Listener options");
}

template <class L>
void kindTypeChange(L* self, KI_CbType* cb, bool included, bool added) {
    refuseMidstepEdit(self->space);
    self->removedFromSpace();
    auto& chosen = included ? self->options->includes : self->options->excludes;
    if (added)
        KI_OptionType::insertSorted(chosen, cb);
    else
        chosen.remove(cb);
    self->addedToSpace();
}

// Post-order, so a node's children are read before it is handed back.
template <class F>
void drainPairs(PairSet* n, F& f) {
    if (!n) return;
    drainPairs(n->prev, f);
    drainPairs(n->next, f);
    KI_CbSetPair* r = n->data;
    PairSet::release(n);
    f(r);
}

}  // namespace

void KI_Listener::ki_retain() {
    if (outer) outer->retain();
}

void KI_Listener::ki_release() {
    if (outer) outer->release();
}

// --- body and constraint listeners -------------------------------------------------------------

KI_BodyListener::KI_BodyListener(KI_OptionType* opts, int32_t ev,
                                 runtime::Function<void(kite::callbacks::BodyCallback*)> h)
    : KI_BodyListener() {
    event = ev;
    handler = std::move(h);
    options = opts;
}

void KI_BodyListener::addedToSpace() {
    options->handler = TypeHook::of<&KI_BodyListener::cbtype_change>(this);
    kindListenerEnters(this, &KI_CbType::bodylisteners, &KI_CbType::bodyListenersChanged);
}

void KI_BodyListener::removedFromSpace() {
    kindListenerLeaves(this, &KI_CbType::bodylisteners, &KI_CbType::bodyListenersChanged);
}

void KI_BodyListener::cbtype_change(KI_CbType* cb, bool included, bool added) {
    kindTypeChange(this, cb, included, added);
}

KI_ConstraintListener::KI_ConstraintListener(KI_OptionType* opts, int32_t ev,
                                             runtime::Function<void(kite::callbacks::ConstraintCallback*)> h)
    : KI_ConstraintListener() {
    event = ev;
    handler = std::move(h);
    options = opts;
}

void KI_ConstraintListener::addedToSpace() {
    options->handler = TypeHook::of<&KI_ConstraintListener::cbtype_change>(this);
    kindListenerEnters(this, &KI_CbType::conlisteners, &KI_CbType::conListenersChanged);
}

void KI_ConstraintListener::removedFromSpace() {
    kindListenerLeaves(this, &KI_CbType::conlisteners, &KI_CbType::conListenersChanged);
}

void KI_ConstraintListener::cbtype_change(KI_CbType* cb, bool included, bool added) {
    kindTypeChange(this, cb, included, added);
}

// --- interaction and pre listeners -------------------------------------------------------------

KI_InteractionListener::KI_InteractionListener(KI_OptionType* o1, KI_OptionType* o2, int32_t ev, int32_t kind)
    : KI_InteractionListener(kind) {
    event = ev;
    options1 = o1;
    options2 = o2;
}

void KI_InteractionListener::addedToSpace() {
    const bool pre = type == 3;
    unionWalk(options1, options2, [this, pre](KI_CbType* t) {
        KI_CbType::insertByPrecedence(t->listeners, this);
        t->listenersChanged(pre);
    });
    options1->handler = TypeHook::of<&KI_InteractionListener::cbtype_change1>(this);
    options2->handler = TypeHook::of<&KI_InteractionListener::cbtype_change2>(this);
    with_uniquesets(true);
}

void KI_InteractionListener::removedFromSpace() {
    with_uniquesets(false);
    const bool pre = type == 3;
    unionWalk(options1, options2, [this, pre](KI_CbType* t) {
        t->listeners.remove(this);
        t->listenersChanged(pre);
    });
    options1->handler = nullptr;
    options2->handler = nullptr;
}

void KI_InteractionListener::cbtype_change(KI_OptionType* options, KI_CbType* t, bool included, bool added) {
    refuseMidstepEdit(space);
    removedFromSpace();
    auto& chosen = included ? options->includes : options->excludes;
    if (added)
        KI_OptionType::insertSorted(chosen, t);
    else
        chosen.remove(t);
    addedToSpace();
}

void KI_InteractionListener::cbtype_change1(KI_CbType* t, bool included, bool added) {
    cbtype_change(options1, t, included, added);
}

void KI_InteractionListener::cbtype_change2(KI_CbType* t, bool included, bool added) {
    cbtype_change(options2, t, included, added);
}

void KI_InteractionListener::with_uniquesets(bool fresh) {
    PairSet* collected = PairSet::take();
    collected->lt = &KI_CbSetPair::setlt;

    auto handleSets = [this, collected](KI_CbSet* s, KI_CbSet* t) {
        s->validate();
        t->validate();
        if (!KI_CbSet::single_intersection(s, t, this)) return;
        KI_CbSetPair* p = KI_CbSetPair::take();
        if (KI_CbSet::setlt(s, t)) {
            p->a = s;
            p->b = t;
        } else {
            p->a = t;
            p->b = s;
        }
        if (collected->try_insert(p)->data != p) p->free();
    };

    auto handleTypes = [&handleSets](KI_CbType* x, KI_CbType* y) {
        if (x == y) {
            for (auto* n = x->cbsets.head; n; n = n->next) WCbSet.add(n->elt);
        } else {
            auto* i = x->cbsets.head;
            auto* j = y->cbsets.head;
            while (i && j) {
                if (i->elt == j->elt) {
                    WCbSet.add(i->elt);
                    i = i->next;
                    j = j->next;
                } else if (KI_CbSet::setlt(i->elt, j->elt)) {
                    UCbSet.add(i->elt);
                    i = i->next;
                } else {
                    VCbSet.add(j->elt);
                    j = j->next;
                }
            }
            for (; i; i = i->next) UCbSet.add(i->elt);
            for (; j; j = j->next) VCbSet.add(j->elt);
        }
        while (UCbSet.head) {
            KI_CbSet* s = UCbSet.pop_unsafe();
            for (auto* t = y->cbsets.head; t; t = t->next) handleSets(s, t->elt);
        }
        while (VCbSet.head) {
            KI_CbSet* s = VCbSet.pop_unsafe();
            for (auto* t = WCbSet.head; t; t = t->next) handleSets(s, t->elt);
        }
        while (WCbSet.head) {
            KI_CbSet* s = WCbSet.pop_unsafe();
            handleSets(s, s);
            for (auto* t = WCbSet.head; t; t = t->next) handleSets(s, t->elt);
        }
    };

    {
        auto* a = options1->includes.head;
        auto* b = options2->includes.head;
        while (a && b) {
            if (a->elt == b->elt) {
                WCbType.add(a->elt);
                a = a->next;
                b = b->next;
            } else if (a->elt->id < b->elt->id) {
                UCbType.add(a->elt);
                a = a->next;
            } else {
                VCbType.add(b->elt);
                b = b->next;
            }
        }
        for (; a; a = a->next) UCbType.add(a->elt);
        for (; b; b = b->next) VCbType.add(b->elt);
    }
    while (UCbType.head) {
        KI_CbType* x = UCbType.pop_unsafe();
        for (auto* y = options2->includes.head; y; y = y->next) handleTypes(x, y->elt);
    }
    while (VCbType.head) {
        KI_CbType* x = VCbType.pop_unsafe();
        for (auto* y = WCbType.head; y; y = y->next) handleTypes(x, y->elt);
    }
    while (WCbType.head) {
        KI_CbType* x = WCbType.pop_unsafe();
        handleTypes(x, x);
        for (auto* y = WCbType.head; y; y = y->next) handleTypes(x, y->elt);
    }

    space::KI_Space* sp = space;
    auto report = [sp, fresh](KI_CbSetPair* r) {
        if (fresh)
            sp->freshListenerType(r->a, r->b);
        else
            sp->nullListenerType(r->a, r->b);
        r->free();
    };
    PairSet* root = collected->parent;
    collected->parent = nullptr;
    drainPairs(root, report);
    PairSet::release(collected);
}

}  // namespace kite_impl::callbacks
