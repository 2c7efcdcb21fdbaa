#include "kite_impl/dynamics/KI_SpaceArbiterList.h"

#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/dynamics/KI_FluidArbiter.h"
#include "kite_impl/space/KI_Space.h"

namespace kite_impl::dynamics {

namespace {

template <class T>
int32_t arbListCount(const util::ZNPList_T<T>& list) {
    int32_t n = 0;
    for (auto* e = list.head; e; e = e->next)
        if (e->elt->active) ++n;
    return n;
}

template <class T>
util::ZNPNode_T<T>* arbListNextActive(util::ZNPNode_T<T>* n) {
    while (n && !n->elt->active) n = n->next;
    return n;
}

// The cursor of one list moved to its local position (restarting from the head when behind).
template <class T>
KI_Arbiter* arbListSeek(const util::ZNPList_T<T>& list, util::ZNPNode_T<T>*& ite, int32_t& atIndex, int32_t local) {
    if (local < atIndex || !ite) {
        atIndex = 0;
        ite = arbListNextActive(list.head);
    }
    while (atIndex != local) {
        ++atIndex;
        ite = arbListNextActive(ite->next);
    }
    return ite->elt;
}

}  // namespace

void KI_SpaceArbiterList::ki_vm() {
    space::KI_Space& s = *space;
    bool changed = false;
    for (bool* m : {&s.c_arbiters_true.modified, &s.c_arbiters_false.modified, &s.f_arbiters.modified,
                    &s.s_arbiters.modified}) {
        if (*m) {
            *m = false;
            changed = true;
        }
    }
    if (!changed) return;
    zip_length = true;
    _length = 0;
    ite_0 = nullptr;
    ite_1 = nullptr;
    ite_2 = nullptr;
    ite_3 = nullptr;
}

int32_t KI_SpaceArbiterList::ki_gl() {
    ki_vm();
    if (zip_length) {
        space::KI_Space& s = *space;
        _length = 0;
        lengths[0] = arbListCount(s.c_arbiters_true);
        lengths[1] = arbListCount(s.c_arbiters_false);
        lengths[2] = arbListCount(s.f_arbiters);
        lengths[3] = arbListCount(s.s_arbiters);
        for (int32_t n : lengths) _length += n;
        zip_length = false;
    }
    return _length;
}

KI_Arbiter* KI_SpaceArbiterList::at(int32_t index) {
    ki_vm();
    if (index < 0) return nullptr;
    space::KI_Space& s = *space;
    int32_t base = 0;
    if (index < base + lengths[0]) return arbListSeek(s.c_arbiters_true, ite_0, at_index_0, index - base);
    base += lengths[0];
    if (index < base + lengths[1]) return arbListSeek(s.c_arbiters_false, ite_1, at_index_1, index - base);
    base += lengths[1];
    if (index < base + lengths[2]) return arbListSeek(s.f_arbiters, ite_2, at_index_2, index - base);
    base += lengths[2];
    if (index < base + lengths[3]) return arbListSeek(s.s_arbiters, ite_3, at_index_3, index - base);
    return nullptr;
}

}  // namespace kite_impl::dynamics
