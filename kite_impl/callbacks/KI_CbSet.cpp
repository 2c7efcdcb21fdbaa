#include "kite_impl/callbacks/KI_CbSet.h"

#include "kite_impl/KI_ID.h"
#include "kite_impl/callbacks/KI_CbSetPair.h"
#include "kite_impl/callbacks/KI_CbType.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "kite_impl/callbacks/KI_OptionType.h"
#include "kite_impl/space/KI_CbSetManager.h"

namespace kite_impl::callbacks {

namespace {

// Merges each type's listener list into `cache`, keeping listener order and one entry each.
template <class L, class Source, class Keep>
void mergeListeners(util::ZNPList_T<L>& cache, const util::ZNPList_T<KI_CbType>& types, Source source, Keep keep) {
    cache.clear();
    using Node = typename util::ZNPList_T<L>::Node;
    for (auto* t = types.head; t; t = t->next) {
        Node* pre = nullptr;
        Node* cur = cache.head;
        for (auto* xn = (t->elt->*source).head; xn; xn = xn->next) {
            L* x = xn->elt;
            while (cur && cur->elt != x && KI_Listener::precedes(cur->elt, x)) {
                pre = cur;
                cur = cur->next;
            }
            if (cur && cur->elt == x) {
                pre = cur;
                cur = cur->next;
                continue;
            }
            if (keep(x)) pre = cache.insert(pre, x);
        }
    }
}

}  // namespace

KI_CbSet::KI_CbSet() : id(KI_ID::CbSet()) { cbTypes.ownElements(); }

KI_CbSet* KI_CbSet::take() {
    KI_CbSet* s = ki_pool;
    if (!s) return new KI_CbSet();
    ki_pool = s->next;
    s->next = nullptr;
    return s;
}

KI_CbSet* KI_CbSet::get(const util::ZNPList_T<KI_CbType>& cbTypes) {
    KI_CbSet* s = take();
    util::ZNPList_T<KI_CbType>::Node* last = nullptr;
    for (auto* n = cbTypes.head; n; n = n->next) {
        last = s->cbTypes.insert(last, n->elt);
        n->elt->cbsets.add(s);
    }
    return s;
}

bool KI_CbSet::setlt(KI_CbSet* a, KI_CbSet* b) {
    auto* i = a->cbTypes.head;
    auto* j = b->cbTypes.head;
    // Ends: each pass steps along both lists, and the shorter one's end answers.
    while (true) {
        if (!i) return j != nullptr;
        if (!j) return false;
        if (i->elt->id < j->elt->id) return true;
        if (i->elt->id > j->elt->id) return false;
        i = i->next;
        j = j->next;
    }
}

KI_CbSetPair* KI_CbSet::find_pair(KI_CbSet* a, KI_CbSet* b) {
    KI_CbSet* walk = a->cbpairs.length < b->cbpairs.length ? a : b;
    for (auto* n = walk->cbpairs.head; n; n = n->next) {
        KI_CbSetPair* p = n->elt;
        if ((p->a == a && p->b == b) || (p->a == b && p->b == a)) return p;
    }
    KI_CbSetPair* p = KI_CbSetPair::take();
    if (setlt(a, b)) {
        p->a = a;
        p->b = b;
    } else {
        p->a = b;
        p->b = a;
    }
    a->cbpairs.add(p);
    if (b != a) b->cbpairs.add(p);
    return p;
}

bool KI_CbSet::single_intersection(KI_CbSet* a, KI_CbSet* b, KI_InteractionListener* listener) {
    KI_CbSetPair* p = find_pair(a, b);
    if (p->zip_listeners) {
        p->zip_listeners = false;
        p->__validate();
    }
    return p->listeners.head && p->listeners.head->elt == listener && !p->listeners.head->next;
}

void KI_CbSet::validate() {
    if (zip_listeners) {
        zip_listeners = false;
        realvalidate_listeners();
    }
    if (zip_bodylisteners) {
        zip_bodylisteners = false;
        realvalidate_bodylisteners();
    }
    if (zip_conlisteners) {
        zip_conlisteners = false;
        realvalidate_conlisteners();
    }
}

void KI_CbSet::realvalidate_listeners() {
    space::KI_Space* sp = manager ? manager->space : nullptr;
    mergeListeners(listeners, cbTypes, &KI_CbType::listeners,
                   [sp](KI_InteractionListener* x) { return x->space == sp; });
}

void KI_CbSet::realvalidate_bodylisteners() {
    space::KI_Space* sp = manager ? manager->space : nullptr;
    mergeListeners(bodylisteners, cbTypes, &KI_CbType::bodylisteners, [this, sp](KI_BodyListener* x) {
        return !KI_OptionType::nonemptyintersection(cbTypes, x->options->excludes) && x->space == sp;
    });
}

void KI_CbSet::realvalidate_conlisteners() {
    space::KI_Space* sp = manager ? manager->space : nullptr;
    mergeListeners(conlisteners, cbTypes, &KI_CbType::conlisteners, [this, sp](KI_ConstraintListener* x) {
        return !KI_OptionType::nonemptyintersection(cbTypes, x->options->excludes) && x->space == sp;
    });
}

void KI_CbSet::invalidate_pairs() {
    for (auto* n = cbpairs.head; n; n = n->next) n->elt->zip_listeners = true;
}

void KI_CbSet::free() {
    listeners.clear();
    zip_listeners = true;
    bodylisteners.clear();
    zip_bodylisteners = true;
    conlisteners.clear();
    zip_conlisteners = true;
    while (cbTypes.head) {
        KI_CbType* t = cbTypes.pop_unsafe();  // the list's reference passes to us
        t->cbsets.remove(this);
        t->ki_release();
    }
    next = ki_pool;
    ki_pool = this;
}

// --- pairs ---------------------------------------------------------------------------------

KI_CbSetPair* KI_CbSetPair::take() {
    KI_CbSetPair* p = ki_pool;
    if (p) {
        ki_pool = p->next;
        p->next = nullptr;
    } else {
        p = new KI_CbSetPair();
    }
    p->zip_listeners = true;
    return p;
}

bool KI_CbSetPair::setlt(KI_CbSetPair* x, KI_CbSetPair* y) {
    return KI_CbSet::setlt(x->a, y->a) || (x->a == y->a && KI_CbSet::setlt(x->b, y->b));
}

void KI_CbSetPair::__validate() {
    listeners.clear();
    auto* i = a->listeners.head;
    auto* j = b->listeners.head;
    while (i && j) {
        KI_InteractionListener* x = i->elt;
        KI_InteractionListener* y = j->elt;
        if (x == y) {
            if ((x->options1->accepts(a->cbTypes) && x->options2->accepts(b->cbTypes)) ||
                (x->options2->accepts(a->cbTypes) && x->options1->accepts(b->cbTypes)))
                listeners.add(x);
            i = i->next;
            j = j->next;
        } else if (KI_Listener::precedes(x, y)) {
            i = i->next;
        } else {
            j = j->next;
        }
    }
}

void KI_CbSetPair::free() {
    a = nullptr;
    b = nullptr;
    listeners.clear();
    next = ki_pool;
    ki_pool = this;
}

}  // namespace kite_impl::callbacks
