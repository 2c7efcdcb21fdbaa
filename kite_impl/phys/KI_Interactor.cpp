#include "kite_impl/phys/KI_Interactor.h"

#include "kite/phys/Interactor.h"
#include "kite_impl/KI_ID.h"
#include "kite_impl/callbacks/KI_CbSet.h"
#include "kite_impl/callbacks/KI_CbType.h"
#include "kite_impl/callbacks/KI_OptionType.h"
#include "kite_impl/dynamics/KI_InteractionGroup.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/phys/KI_Compound.h"
#include "kite_impl/shape/KI_Shape.h"
#include "kite_impl/space/KI_CallbackSet.h"
#include "kite_impl/space/KI_CbSetManager.h"
#include "kite_impl/space/KI_Space.h"

namespace kite_impl::phys {

KI_Interactor::KI_Interactor() : id(KI_ID::Interactor()) { cbTypes.ownElements(); }

space::KI_CallbackSet* KI_Interactor::get(KI_Interactor* i1, KI_Interactor* i2) {
    const int32_t lo = i1->id < i2->id ? i1->id : i2->id;
    const int32_t hi = i1->id < i2->id ? i2->id : i1->id;
    const auto& walk = i1->cbsets.length < i2->cbsets.length ? i1->cbsets : i2->cbsets;
    for (auto* n = walk.head; n; n = n->next)
        if (n->elt->id == lo && n->elt->di == hi) return n->elt;
    return nullptr;
}

space::KI_Space* KI_Interactor::interactorSpace() const {
    if (ishape) return ishape->body ? ishape->body->space : nullptr;
    if (ibody) return ibody->space;
    return icompound->space;
}

void KI_Interactor::__iaddedToSpace() {
    if (group) group->interactors.add(this);
    for (auto* n = cbTypes.head; n; n = n->next) n->elt->interactors.add(this);
    alloc_cbSet();
}

void KI_Interactor::__iremovedFromSpace() {
    if (group) group->interactors.remove(this);
    for (auto* n = cbTypes.head; n; n = n->next) n->elt->interactors.remove(this);
    dealloc_cbSet();
}

void KI_Interactor::alloc_cbSet() {
    space::KI_Space* sp = interactorSpace();
    cbSet = sp->cbsets->get(cbTypes);
    if (!cbSet) return;
    ++cbSet->count;
    cbSet->interactors.add(this);
    cbSet->validate();
    sp->freshInteractorType(this, nullptr);
}

void KI_Interactor::dealloc_cbSet() {
    if (!cbSet) return;
    space::KI_Space* sp = interactorSpace();
    cbSet->interactors.remove(this);
    sp->nullInteractorType(this, nullptr);
    if (--cbSet->count == 0) {
        sp->cbsets->remove(cbSet);
        cbSet->free();
    }
    cbSet = nullptr;
}

void KI_Interactor::insert_cbtype(callbacks::KI_CbType* cb) {
    if (cbTypes.has(cb)) return;
    space::KI_Space* sp = interactorSpace();
    if (sp) {
        dealloc_cbSet();
        cb->interactors.add(this);
    }
    callbacks::KI_OptionType::insertSorted(cbTypes, cb);
    if (sp) {
        alloc_cbSet();
        wake();
    }
}

void KI_Interactor::wake() {
    KI_Body* b = nullptr;
    if (ishape) {
        b = ishape->body;
        if (!b) return;
    } else if (ibody) {
        b = ibody;
    } else {
        if (icompound->space) icompound->space->wakeCompound(icompound);
        return;
    }
    if (b->space) b->space->non_inlined_wake(b);
}

// Changes made during a world step are accepted: nothing refuses them.
void KI_Interactor::immutable_midstep(std::string_view) {}

void KI_Interactor::ki_retain() {
    if (outer_i) outer_i->retain();
}

void KI_Interactor::ki_release() {
    if (outer_i) outer_i->release();
}

}  // namespace kite_impl::phys
