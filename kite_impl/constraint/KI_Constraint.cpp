#include "kite_impl/constraint/KI_Constraint.h"

#include "kite/constraint/Constraint.h"
#include "kite_impl/KI_ID.h"
#include "kite_impl/callbacks/KI_CbSet.h"
#include "kite_impl/callbacks/KI_CbType.h"
#include "kite_impl/callbacks/KI_OptionType.h"
#include "kite_impl/space/KI_CbSetManager.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_Space.h"

namespace kite_impl::constraint {

KI_Constraint::KI_Constraint() : id(KI_ID::Constraint()) { cbTypes.ownElements(); }

void KI_Constraint::addedToSpace() {
    component = space::KI_Component::take();
    component->isBody = false;
    component->constraint = this;
    if (active) alloc_cbSet();
    for (auto* n = cbTypes.head; n; n = n->next) n->elt->constraints.add(this);
}

void KI_Constraint::removedFromSpace() {
    if (active) dealloc_cbSet();
    for (auto* n = cbTypes.head; n; n = n->next) n->elt->constraints.remove(this);
    space::KI_Component::giveBack(component);
    component = nullptr;
}

void KI_Constraint::alloc_cbSet() {
    cbSet = space->cbsets->get(cbTypes);
    if (!cbSet) return;
    ++cbSet->count;
    cbSet->constraints.add(this);
}

void KI_Constraint::dealloc_cbSet() {
    if (!cbSet) return;
    cbSet->constraints.remove(this);
    if (--cbSet->count == 0) {
        space->cbsets->remove(cbSet);
        cbSet->free();
    }
    cbSet = nullptr;
}

void KI_Constraint::insert_cbtype(callbacks::KI_CbType* type) {
    if (cbTypes.has(type)) return;
    if (space) {
        if (active) dealloc_cbSet();
        type->constraints.add(this);
    }
    callbacks::KI_OptionType::insertSorted(cbTypes, type);
    if (space && active) {
        alloc_cbSet();
        space->wake_constraint(this);
    }
}

void KI_Constraint::ki_retain() {
    if (outer) outer->retain();
}

void KI_Constraint::ki_release() {
    if (outer) outer->release();
}

}  // namespace kite_impl::constraint
