#include "kite_impl/callbacks/KI_CbType.h"

#include "kite/callbacks/CbType.h"
#include "kite_impl/KI_ID.h"
#include "kite_impl/callbacks/KI_CbSet.h"
#include "kite_impl/phys/KI_Interactor.h"

namespace kite_impl::callbacks {

KI_CbType::KI_CbType() : id(KI_ID::CbType()) {}

void KI_CbType::listenersChanged(bool pre) {
    for (auto* n = cbsets.head; n; n = n->next) {
        n->elt->zip_listeners = true;
        n->elt->invalidate_pairs();
    }
    if (pre)
        for (auto* n = interactors.head; n; n = n->next) n->elt->wake();
}

void KI_CbType::ki_retain() {
    if (outer) outer->retain();
}

void KI_CbType::ki_release() {
    if (outer) outer->release();
}

void KI_CbType::bodyListenersChanged() {
    for (auto* n = cbsets.head; n; n = n->next) n->elt->zip_bodylisteners = true;
}

void KI_CbType::conListenersChanged() {
    for (auto* n = cbsets.head; n; n = n->next) n->elt->zip_conlisteners = true;
}

}  // namespace kite_impl::callbacks
