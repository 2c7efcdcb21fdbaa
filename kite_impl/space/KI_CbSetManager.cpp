#include "kite_impl/space/KI_CbSetManager.h"

#include "kite_impl/callbacks/KI_CbSet.h"
#include "kite_impl/callbacks/KI_CbSetPair.h"

namespace kite_impl::space {

using callbacks::KI_CbSet;
using callbacks::KI_CbSetPair;
using SetNode = util::KI_Set_T<KI_CbSet>;

KI_CbSetManager::KI_CbSetManager(KI_Space* owner) : cbsets(SetNode::take()), space(owner) {
    cbsets->lt = &KI_CbSet::setlt;
}

// A space that goes away hands its sets back to the pools with it.
KI_CbSetManager::~KI_CbSetManager() {
    while (SetNode* root = cbsets->parent) {
        KI_CbSet* s = root->data;
        remove(s);
        s->interactors.clear();
        s->constraints.clear();
        s->count = 0;
        s->free();
    }
    SetNode::release(cbsets);
}

KI_CbSet* KI_CbSetManager::get(const util::ZNPList_T<callbacks::KI_CbType>& cbTypes) {
    if (!cbTypes.head) return nullptr;
    KI_CbSet* probe = KI_CbSet::take();
    // The probe borrows the caller's list for the look-up: swap the chains in and out.
    std::swap(probe->cbTypes.head, const_cast<util::ZNPList_T<callbacks::KI_CbType>&>(cbTypes).head);
    SetNode* found = cbsets->find_weak(probe);
    std::swap(probe->cbTypes.head, const_cast<util::ZNPList_T<callbacks::KI_CbType>&>(cbTypes).head);
    probe->free();
    if (found) return found->data;
    KI_CbSet* s = KI_CbSet::get(cbTypes);
    cbsets->insert(s);
    s->manager = this;
    return s;
}

void KI_CbSetManager::remove(KI_CbSet* set) {
    cbsets->remove(set);
    while (set->cbpairs.head) {
        KI_CbSetPair* p = set->cbpairs.pop_unsafe();
        if (p->a != p->b) (p->a == set ? p->b : p->a)->cbpairs.remove(p);
        p->free();
    }
    set->manager = nullptr;
}

}  // namespace kite_impl::space
