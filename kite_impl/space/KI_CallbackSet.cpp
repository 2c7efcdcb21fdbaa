#include "kite_impl/space/KI_CallbackSet.h"

#include "kite_impl/dynamics/KI_Arbiter.h"
#include "kite_impl/phys/KI_Interactor.h"

namespace kite_impl::space {

KI_CallbackSet* KI_CallbackSet::get(phys::KI_Interactor* i1, phys::KI_Interactor* i2) {
    KI_CallbackSet* s = ki_pool;
    if (s) {
        ki_pool = s->next;
        s->next = nullptr;
    } else {
        s = new KI_CallbackSet();
    }
    s->freed = s->lazydel = false;
    s->COLLISIONstate = s->SENSORstate = s->FLUIDstate = 1;
    s->COLLISIONstamp = s->SENSORstamp = s->FLUIDstamp = 0;
    if (i1->id < i2->id) {
        s->int1 = i1;
        s->int2 = i2;
    } else {
        s->int1 = i2;
        s->int2 = i1;
    }
    s->id = s->int1->id;
    s->di = s->int2->id;
    return s;
}

void KI_CallbackSet::free() {
    arbiters.clear();
    int1 = int2 = nullptr;
    id = di = -1;
    freed = true;
    next = ki_pool;
    ki_pool = this;
}

bool KI_CallbackSet::empty_arb(int32_t mask) const {
    for (auto* n = arbiters.head; n; n = n->next)
        if (n->elt->type & mask) return false;
    return true;
}

}  // namespace kite_impl::space
